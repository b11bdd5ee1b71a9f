#include "categories/category_update.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "categories/category_list.h"
#include "core/event_table.h"
#include "core/side_records.h"
#include "core/store.h"
#include "core/text.h"
#include "platform/console.h"
#include "program/park.h"
#include "program/program_state.h"
#include "program/side_files.h"
#include "ui/colour_names.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// The banner's fields lie on the full screen.
constexpr HelpRef kBannerCodeHelp{HelpTopic::kWhichCategory, AskedFrom::kFullScreen};
constexpr HelpRef kBannerYesNoHelp{HelpTopic::kYesNo, AskedFrom::kFullScreen};
// The banner's inside starts in column 17: its text window column X is screen column X + 16.
constexpr int kBannerLeft = 16;
constexpr int kBannerAnswerRow = 2;
constexpr int kBannerConfirmRow = 3;

const CharSet kTyped = CharRange(' ', '~');
const CharSet kYesNo = Chars("YyNn");

bool NoCategory(std::string_view code) {
  return std::all_of(code.begin(), code.end(), [](char c) { return c == ' '; });
}

int Count(const ProgramState& state) {
  return std::clamp<int>(state.Categories.Count, 0, CategoryTable::kMaxCategories);
}

void OpenUpdateWindow(ProgramState& state, int x1, int y1, int x2, int y2) {
  Ui& ui = state.ui;
  CloseAllWindows(ui, ListDisplayActive(state));
  OpenWindow(ui, x1, y1, x2, y2, state.Colours.WindowBackground, WindowStyle::kShadowed, "");
  ui.con().TextColor(kWhite);
}

// A Y/N answer right of the cursor, echoed as "Yes", "No" or "Esc" and ended with a new line.
bool AskOk(Ui& ui) {
  platform::Console& con = ui.con();
  YesNoHint(ui, ui.KeyColour(), kWhite);
  const int column = con.WhereX() + 1;
  const int row = con.WhereY();
  const FieldAnswer answer = InputField(ui, column, row, 1, HelpTopic::kYesNo, kYesNo);
  con.GotoXY(column, row);
  EchoYesNo(ui, answer);
  con.WriteLn();
  return AnsweredYes(answer);
}

// While the display by category shows one category, the events of every other category wait
// in VRN_TMP.DAT, and those are exactly the categories this menu may delete, edit or move. For a
// change to their events they come back into the table first (true when they did) and are
// parked again afterwards, which also counts the events of each date afresh for the view.
bool BringParkedBack(ProgramState& state, std::string_view displayed) {
  if (NoCategory(displayed) || !FileExists(state.ui, kParkFileName)) return false;
  MergeParkedEvents(state);
  return true;
}

// When they cannot be parked again the table keeps them all, and the view must end.
void ParkAgain(ProgramState& state, std::string_view displayed, bool brought_back,
               CategoryUpdateResult& result) {
  if (brought_back && !ParkOtherCategories(state, displayed)) result.CategoryViewEnded = true;
}

// Writes the changed table of categories; when VRN_CAT.DAT cannot be written (the DOS error
// window has been shown) the table in memory goes back to what the file holds, so that the
// list never shows a change that the next start would not find.
bool SaveOrUndo(ProgramState& state, const CategoryTable& before) {
  if (SaveCategories(state)) return true;
  state.Categories = before;
  return false;
}

void AddCategory(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenUpdateWindow(state, 10, 6, 70, 11);
  con.Write(" Enter new category (");
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  FieldAnswer typed;
  do {
    typed = InputField(ui, column, row, kMaxCategoryCode, HelpTopic::kCategoryCode, kTyped);
  } while (typed.ByFunctionKey() || (typed.Entered() && !IsValidCategoryCode(ui, typed.Text)));
  if (typed.Escaped()) return;
  std::string code = typed.Text;
  NormaliseCategoryCode(code);
  con.GotoXY(column, row);
  con.WriteLn(code);
  if (CategoryExists(code, state.Categories)) {
    MessageWindow(ui, "Category " + code + " already exists!", AfterClose::kWholeScreen);
    return;
  }

  con.Write(" Enter description for ");
  con.Write(code);
  con.Write(" (24 characters max, ");
  WriteHint(ui, "Esc-Exits)", 3);
  con.WriteLn();
  const int text_column = con.WhereX() + 1;
  const int text_row = con.WhereY();
  FieldAnswer described;
  do {
    described = InputField(ui, text_column, text_row, kMaxCategoryDescription,
                           HelpTopic::kCategoryDescription, kTyped);
    BlankTextToEmpty(described.Text);
  } while (described.ByFunctionKey() || (described.Entered() && described.Text.empty()));
  if (described.Escaped()) return;
  const std::string& text = described.Text;
  con.GotoXY(text_column, text_row);
  con.WriteLn(text);

  const CategoryTable before = state.Categories;
  CategoryTable& categories = state.Categories;
  ++categories.Count;
  categories.Slot(categories.Count).CategoryCode.Assign(code);
  categories.Slot(categories.Count).CategoryText.Assign(StoredCategoryText(text));
  SaveOrUndo(state, before);
}

