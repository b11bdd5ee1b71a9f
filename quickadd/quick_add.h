// Quick Add: an event given on the command line.
#pragma once

namespace vrn {

struct ProgramState;

void QuickAdd(ProgramState& state);

}  // namespace vrn
