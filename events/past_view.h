// The list of past events (menu letter V).
//
// While the list of past events runs, the table holds the archive (newest first) and the live
// events are safe in VRN.DAT; LeavePastView writes the archive back and restores them.
#pragma once

#include <optional>

#include "events/month_request.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Menu letter V. Nothing when there is nothing to show (no archive, or it could not take the
// table's place); kLeave after a confirmed exit.
std::optional<MonthRequest> ShowPastView(ProgramState& state, EventSectionState& section);

// Ends the list of past events: the table becomes VRN_OLD.DAT again, VRN.DAT is read back and
// the events parked in VRN_TMP.DAT join it. The caller leaves the archive view.
void LeavePastView(ProgramState& state);

}  // namespace vrn