// The refusal of a change to the category the display by category shows.
void RefuseDisplayed(Ui& ui, std::string_view verb) {
  MessageWindow(
      ui, "You cannot " + std::string(verb) + " a category that you are currently displaying.",
      AfterClose::kWholeScreen);
}

// The category to edit or move: asked in the banner, refused when it does not exist, shown and
// confirmed, and refused after the confirmation when it is the one on display. Empty when
// nothing is to be done.
std::string ChooseCategory(ProgramState& state, std::string_view verb, std::string_view lower_verb,
                           std::string_view displayed) {
  const std::optional<std::string> asked = AskCategoryTo(state, verb);
  if (!asked) return "";
  const std::string& code = *asked;
  if (!CategoryExists(code, state.Categories)) {
    MessageWindow(state.ui, NoSuchCategoryText(code), AfterClose::kWholeScreen);
    return "";
  }
  if (!ShowAndConfirm(state, verb, code)) return "";
  if (code == displayed) {
    RefuseDisplayed(state.ui, lower_verb);
    return "";
  }
  return code;
}

void DeleteCategory(ProgramState& state, std::string_view displayed, CategoryUpdateResult& result) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const std::optional<std::string> asked = AskCategoryTo(state, "delete");
  const std::string code = asked.value_or("");
  if (!asked) {
  } else if (!CategoryExists(code, state.Categories)) {
    MessageWindow(ui, NoSuchCategoryText(code), AfterClose::kWholeScreen);
  } else if (code == displayed) {
    RefuseDisplayed(ui, "delete");
  } else if (ShowAndConfirm(state, "Delete", code)) {
    OpenUpdateWindow(state, 10, 7, 70, 11);
    con.Write(" Deleting ");
    con.Write(code);
    con.WriteLn(" category does not delete any of the events");
    con.WriteLn(" in this category.  Do you want VRN to delete all of these");
    con.Write(" events? ");
    YesNoHint(ui, ui.KeyColour(), kWhite);
    con.Write(" (");
    WriteHint(ui, "Esc-Exits) ", 3);
    const FieldAnswer answer =
        InputField(ui, con.WhereX(), con.WhereY(), 1, HelpTopic::kDeleteEventsToo, kYesNo);
    if (answer.Entered() && answer.Text.size() == 1) {
      const bool with_events = AnsweredYes(answer);
      // The events are all in the table before the category goes, so that a failure to bring
      // the parked ones back changes nothing.
      const bool brought_back = with_events && BringParkedBack(state, displayed);
      const CategoryTable before = state.Categories;
      CategoryTable& categories = state.Categories;
      const int index = FindCategory(code, categories);
      for (int i = index; i < Count(state); ++i) categories.Slot(i) = categories.Slot(i + 1);
      --categories.Count;
      if (SaveOrUndo(state, before)) {
        state.Colours.PaintedBackground = kRepaintBackground;
        CloseAllWindows(ui, ListDisplayActive(state));
        if (with_events) {
          EventTable& table = *state.Events;
          for (int i = 1; i <= table.Count; ++i) {
            if (table.Slot(i).CategoryCode.View() == code) DeleteEvent(table, i);
          }
          result.EventsRemoved = true;
        }
      }
      ParkAgain(state, displayed, brought_back, result);
    }
  }
  CloseAllWindows(ui, ListDisplayActive(state));
}

