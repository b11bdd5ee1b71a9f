#include "events/options_menu.h"

#include <optional>
#include <string>
#include <string_view>

#include "categories/category_update.h"
#include "colours/colour_menu.h"
#include "core/side_records.h"
#include "core/text.h"
#include "events/calendar_display.h"
#include "events/category_view.h"
#include "events/event_section.h"
#include "events/jump_menu.h"
#include "events/past_view.h"
#include "events/section_state.h"
#include "events/text_display.h"
#include "platform/keys.h"
#include "printing/print.h"
#include "program/confirm_exit.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/help.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr int kMenuLines = 12;
// Where the choice is echoed: the blinking underscore of the prompt line.
constexpr int kChoiceColumn = 22;
constexpr int kPromptRow = 13;

constexpr std::string_view kMenuLetters = "CTDVJFBRUAPE";

// The lines' texts (36 characters each) behind two blanks; line 8 shows the repetition display.
constexpr std::string_view kMenuTexts[kMenuLines] = {
    "Calendar display                    ", "Text display                        ",
    "Display events by category          ", "View past events                    ",
    "Jump to a different month           ", "Forward 1 month                     ",
    "Backward 1 month                    ", "",
    "Update categories                   ", "Adjust colors                       ",
    "Print events                        ", "Exit to DOS                         "};
constexpr std::string_view kRepetitionOn = "Repetition display              ON  ";
constexpr std::string_view kRepetitionOff = "Repetition display              OFF ";

void ClearDisplayFlags(ProgramState& state) {
  state.View = SectionView::kCalendar;
}

bool InDecember2050(const MenuContext& c) {
  return c.Month == 12 && c.Year == kLastYear;
}
bool InJanuary1989(const MenuContext& c) {
  return c.Month == 1 && c.Year == kFirstYear;
}

// The category on display is not to be changed; what the update did to the events is shown
// afterwards by the display that is active.
void UpdateCategories(ProgramState& state, EventSectionState& section) {
  const CategoryUpdateResult done = CategoryUpdateMenu(
      state,
      state.View == SectionView::kCategory ? section.DisplayedCategory.ShowNext.value_or("") : "");
  if (done.CategoryViewEnded) {
    state.View = SectionView::kCalendar;
    section.DisplayedCategory = {};
  }
  if (!done.EventsRemoved) return;
  if (ListDisplayActive(state)) {
    section.ListNeedsDrawing = true;
  } else {
    ExpandMonth(state, section);
  }
}
void AdjustColours(ProgramState& state, const EventSectionState& section) {
  ColourMenu(state, section.Selected);
}
// The text of the list when a list display is active, the calendar otherwise.
void PrintEvents(ProgramState& state, EventSectionState& section) {
  if (ListDisplayActive(state)) {
    PrintText(state, section.DisplayedCategory.ShownLast.value_or(""));
  } else {
    PrintCalendar(state, ShownMonth{section.DayCells, section.Items, section.CursorCell,
                                    section.MonthLength, section.Selected});
  }
}

