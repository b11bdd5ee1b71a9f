/*
 * Draws the frame at the foot of the screen and, separately, the command line inside it, whose
 * items depend on the view and on the colour flag.
 */
#include "events/key_bar.h"

#include <string>
#include <string_view>

#include "core/side_records.h"
#include "ui/colour_names.h"
#include "ui/primitives.h"

namespace vrn {

void KeyBarBox(Ui& ui) {
  platform::Console& con = ui.con();
  con.TextColor(kWhite);
  con.GotoXY(3, 22);
  con.Write('\xC9');
  // The corner in column 3 and 74 bars put the right corner in column 78, in line with the sides
  // below.
  con.Write(std::string(74, '\xCD'));
  con.Write('\xBB');
  for (int row = 23; row <= 24; ++row) {
    con.GotoXY(3, row);
    con.Write('\xBA');
    con.GotoXY(78, row);
    con.Write('\xBA');
  }
  con.GotoXY(3, 25);
  con.Write('\xC8');
  con.Write(std::string(74, '\xCD'));
  con.Write('\xBC');
}

// The longest line, the calendar's in colour, has twelve items of 6 characters: 72 from column 5
// end in column 76, inside the frame.
void KeyBar(Ui& ui, KeyBarView view) {
  const bool calendar_shown = view == KeyBarView::kCalendar;
  const bool past_shown = view == KeyBarView::kPastList;
  const int key = ui.KeyColour();
  ui.con().GotoXY(5, 24);
  auto item = [&](std::string_view text, int n = 1) {
    WriteKeyHintDirect(ui, text, key, kYellow, n);
  };
  item("Alt:  ", 3);
  if (!calendar_shown) item("C-Cal ");
  if (view != KeyBarView::kTextDisplay) item("T-Txt ");
  // Stays in the category display too, where Alt-D picks another category.
  item("D-Cat ");
  if (!past_shown) item("V-Old ");
  if (calendar_shown) {
    item("J-Jmp ");
    item("F-For ");
    item("B-Bac ");
    item("R-Rep ");
  }
  if (!past_shown) item("U-Upd ");
  if (ui.Colours.IsColour != 0) item("A-Col ");
  item("P-Prt ");
  item("E-Exit");
  ui.con().TextColor(kWhite);
}

}  // namespace vrn
