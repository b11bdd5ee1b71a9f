// The display of one category's events (menu letter D).
//
// While the display by category runs, the table holds only that category's events and the others
// wait in VRN_TMP.DAT; each time its key loop ends they are merged back, so the table is whole
// again.
#pragma once

#include "events/month_request.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Menu letter D: asks for the category (or takes DisplayedCategory.ShowNext) and shows
// its events. Esc at the prompt shows the category shown last again. kLeave after a confirmed
// exit.
MonthRequest ShowCategoryView(ProgramState& state, EventSectionState& section);

}  // namespace vrn