// The commands of the menu letters. Each gives what the month loop is to do next; it may replace
// its letter by Esc when nothing is to follow but what Esc brings back (the exit answered no, no
// past events to show).
MonthRequest RunPrint(ProgramState& state, EventSectionState& section, char&) {
  PrintEvents(state, section);
  if (!ListDisplayActive(state) && state.Colours.PaintedBackground == state.Colours.Background) {
    PaintDays(state, section);
  }
  return MonthRequest::kStay;
}
MonthRequest RunJump(ProgramState& state, EventSectionState& section, char&) {
  return JumpMenu(state, section);
}
MonthRequest RunColours(ProgramState& state, EventSectionState& section, char&) {
  AdjustColours(state, section);
  return MonthRequest::kStay;
}
MonthRequest RunUpdate(ProgramState& state, EventSectionState& section, char&) {
  UpdateCategories(state, section);
  return MonthRequest::kStay;
}
MonthRequest RunRepetitionToggle(ProgramState& state, EventSectionState&, char&) {
  state.RepeatDisplay = !state.RepeatDisplay;
  state.Colours.PaintedBackground = kRepaintBackground;
  return MonthRequest::kStay;
}
MonthRequest RunCategoryView(ProgramState& state, EventSectionState& section, char&) {
  if (state.View == SectionView::kArchive) LeavePastView(state);
  const MonthRequest request = ShowCategoryView(state, section);
  // Left for the menu, or for another category by Alt-D, the display asks for its category again.
  if (section.PendingLetter.value_or('D') == 'D') section.DisplayedCategory.ShowNext.reset();
  if (state.View == SectionView::kArchive) state.View = SectionView::kCalendar;
  return request;
}
MonthRequest RunForward(ProgramState& state, EventSectionState&, char&) {
  return StepMonthForward(state);
}
MonthRequest RunBackward(ProgramState& state, EventSectionState&, char&) {
  return StepMonthBackward(state);
}
MonthRequest RunCalendar(ProgramState& state, EventSectionState&, char&) {
  if (state.View == SectionView::kArchive) LeavePastView(state);
  ClearDisplayFlags(state);
  return MonthRequest::kStay;
}
MonthRequest RunTextView(ProgramState& state, EventSectionState& section, char&) {
  if (state.View == SectionView::kArchive) LeavePastView(state);
  return ShowTextView(state, section);
}
MonthRequest RunPastView(ProgramState& state, EventSectionState& section, char& letter) {
  const std::optional<MonthRequest> shown = ShowPastView(state, section);
  if (!shown) letter = kEscChar;
  return shown.value_or(MonthRequest::kStay);
}
MonthRequest RunExit(ProgramState& state, EventSectionState&, char& letter) {
  if (!ConfirmExit(state)) {
    letter = kEscChar;
    return MonthRequest::kStay;
  }
  if (state.View == SectionView::kArchive) LeavePastView(state);
  ClearDisplayFlags(state);
  return MonthRequest::kLeave;
}

// What follows a command, by the letter it ends with.
enum class ThenShow {
  kNothing,        // the menu's caller decides
  kListStartedIn,  // P, A and U return to the list display they were started from
  kCategoryAgain,  // D: the text display comes back without being drawn again
  kActiveView,     // Esc: the display that is active, or nothing in the month calendar
};

struct MenuCommand {
  char Letter;
  MonthRequest (*Run)(ProgramState&, EventSectionState&, char& letter);
  ThenShow Then;
};

constexpr MenuCommand kMenuCommands[] = {
    {'P', RunPrint, ThenShow::kListStartedIn},
    {'J', RunJump, ThenShow::kNothing},
    {'A', RunColours, ThenShow::kListStartedIn},
    {'U', RunUpdate, ThenShow::kListStartedIn},
    {'R', RunRepetitionToggle, ThenShow::kNothing},
    {'D', RunCategoryView, ThenShow::kCategoryAgain},
    {'F', RunForward, ThenShow::kNothing},
    {'B', RunBackward, ThenShow::kNothing},
    {'C', RunCalendar, ThenShow::kNothing},
    {'T', RunTextView, ThenShow::kNothing},
    {'V', RunPastView, ThenShow::kNothing},
    {'E', RunExit, ThenShow::kNothing},
    {kEscChar, nullptr, ThenShow::kActiveView},
};

const MenuCommand* FindMenuCommand(char letter) {
  for (const MenuCommand& command : kMenuCommands) {
    if (command.Letter == letter) return &command;
  }
  return nullptr;
}

// The menu letter that shows a list display again, or 0 in the month calendar.
char ViewLetter(SectionView view) {
  switch (view) {
    case SectionView::kText:
      return 'T';
    case SectionView::kCategory:
      return 'D';
    case SectionView::kArchive:
      return 'V';
    default:
      return 0;
  }
}

// Sets the letter of the display that follows the command and returns true when one does.
bool ReturnToView(ProgramState& state, EventSectionState& section, ThenShow then, char& letter) {
  Ui& ui = state.ui;
  const char view = ViewLetter(state.View);
  switch (then) {
    case ThenShow::kListStartedIn:
      if (view == 0) return false;
      // After a colour change the text display is drawn afresh.
      if (state.View == SectionView::kText &&
          state.Colours.PaintedBackground != state.Colours.Background) {
        state.View = SectionView::kCalendar;
      }
      if (view == 'D') CloseAllWindows(ui, true);
      letter = view;
      return true;
    case ThenShow::kCategoryAgain:
      if (state.View == SectionView::kText) {
        letter = 'T';
        CloseAllWindows(ui, true);
        section.ListNeedsDrawing = false;
        return true;
      }
      if (state.View == SectionView::kCategory) CloseAllWindows(ui, true);
      return false;
    case ThenShow::kActiveView:
      if (view == 0) return false;
      letter = view;
      return true;
    case ThenShow::kNothing:
      return false;
  }
  return false;
}

