// The display of one category's events, the list of past events, and the jump to a month.
//
// While the display by category runs, the table holds only that category's events and the others
// wait in VRN_TMP.DAT; each time its key loop ends they are merged back, so the table is whole
// again. While the list of past events runs, the table holds the archive (newest first) and the
// live events are safe in VRN.DAT; LeavePastView writes the archive back and restores them.
#pragma once

#include <optional>

#include "events/month_request.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Menu letter D: asks for the category (or takes DisplayedCategory.ShowNext) and shows
// its events. Esc at the prompt shows the category shown last again. kLeave after a confirmed
// exit.
MonthRequest ShowCategoryView(ProgramState& state, EventSectionState& section);

// Menu letter V. Nothing when there is nothing to show (no archive, or it could not take the
// table's place); kLeave after a confirmed exit.
std::optional<MonthRequest> ShowPastView(ProgramState& state, EventSectionState& section);

// Ends the list of past events: the table becomes VRN_OLD.DAT again, VRN.DAT is read back and
// the events parked in VRN_TMP.DAT join it. The caller leaves the archive view.
void LeavePastView(ProgramState& state);

// Menu letter J: asks for a month and year (mm-ccyy), selects its first day and asks the month
// loop to build it (kRedraw); kStay after Esc.
MonthRequest JumpMenu(ProgramState& state, EventSectionState& section);

}  // namespace vrn
