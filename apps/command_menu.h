// The command menu: which section to run when the command line names none.
#pragma once

#include <optional>

#include "program/section.h"
#include "ui/ui.h"

namespace vrn {

struct DateRec;

// Shows the " Command Menu " over the " Direct Access Options " and waits for the choice: E, R or
// A (typed in either case, or by the marker's position for Enter) for the Event section, the
// Reminder section or Quick Add; nothing after Esc. Its windows are closed and the screen cleared
// before it returns; the caller runs the section.
std::optional<Section> CommandMenu(Ui& ui, const DateRec& today);

}  // namespace vrn
