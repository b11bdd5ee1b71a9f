#include "colours/colour_menu.h"

#include <string>

#include "core/store.h"
#include "core/text.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/files.h"
#include "ui/help.h"
#include "ui/input_field.h"
#include "ui/month_title.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// The picker takes the whole screen.
constexpr HelpRef kPickerHelp{HelpTopic::kColourPicker, AskedFrom::kFullScreen};
constexpr int kBlink = 128;
constexpr char kBlock = '\xDB';
constexpr char kDownArrow = '\x19';

// The picker's screen below the title row.
constexpr int kPickerTop = 2;
// Rows of that window: the arrow, the two bar rows, the first row of the names.
constexpr int kArrowRow = 1;
constexpr int kFirstBarRow = 2;
constexpr int kFirstNameRow = 4;

// The two pickers differ only in the colours they offer and how wide each bar is.
struct PickerKind {
  int colours;  // 16 text colours or 8 backgrounds
  int width;    // columns per colour; the arrow and the name sit in the bar's third column (ten
                // columns: its fifth)
  int offset;   // the arrow's column over colour 0
  bool background;
};
constexpr PickerKind kForegroundPicker{16, 5, 3, false};
constexpr PickerKind kBackgroundPicker{8, 10, 5, true};

void PickerWindow(platform::Console& con) {
  con.Window(1, kPickerTop, platform::kColumns, platform::kRows);
}

// A line of the menu in fg on bg.
void MenuLine(platform::Console& con, int row, std::string_view text, int fg, int bg) {
  con.GotoXY(1, row);
  con.TextBackground(bg);
  con.TextColor(fg);
  con.Write(text);
}

// A line naming a day colour, in that colour on the background; a day colour that equals the
// background would vanish, so such a line is drawn blinking bright white instead.
void DayColourLine(platform::Console& con, int row, std::string_view text, int colour, int bg) {
  MenuLine(con, row, text, colour == bg ? kWhite + kBlink : colour, bg);
}

// A line naming a background, in white on that background.
void BackgroundLine(platform::Console& con, int row, std::string_view text, int bg) {
  MenuLine(con, row, text, kWhite, bg);
}

// The screen of a picker: the month title, the bars, the names downwards, and the prompt pop-up.
void DrawPicker(Ui& ui, const DateParts& shown, const PickerKind& kind, std::string_view title) {
  platform::Console& con = ui.con();
  const ColourSet& colours = ui.Colours;
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.TextBackground(colours.Background);
  con.ClrScr();
  WriteMonthTitle(ui, shown.Month, shown.Year);
  PickerWindow(con);

  for (int row = kFirstBarRow; row < kFirstBarRow + 2; ++row) {
    con.GotoXY(1, row);
    for (int i = 0; i < kind.colours; ++i) {
      if (kind.background) {
        con.TextBackground(i);
        con.Write(std::string(static_cast<std::size_t>(kind.width), ' '));
      } else {
        con.TextColor(i);
        con.Write(std::string(static_cast<std::size_t>(kind.width), kBlock));
      }
    }
  }
  con.TextBackground(colours.Background);
  con.TextColor(kWhite);
  for (int i = 0; i < kind.colours; ++i) {
    const std::string_view name = kColourNames[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < name.size(); ++k) {
      con.GotoXY(kind.width * i + kind.offset, kFirstNameRow + static_cast<int>(k));
      con.Write(name[k]);
    }
  }

  OpenWindow(ui, 7, 18, 74, 22, colours.WindowBackground, WindowStyle::kShadowed,
             " " + std::string(title) + " ");
  con.WriteLn();
  con.Write(" Press ");
  WriteHint(ui, "ENTER when arrow is over the desired color (", 5);
  WriteHint(ui, "\x1A \x1B Esc-Exits) ", 7);
  con.TextBackground(colours.Background);
  PickerWindow(con);
}

// Moves the arrow until Return or Esc; the column it stopped at, or 0 for Esc.
int MoveArrow(Ui& ui, const PickerKind& kind, int start) {
  platform::Console& con = ui.con();
  const int first = kind.offset;
  const int last = kind.offset + kind.width * (kind.colours - 1);
  int column = start;
  for (;;) {
    con.GotoXY(1, kArrowRow);
    con.ClrEol();
    con.GotoXY(column, kArrowRow);
    con.TextColor(column == start ? kWhite + kBlink : kWhite);
    con.Write(kDownArrow);
    con.TextColor(kWhite);
    const std::uint8_t key = con.ReadKey();
    if (key == platform::key::kEnter) return column;
    if (key == platform::key::kEsc) return 0;
    if (key != platform::key::kExtended) {
      ErrorBeep(ui);
      continue;
    }
    switch (con.ReadKey()) {
      case platform::scan::kLeft:
        column = column - kind.width < first ? last : column - kind.width;
        break;
      case platform::scan::kRight:
        column = column + kind.width > last ? first : column + kind.width;
        break;
      case platform::scan::kF1:
        ShowHelp(ui, kPickerHelp);
        PickerWindow(con);
        break;
      default:
        ErrorBeep(ui);
        break;
    }
  }
}

