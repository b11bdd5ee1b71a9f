#include "events/category_view.h"

#include <optional>
#include <string>

#include "categories/category_list.h"
#include "events/key_bar.h"
#include "events/section_state.h"
#include "events/text_display.h"
#include "program/park.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

bool CategoryHasEvents(const ProgramState& state, std::string_view code) {
  const EventTable& table = *state.Events;
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).CategoryCode.View() == code) return true;
  }
  return false;
}

// Closes the pop-up over the display the menu was opened from (the menu itself). A pending
// Alt-key command runs without the menu, and then nothing but the list lies below.
void CloseMenuPopUp(ProgramState& state) {
  const int base = ListDisplayActive(state) ? 1 : 0;
  if (state.ui.Stack.Depth > base || !state.ui.Stack.Unsaved.empty()) {
    CloseWindow(state.ui, AfterClose::kWholeScreen);
  }
}

// The category prompt in the " Category List " pop-up; the answer is a valid code, nothing after
// Esc.
std::optional<std::string> AskCategory(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  ShowCategoryList(ui, state.Categories);
  ShowCursor(ui);
  con.TextColor(kWhite);
  con.Write(" Enter category (");
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  FieldAnswer answer;
  do {
    answer = InputField(ui, column, row, 3, HelpTopic::kWhichCategory, CharRange(' ', '~'));
  } while (answer.ByFunctionKey() || (answer.Entered() && !IsValidCategoryCode(ui, answer.Text)));
  if (answer.Escaped()) return std::nullopt;
  return answer.Text;
}

// The key loop of the display by category, with only that category's events in the table.
MonthRequest CategoryViewLoop(ProgramState& state, EventSectionState& section,
                              const std::string& code) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.SetTextAttr(ListAttr(state));
  if (!section.DisplayedCategory.ShownLast) {
    con.ClrScr();
    section.CategoryTop = 1;
  }
  if (state.Colours.PaintedBackground != state.Colours.Background) {
    con.TextBackground(state.Colours.Background);
    con.ClrScr();
  }
  state.View = SectionView::kCategory;
  section.DisplayedCategory = {.ShowNext = code, .ShownLast = code};
  SetDepth(ui, 1);
  ShowDateLine(con, state.Today.Packed);
  section.Scrolled = ListScroll::kNone;
  KeyBarBox(ui);
  DrawListTitle(state, section);
  KeyBar(ui, KeyBarView::kCategoryDisplay);
  con.TextColor(kWhite);
  section.ListNeedsDrawing = true;
  const MonthRequest request = RunListDisplay(state, section, section.CategoryTop);
  MergeParkedEvents(state);
  return request;
}

}  // namespace

MonthRequest ShowCategoryView(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  MonthRequest request = MonthRequest::kStay;
  if (state.Categories.Count <= 0) {
    CloseMenuPopUp(state);
    MessageWindow(ui, "There are no categories to display!", AfterClose::kWholeScreen);
  } else {
    std::optional<std::string> chosen = section.DisplayedCategory.ShowNext;
    if (!chosen) {
      chosen = AskCategory(state);
      if (chosen) {
        section.CategoryTop = 1;
      } else {
        // Esc at the prompt shows the category shown last again.
        chosen = section.DisplayedCategory.ShownLast;
      }
    }
    if (chosen) {
      std::string code = *chosen;
      NormaliseCategoryCode(code);
      HideCursor(ui);
      CloseAllWindows(ui, ListDisplayActive(state));
      if (!CategoryExists(code, state.Categories)) {
        MessageWindow(ui, NoSuchCategoryText(code), AfterClose::kWholeScreen);
      } else if (!CategoryHasEvents(state, code)) {
        MessageWindow(ui, "There are no events in category " + code + "!",
                      AfterClose::kWholeScreen);
      } else if (ParkOtherCategories(state, code)) {
        request = CategoryViewLoop(state, section, code);
      }
    }
  }
  HideCursor(ui);
  section.ListNeedsDrawing = true;
  return request;
}

}  // namespace vrn