void DrawMenu(ProgramState& state, const MenuContext& context, int highlight) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const int key = ui.KeyColour();
  for (int line = 1; line <= kMenuLines; ++line) {
    if (!MenuLineShown(context, line)) continue;
    const bool lit = line == highlight;
    std::string_view text = kMenuTexts[line - 1];
    if (line == 8) text = state.RepeatDisplay ? kRepetitionOn : kRepetitionOff;
    con.GotoXY(1, line);
    con.TextBackground(lit ? state.Colours.Background : state.Colours.WindowBackground);
    con.TextColor(kCyan);
    con.Write("  ");
    con.TextColor(lit ? kWhite : key);
    con.Write(text.substr(0, 1));
    con.TextColor(lit && context.Monochrome ? 9 : kWhite);
    con.Write(text.substr(1));
  }
  con.TextBackground(state.Colours.WindowBackground);
  con.GotoXY(1, kPromptRow);
  con.TextColor(kWhite);
  con.Write(" Enter choice or ");
  con.TextColor(key);
  con.Write('\x18');
  con.TextColor(kWhite);
  con.Write(' ');
  con.TextColor(key);
  con.Write('\x19');
  con.TextColor(kWhite);
  con.Write(' ');
  con.TextColor(kWhite + 128);
  con.Write('_');
}

// Waits for a valid choice: a letter of a shown line, Enter for the highlighted line, Esc, or
// the digit 0 (which runs no command).
char WaitForChoice(ProgramState& state, const MenuContext& context, int& highlight) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  for (;;) {
    const std::uint8_t key = con.ReadKey();
    if (key == platform::key::kExtended) {
      const std::uint8_t scan = con.ReadKey();
      if (scan == platform::scan::kUp || scan == platform::scan::kDown) {
        highlight = scan == platform::scan::kUp ? MenuLineAbove(context, highlight)
                                                : MenuLineBelow(context, highlight);
        DrawMenu(state, context, highlight);
      } else if (scan == platform::scan::kF1) {
        ShowHelp(ui, HelpTopic::kOptionsMenu);
      } else {
        ErrorBeep(ui);
      }
      continue;
    }
    if (key == platform::key::kEsc) return kEscChar;
    if (key == platform::key::kEnter) return MenuLetter(highlight);
    if (key == ' ') continue;
    if (key == '0') return '0';
    const char letter = UpperChar(key);
    if (MenuLetterValid(context, letter)) return letter;
    ErrorBeep(ui);
  }
}

// Steps 1 to 3 of the menu: the pop-up, the lines, the choice echoed at the underscore.
char ShowMenu(ProgramState& state, const EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const MenuContext context = MenuContextOf(state, section);
  OpenWindow(ui, 21, 5, 60, 19, state.Colours.WindowBackground, WindowStyle::kShadowed,
             " Special Options Menu ");
  int highlight = 1;
  HideCursor(ui);
  DrawMenu(state, context, highlight);
  const char choice = WaitForChoice(state, context, highlight);
  con.GotoXY(kChoiceColumn, kPromptRow);
  if (choice == kEscChar) {
    con.Write("Esc");
  } else {
    con.Write(choice);
  }
  return choice;
}

}  // namespace

MenuContext MenuContextOf(const ProgramState& state, const EventSectionState& section) {
  MenuContext context;
  context.ListDisplay = ListDisplayActive(state);
  context.PastList = state.View == SectionView::kArchive;
  context.Monochrome = state.Colours.IsColour == 0;
  context.Month = section.Selected.Month;
  context.Year = section.Selected.Year;
  return context;
}