void EditCategory(ProgramState& state, std::string_view displayed, CategoryUpdateResult& result) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const std::string code = ChooseCategory(state, "Edit", "edit", displayed);
  if (code.empty()) return;
  OpenUpdateWindow(state, 5, 7, 75, 14);
  const int index = FindCategory(code, state.Categories);
  const std::string old_text = state.Categories.Slot(index).CategoryText.Text();

  con.Write(" Enter new category (");
  WriteHint(ui, "RETURN=" + code + ") ", 6);
  const int column = con.WhereX();
  const int row = con.WhereY();
  FieldAnswer typed;
  // Blanks keep the code; a number is refused as everywhere else a code is typed, since a code
  // without a letter could never be shown by category.
  do {
    do {
      typed = InputField(ui, column, row, kMaxCategoryCode, HelpTopic::kCategoryCode, kTyped);
    } while (typed.ByFunctionKey());
    BlankTextToEmpty(typed.Text);
  } while (typed.Entered() && !typed.Text.empty() && !IsValidCategoryCode(ui, typed.Text));
  if (typed.Escaped()) return;
  std::string new_code = typed.Text;
  con.GotoXY(column, row);
  if (new_code.empty()) {
    con.WriteLn(code);
    new_code = code;
  } else {
    NormaliseCategoryCode(new_code);
    con.WriteLn(new_code);
    if (CategoryExists(new_code, state.Categories)) {
      MessageWindow(ui, "The category " + new_code + " already exists!", AfterClose::kWholeScreen);
      return;
    }
    con.WriteLn(" VRN will change all the events which have the old category");
    con.Write(" to the new category.  Ok to continue ");
    if (!AskOk(ui)) return;
  }

  con.WriteLn(" Enter new description (24 characters max) ... ");
  con.Write(' ');
  WriteHint(ui, "RETURN" + old_text, 6);
  con.WriteLn();
  const int text_column = con.WhereX() + 1;
  const int text_row = con.WhereY();
  FieldAnswer described;
  do {
    described = InputField(ui, text_column, text_row, kMaxCategoryDescription,
                           HelpTopic::kCategoryDescription, kTyped);
  } while (described.ByFunctionKey());
  // Esc here also drops a new code accepted above.
  if (described.Escaped()) return;
  std::string text = described.Text;
  BlankTextToEmpty(text);
  const std::string new_text = text.empty() ? old_text : StoredCategoryText(text);

  const bool code_changes = new_code != code;
  if (!code_changes && new_text == old_text) return;
  const bool brought_back = code_changes && BringParkedBack(state, displayed);
  const CategoryTable before = state.Categories;
  state.Categories.Slot(index).CategoryCode.Assign(new_code);
  state.Categories.Slot(index).CategoryText.Assign(new_text);
  if (SaveOrUndo(state, before) && code_changes) {
    ChangeEventsCategory(*state.Events, code, new_code);
  }
  ParkAgain(state, displayed, brought_back, result);
}

void MoveCategory(ProgramState& state, std::string_view displayed, CategoryUpdateResult& result) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const std::string code = ChooseCategory(state, "Move", "move", displayed);
  if (code.empty()) return;
  OpenUpdateWindow(state, 5, 7, 75, 14);
  con.Write(" Enter existing category (");
  WriteHint(ui, "F9-Category List) ", 2);
  const int column = con.WhereX();
  const int row = con.WhereY();
  FieldAnswer typed;
  for (;;) {
    typed = InputField(ui, column, row, kMaxCategoryCode, HelpTopic::kCategoryCode, kTyped);
    CategoryListOnF9(ui, typed, state.Categories);
    if (typed.Escaped()) return;
    if (typed.Entered() && IsValidCategoryCode(ui, typed.Text) && !typed.Text.empty()) break;
  }
  std::string target = typed.Text;
  NormaliseCategoryCode(target);
  con.GotoXY(column, row);
  con.WriteLn(target);
  if (!CategoryExists(target, state.Categories)) {
    MessageWindow(ui, "The category " + target + " does not exist!", AfterClose::kWholeScreen);
    return;
  }
  con.WriteLn(" VRN will move all the events which have the old category");
  con.Write(" to the existing category.  Ok to continue ");
  if (!AskOk(ui) || target == code) return;
  const bool brought_back = BringParkedBack(state, displayed);
  ChangeEventsCategory(*state.Events, code, target);
  ParkAgain(state, displayed, brought_back, result);
}

}  // namespace

