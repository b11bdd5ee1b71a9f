// The " Jump Menu " (menu letter J): the month calendar goes to a typed month.
#pragma once

#include "events/month_request.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Menu letter J: asks for a month and year (mm-ccyy), selects its first day and asks the month
// loop to build it (kRedraw); kStay after Esc.
MonthRequest JumpMenu(ProgramState& state, EventSectionState& section);

}  // namespace vrn
