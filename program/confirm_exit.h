// The " Exit VRN " question that every way out of the Event section asks.
#pragma once

namespace vrn {

struct ProgramState;

// " Exit VRN (Y/N) " in a pop-up; true for yes. The end of the input (a script that has run out,
// or a run that winds down after SIGTERM or SIGHUP) answers Yes, and a plain line says so.
bool ConfirmExit(ProgramState& state);

}  // namespace vrn