char AltKeyLetter(std::uint8_t scan_code) {
  switch (scan_code) {
    case 0x1E:
      return 'A';
    case 0x30:
      return 'B';
    case 0x2E:
      return 'C';
    case 0x20:
      return 'D';
    case 0x12:
      return 'E';
    case 0x21:
      return 'F';
    case 0x24:
      return 'J';
    case 0x19:
      return 'P';
    case 0x13:
      return 'R';
    case 0x14:
      return 'T';
    case 0x16:
      return 'U';
    case 0x2F:
      return 'V';
    case 0x2D:
      return 'E';  // Alt-X
    default:
      return 0;
  }
}

char MenuLetter(int line) {
  if (line < 1 || line > kMenuLines) return '\0';
  return kMenuLetters[static_cast<std::size_t>(line - 1)];
}

bool MenuLineShown(const MenuContext& context, int line) {
  switch (line) {
    case 5:
    case 8:
      return !context.ListDisplay;
    case 6:
      return !context.ListDisplay && !InDecember2050(context);
    case 7:
      return !context.ListDisplay && !InJanuary1989(context);
    case 9:
      return !context.PastList;
    case 10:
      return !context.Monochrome;
    default:
      return line >= 1 && line <= kMenuLines;
  }
}

int MenuLineBelow(const MenuContext& context, int line) {
  int n = line + 1;
  if (n > kMenuLines) return 1;
  if (context.ListDisplay && n >= 5 && n <= 8) n = 9;
  if (context.PastList && n == 9) n = 10;
  if (context.Monochrome && n == 10) n = 11;
  if (InJanuary1989(context) && n == 7) n = 8;
  if (InDecember2050(context) && n == 6) n = 7;
  return n;
}

int MenuLineAbove(const MenuContext& context, int line) {
  int n = line - 1;
  if (n < 1) return kMenuLines;
  if (context.Monochrome && n == 10) n = 9;
  if (context.PastList && n == 9) n = 8;
  if (context.ListDisplay && n >= 5 && n <= 8) n = 4;
  if (InDecember2050(context) && n == 6) n = 5;
  if (InJanuary1989(context) && n == 7) n = 6;
  return n;
}

bool MenuLetterValid(const MenuContext& context, char letter) {
  const std::size_t at = kMenuLetters.find(letter);
  if (letter == '\0' || at == std::string_view::npos) return false;
  return MenuLineShown(context, static_cast<int>(at) + 1);
}

MonthRequest SpecialOptionsMenu(ProgramState& state, EventSectionState& section) {
  if (section.PendingLetter) {
    CloseAllWindows(state.ui, ListDisplayActive(state));
    const MonthRequest request = RunMenuCommand(state, section, *section.PendingLetter);
    if (!ListDisplayActive(state)) return request;
    section.PendingLetter.reset();
  }
  MonthRequest request = MonthRequest::kStay;
  do {
    // A command that ran nothing (the digit 0) leaves the menu open over the list: it closes
    // before the menu opens again, so that the pop-ups never pile up.
    if (ListDisplayActive(state)) CloseAllWindows(state.ui, true);
    const char letter = ShowMenu(state, section);
    if (letter == 'D') section.DisplayedCategory.ShowNext.reset();
    request = RunMenuCommand(state, section, letter);
  } while (request == MonthRequest::kStay && ListDisplayActive(state));
  return request;
}

MonthRequest RunMenuCommand(ProgramState& state, EventSectionState& section, char letter) {
  for (;;) {
    section.PendingLetter.reset();
    letter = UpperChar(static_cast<std::uint8_t>(letter));
    const MenuCommand* command = FindMenuCommand(letter);
    MonthRequest request = MonthRequest::kStay;
    if (command != nullptr && command->Run != nullptr) {
      request = command->Run(state, section, letter);
    }
    if (request != MonthRequest::kStay) return request;

    // A list display that ended with an Alt-key is followed at once by that key's command.
    if (section.PendingLetter) {
      letter = *section.PendingLetter;
      continue;
    }
    letter = UpperChar(static_cast<std::uint8_t>(letter));
    const MenuCommand* done = FindMenuCommand(letter);
    if (done == nullptr || !ReturnToView(state, section, done->Then, letter)) {
      return MonthRequest::kStay;
    }
  }
}

}  // namespace vrn
