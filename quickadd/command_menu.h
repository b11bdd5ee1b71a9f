// The command menu: which section to run when the command line names none.
#pragma once

#include "ui/ui.h"

namespace vrn {

struct DateRec;

// Shows the " Command Menu " over the " Direct Access Options " and waits for the choice: "E",
// "R" or "A" (as typed, in either case, or by the marker's position for Enter), or Esc. Its
// windows are closed and the screen cleared before it returns; the caller runs the section.
char CommandMenu(Ui& ui, const DateRec& today);

}  // namespace vrn
