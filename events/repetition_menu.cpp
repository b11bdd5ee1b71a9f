/*
 * Draws a pop-up of six repetition kinds, waits for one accepted key and writes the result through
 * the two references it was given. A code other than a blank or "/" marks an event that already
 * repeats, which changes the prompt and lets Return through. InstallRepetitionMenu stores the
 * function's address in the Ui, so the menu is reached through that pointer.
 */
#include "events/repetition_menu.h"

#include <array>
#include <cctype>

#include "core/side_records.h"
#include "ui/colour_names.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::array<std::string_view, 6> kChoices = {
    "Daily    - Occurs every day every week.",
    "5-day    - Occurs Monday - Friday every week.",
    "Weekly   - Occurs on the SAME DAY every week.",
    "Biweekly - Occurs SAME DAY every other week.",
    "Monthly  - Occurs on the SAME DAY every month.",
    "Annually - Occurs on the SAME DATE every year.",
};

}  // namespace

void RepetitionMenu(Ui& ui, char& code, std::string& description) {
  platform::Console& con = ui.con();
  const int key = ui.KeyColour();
  OpenWindow(ui, 15, 5, 65, 19, ui.Colours.WindowBackground, WindowStyle::kShadowed,
             " Repetition Menu ");
  con.WriteLn();
  con.WriteLn(" You have selected this event to be repetitious.");
  con.WriteLn(" Please choose which repetition.");
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    con.GotoXY(3, 5 + static_cast<int>(i));
    WriteKeyHint(ui, kChoices[i], key, kWhite, 1);
  }
  con.GotoXY(2, 12);
  con.Write("Enter choice ");
  WriteAlternating(ui, "(D/5/W/B/M/A  ", 14, key, kWhite);
  WriteKeyHint(ui, "F1-Help ", key, kWhite, 2);
  WriteKeyHint(ui, "Esc-Exits) ", key, kWhite, 3);

  const bool repeats = code != '/' && code != ' ';
  if (repeats) {
    con.GotoXY(35, 12);
    con.Write(")          ");
    con.GotoXY(2, 13);
    WriteKeyHint(ui, "Esc - Deletes repetition factor   ", key + 128, kWhite, 3);
    WriteKeyHint(ui, "RETURN =", key, kWhite, 6);
    con.Write(' ');
    con.Write(code);
    con.Write(' ');
  }

  // The prompt ends in row 12 for a new repetition and in row 13 for an existing one, so the place
  // of the answer field is read from the cursor.
  const int column = con.WhereX();
  const int row = con.WhereY();
  const CharSet allowed = Chars("D5WBMAd5wbma");
  FieldAnswer answer;
  for (;;) {
    answer = InputField(ui, column, row, 1, HelpTopic::kRepetitionMenu, allowed,
                        FieldKind::kKeyOrReturn);
    // Without an existing code Return has nothing to keep, so the field is asked again. With 'W',
    // for example, Return leaves the loop and neither branch below changes the code.
    if (answer.End == FieldEnd::kReturn && !repeats) {
      ErrorBeep(ui);
      continue;
    }
    break;
  }
  if (answer.Escaped()) {
    description.clear();
    code = ' ';
  } else if (answer.Entered()) {
    code = static_cast<char>(std::toupper(static_cast<unsigned char>(answer.Text[0])));
  }
  CloseWindow(ui, AfterClose::kPopUpBelow);
}

void InstallRepetitionMenu(Ui& ui) {
  ui.RepetitionMenu = &RepetitionMenu;
}

}  // namespace vrn