bool Pick(Ui& ui, const DateParts& shown, const PickerKind& kind, std::uint8_t& field,
          std::string_view title) {
  DrawPicker(ui, shown, kind, title);
  const int column = MoveArrow(ui, kind, kind.width * field + kind.offset);
  if (column == 0) return false;
  const int index = (column - kind.offset) / kind.width;
  if (index == field) return false;
  if (ColourInUse(ui.Colours, index)) {
    MessageWindow(ui, "You cannot set any of the colors the same!", AfterClose::kWholeScreen);
    return false;
  }
  field = static_cast<std::uint8_t>(index);
  return true;
}

}  // namespace

int ColourMenuBackground(const ColourSet& colours) {
  return colours.Background == 7 ? 1 : colours.Background + 1;
}

bool ColourInUse(const ColourSet& colours, int index) {
  return index == colours.NonscheduledDay || index == colours.ScheduledDay ||
         index == colours.CurrentDay || index == colours.Background ||
         index == colours.WindowBackground || index == colours.HelpBackground;
}

bool PickForeground(Ui& ui, const DateParts& shown, std::uint8_t& field, std::string_view title) {
  return Pick(ui, shown, kForegroundPicker, field, title);
}

bool PickBackground(Ui& ui, const DateParts& shown, std::uint8_t& field, std::string_view title) {
  return Pick(ui, shown, kBackgroundPicker, field, title);
}

void ColourMenu(ProgramState& state, const DateParts& shown) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  ColourSet& colours = state.Colours;
  const int menu_background = ColourMenuBackground(colours);
  OpenWindow(ui, 24, 8, 57, 17, menu_background, WindowStyle::kShadowed, " Color Menu ");
  DayColourLine(con, 1, "  N  - Nonscheduled day color   ", colours.NonscheduledDay,
                colours.Background);
  DayColourLine(con, 2, "  S  - Scheduled day color      ", colours.ScheduledDay,
                colours.Background);
  DayColourLine(con, 3, "  C  - Current day color        ", colours.CurrentDay, colours.Background);
  BackgroundLine(con, 4, "  B  - Background color         ", colours.Background);
  BackgroundLine(con, 5, "  W  - Window background color  ", colours.WindowBackground);
  BackgroundLine(con, 6, "  H  - Help background color    ", colours.HelpBackground);
  con.TextBackground(menu_background);
  con.GotoXY(1, 7);
  WriteHint(ui, " Esc - Quit", 4);
  con.GotoXY(1, 8);
  con.Write(" Enter choice ");
  con.TextColor(kWhite + kBlink);
  con.Write('_');
  con.TextColor(kWhite);

  const FieldAnswer answer =
      InputField(ui, con.WhereX(), con.WhereY(), 1, HelpTopic::kColourMenu, Chars("BCHNSWbchnsw"));
  if (!answer.Escaped()) colours.PaintedBackground = kRepaintBackground;
  CloseWindowsDownTo(ui, 1);
  if (answer.Escaped()) return;
  const char choice = UpperChar(answer.Text[0]);

  // The colour each choice picks, with its picker and title.
  struct Choice {
    char Letter;
    std::uint8_t ColourSet::*Field;
    bool Background;
    std::string_view Title;
  };
  static constexpr Choice kChoices[] = {
      {'B', &ColourSet::Background, true, "Background Color"},
      {'C', &ColourSet::CurrentDay, false, "Current Day Color"},
      {'H', &ColourSet::HelpBackground, true, "Help Background Color"},
      {'N', &ColourSet::NonscheduledDay, false, "Nonscheduled Day Color"},
      {'S', &ColourSet::ScheduledDay, false, "Scheduled Day Color"},
      {'W', &ColourSet::WindowBackground, true, "Window Background Color"},
  };
  bool changed = false;
  for (const Choice& c : kChoices) {
    if (c.Letter != choice) continue;
    std::uint8_t& field = colours.*c.Field;
    changed = c.Background ? PickBackground(ui, shown, field, c.Title)
                           : PickForeground(ui, shown, field, c.Title);
  }
  if (!changed) return;
  // A colour file that cannot be created is passed over without a word: the new colours hold
  // for this run. A disk that fails once the file is open ends the program, as with every file.
  const StoreResult written = WriteColourFile(state.pc.dos(), colours);
  if (written.Status != StoreStatus::kOpenFailed) ReportStoreResult(ui, written);
}

}  // namespace vrn