CategoryUpdateResult CategoryUpdateMenu(ProgramState& state, std::string_view displayed_category) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const std::string displayed =
      NoCategory(displayed_category) ? "" : std::string(displayed_category);
  CategoryUpdateResult result;
  const bool full = Count(state) >= CategoryTable::kMaxCategories;
  const int count = Count(state);
  CloseAllWindows(ui, ListDisplayActive(state));
  ShowCursor(ui);
  ShowCategoryList(ui, state.Categories);

  const int key = ui.KeyColour();
  con.TextColor(kWhite);
  con.Write("  ");
  if (!full) WriteKeyHint(ui, "Add ", key, kWhite, 1);
  if (count >= 1) {
    WriteKeyHint(ui, "Delete ", key, kWhite, 1);
    WriteKeyHint(ui, "Edit ", key, kWhite, 1);
  }
  if (count >= 2) WriteKeyHint(ui, "Move ", key, kWhite, 1);
  WriteKeyHint(ui, "Esc-Exits ", key, kWhite, 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  char choice = 0;
  for (;;) {
    const FieldAnswer answer =
        InputField(ui, column, row, 1, HelpTopic::kCategoryUpdateMenu, Chars("AaDdEeMm"));
    if (answer.Escaped()) {
      choice = 0;
      break;
    }
    if (answer.Text.size() != 1) continue;
    choice = UpperChar(answer.Text[0]);
    // With a full table A is asked again without a word.
    if (choice != 'A' || !full) break;
  }

  con.GotoXY(column, row);
  if (choice == 'A') {
    con.Write("Add");
    AddCategory(state);
  } else if (count >= 1 && choice == 'D') {
    con.Write("Delete");
    DeleteCategory(state, displayed, result);
  } else if (count >= 1 && choice == 'E') {
    con.Write("Edit");
    EditCategory(state, displayed, result);
  } else if (count >= 1 && choice == 'M') {
    // Also with a single category, which can only be moved onto itself.
    con.Write("Move");
    MoveCategory(state, displayed, result);
  }
  HideCursor(ui);
  CloseWindowsDownTo(ui, 2);
  return result;
}

std::optional<std::string> AskCategoryTo(ProgramState& state, std::string_view verb) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  DrawBannerFrame(ui, 16, 1, 65, 4, state.Colours.WindowBackground);
  con.TextColor(kWhite);
  con.Write(" Enter category to ");
  con.Write(verb);
  con.Write(" (");
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX() + kBannerLeft;
  FieldAnswer typed;
  do {
    // The message about a number puts back the list's window: the field is on the whole screen.
    con.Window(1, 1, platform::kColumns, platform::kRows);
    typed = InputField(ui, column, kBannerAnswerRow, kMaxCategoryCode, kBannerCodeHelp, kTyped);
  } while (typed.ByFunctionKey() || (typed.Entered() && !IsValidCategoryCode(ui, typed.Text)));
  con.Window(1, 1, platform::kColumns, platform::kRows);
  if (typed.Escaped()) return std::nullopt;
  std::string code = typed.Text;
  NormaliseCategoryCode(code);
  con.GotoXY(column, kBannerAnswerRow);
  con.Write(code);
  return code;
}

bool ShowAndConfirm(ProgramState& state, std::string_view verb, std::string_view code) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const CategoryRecord& category = state.Categories.Slot(FindCategory(code, state.Categories));
  con.GotoXY(17, kBannerConfirmRow);
  con.Write(' ');
  con.Write(verb);
  con.Write(' ');
  con.TextBackground(state.Colours.Background);
  con.Write(' ');
  con.WriteGlyphs(category.CategoryCode.View());
  con.WriteGlyphs(category.CategoryText.View());
  con.Write(' ');
  con.TextBackground(state.Colours.WindowBackground);
  con.Write(' ');
  YesNoHint(ui, ui.KeyColour(), kWhite);
  const FieldAnswer answer =
      InputField(ui, con.WhereX() + 1, kBannerConfirmRow, 1, kBannerYesNoHelp, kYesNo);
  return AnsweredYes(answer);
}

void ChangeEventsCategory(EventTable& table, std::string_view old_code, std::string_view new_code) {
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).CategoryCode.View() == old_code) table.Slot(i).CategoryCode.Assign(new_code);
  }
}

}  // namespace vrn
