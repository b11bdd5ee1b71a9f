#include "quickadd/command_menu.h"

namespace vrn {

// The command menu is not built yet: it ends as if Esc had been pressed.
void CommandMenu(ProgramState&) {}

}  // namespace vrn
