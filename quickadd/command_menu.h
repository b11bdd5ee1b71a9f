// The command menu: which section to run when the command line names none.
#pragma once

namespace vrn {

struct ProgramState;

void CommandMenu(ProgramState& state);

}  // namespace vrn
