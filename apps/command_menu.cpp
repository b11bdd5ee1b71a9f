/*
 * Draws a start screen with the date and two windows, then turns key presses into a choice of
 * section. CommandMenu opens the parameter window first and the menu window after it, then loops
 * on ReadKey. Enter and a typed letter both go through SectionOfLetter. The marker exists on
 * screen only as an attribute at fixed positions, so Menu must have drawn its text before the
 * first mark.
 */
#include "apps/command_menu.h"

#include <array>
#include <string>
#include <tuple>

#include "core/calendar.h"
#include "core/side_records.h"
#include "platform/keys.h"
#include "ui/colour_names.h"
#include "ui/help.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

namespace key = platform::key;
namespace scan = platform::scan;

constexpr std::uint8_t kMarkerAttr = 0x9F;  // blinking bright white on blue
constexpr int kMarkerRow = 5;
// The initial letters "E", "R" and "A" of the menu line, in the order the arrows move through.
constexpr std::array<char, 3> kChoices = {'E', 'R', 'A'};
// Screen columns tied to the wording in Menu: the window's inside starts at column 12 and 25
// characters precede the E, giving 37; "Event, " adds 7 for 44, and "Reminder, or Quick " adds 19
// for 63.
constexpr std::array<int, 3> kMarkerColumns = {37, 44, 63};
constexpr std::string_view kProgramName = "VRN";

// The section of a choice's letter, E, R or A in either case.
Section SectionOfLetter(char letter) {
  switch (letter) {
    case 'E':
    case 'e':
      return Section::kEvents;
    case 'R':
    case 'r':
      return Section::kReminder;
    // Any other character would land here too, so callers pass only E, R or A in either case.
    default:
      return Section::kQuickAdd;
  }
}

// Leaves the colour white, so plain text can follow directly.
void Yellow(platform::Console& con, std::string_view text) {
  con.TextColor(kYellow);
  con.Write(text);
  con.TextColor(kWhite);
}

void Row(platform::Console& con, int row, std::string_view text) {
  con.GotoXY(1, row);
  con.Write(text);
}

// The direct-access parameters, in a window that stays under the menu.
void DirectAccessOptions(Ui& ui) {
  platform::Console& con = ui.con();
  OpenWindow(ui, 11, 11, 69, 22, kBlue, WindowStyle::kShadowed, " Direct Access Options ");
  con.TextColor(kWhite);
  // The window's inside begins on screen row 12.
  Row(con, 2, " For future reference ...");
  Row(con, 3, " to skip the menu above and to go directly into the");
  for (const auto& [row, section, upper, lower] :
       {std::tuple{5, " - Event section use a ", "-E", "-e"},
        std::tuple{7, " - Reminder section use a ", "-R", "-r"}}) {
    Row(con, row, section);
    Yellow(con, upper);
    con.Write(" or ");
    Yellow(con, lower);
    con.Write(" parameter.");
    Row(con, row + 1, "   Examples:  1)  C:> ");
    Yellow(con, std::string(kProgramName) + " " + upper);
    con.Write("   2)  C:> ");
    Yellow(con, std::string(kProgramName) + " " + lower);
  }
  Row(con, 9, " - Quick Add section, please refer to the instructions.");
}

void Menu(Ui& ui) {
  platform::Console& con = ui.con();
  const int key_colour = ui.KeyColour();
  OpenWindow(ui, 11, 3, 69, 8, kRed, WindowStyle::kShadowed, " Command Menu ");
  con.TextColor(kWhite);
  Row(con, 2, " Run which section?  The ");
  WriteHint(ui, "Event, ", 1);
  WriteHint(ui, "Reminder, or Quick ", 1);
  WriteHint(ui, "Add.", 1);
  Row(con, 3, " Enter choice ");
  WriteAlternating(ui, "(E/R/A \x1A \x1B ", 12, key_colour, kWhite);
  WriteHint(ui, "F1-Help ", 2);
  WriteHint(ui, "ESC-Exits) ", 3);
}

}  // namespace

std::optional<Section> CommandMenu(Ui& ui, const DateRec& today) {
  platform::Console& con = ui.con();
  con.SetTextAttr(0x7F);
  con.Window(2, 2, 79, 24);
  con.ClrScr();
  // The clearing above was confined to columns 2 to 79 and rows 2 to 24; positions from here on
  // count from the screen's corner.
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.GotoXY(ui.Colours.IsColour ? 3 : 2, 2);
  con.Write("Today is " + std::string(DayName(today.DayOfWeek)) + " " +
            NumericDateText(today.Year, today.Month, today.Day) + " ");
  con.WriteLn();
  SetDepth(ui, 0);
  DirectAccessOptions(ui);
  Menu(ui);

  // The marker is the blinking attribute of one of the three initial letters.
  std::size_t marker = 0;
  auto mark = [&ui](std::size_t at, std::uint8_t attr) {
    ui.video().PutAttr(kMarkerColumns[at], kMarkerRow, attr);
  };
  // The background sits in the high four bits, so a letter the marker leaves returns to the key
  // colour on the menu's red.
  const auto unmarked = static_cast<std::uint8_t>(ui.KeyColour() + kRed * 16);
  mark(marker, kMarkerAttr);
  FlushKeyboard(ui);
  std::optional<Section> choice;
  for (;;) {
    const std::uint8_t k = con.ReadKey();
    if (k == key::kExtended) {
      // The second byte of an extended key must be consumed here, or the next pass would take it
      // for a typed character.
      const std::uint8_t code = con.ReadKey();
      if (code == scan::kLeft || code == scan::kRight) {
        mark(marker, unmarked);
        // Left adds 2 instead of subtracting 1, because the index is unsigned: from E, (0 + 2) % 3
        // gives A. Right from A gives 3 % 3, back to E.
        marker = (marker + (code == scan::kRight ? 1 : kChoices.size() - 1)) % kChoices.size();
        mark(marker, kMarkerAttr);
      } else if (code == scan::kF1) {
        ShowHelp(ui, HelpTopic::kCommandMenu);
      } else {
        ErrorBeep(ui);
      }
    } else if (k == key::kEnter) {
      choice = SectionOfLetter(kChoices[marker]);
      break;
    } else if (k == key::kEsc) {
      // Leaves choice empty, which Main takes as running no section.
      break;
    } else if (std::string_view("ERAera").find(static_cast<char>(k)) != std::string_view::npos) {
      choice = SectionOfLetter(static_cast<char>(k));
      break;
    } else {
      ErrorBeep(ui);
    }
  }
  CloseAllWindows(ui, false);
  con.ClrScr();
  return choice;
}

}  // namespace vrn
