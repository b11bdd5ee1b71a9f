#include "quickadd/quick_add.h"

namespace vrn {

// Quick Add is not built yet: nothing is added and no section is requested.
void QuickAdd(ProgramState&) {}

}  // namespace vrn
