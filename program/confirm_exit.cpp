#include "program/confirm_exit.h"

#include <string>

#include "platform/keyboard.h"
#include "program/program_state.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

bool ConfirmExit(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  platform::Keyboard& keyboard = state.pc.keyboard();
  OpenWindow(ui, 28, 7, 50, 9, state.Colours.WindowBackground + 8, WindowStyle::kFramed, "");
  con.Write(" Exit VRN ");
  YesNoHint(ui, ui.KeyColour(), 15);
  FieldAnswer answer;
  {
    // A script that stops, or a run that is told to end, leaves the section as Yes does: what
    // was done in it is saved.
    const platform::EndOfInputAnswer yes(keyboard, 'Y');
    answer = InputField(ui, con.WhereX() + 1, con.WhereY(), 1, HelpTopic::kYesNo, Chars("YyNn"));
  }
  const bool yes = AnsweredYes(answer);
  if (keyboard.LastKeyEndedInput()) {
    state.pc.backend().Announce(keyboard.WindingDown() ? "Terminated: Exit VRN answered Yes."
                                                       : "End of input: Exit VRN answered Yes.",
                                false);
  }
  con.Write(yes ? "Yes" : "No");  // over the answer
  AnswerPause(ui);
  CloseWindow(ui, AfterClose::kPopUpBelow);
  return yes;
}

}  // namespace vrn
