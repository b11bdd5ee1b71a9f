// The " Exit VRN " question that every way out of the Event section asks.
#pragma once

namespace vrn {

struct ProgramState;

// " Exit VRN (Y/N) " in a pop-up; true for yes.
bool ConfirmExit(ProgramState& state);

}  // namespace vrn
