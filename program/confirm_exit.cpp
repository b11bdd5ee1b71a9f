/*
 * Asks a one-character question in a pop-up, shows the reply as a word for a moment, closes the
 * pop-up and returns the result; anything but Y or y, including Esc, counts as no.
 */
#include "program/confirm_exit.h"

#include <string>

#include "program/program_state.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

bool ConfirmExit(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenWindow(ui, 28, 7, 50, 9, state.Colours.WindowBackground + 8, true, false, "");
  con.Write(" Exit VRN ");
  YesNoHint(ui, ui.KeyColour(), 15);
  const std::string answer = InputField(ui, con.WhereX() + 1, con.WhereY(), 1, 4, Chars("YyNn"));
  const bool yes = answer == "Y" || answer == "y";
  con.Write(yes ? "Yes" : "No");  // over the answer
  AnswerPause(ui);
  CloseWindow(ui, true);
  return yes;
}

}  // namespace vrn
