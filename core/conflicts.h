// Stand-in until the conflict checks arrive: the event time taken from a description.
#pragma once

#include "core/event_table.h"

namespace vrn {

// Sets the record's Time from the first eight characters of its description (9999 for none).
void TimeFromDescription(EventRecord& record);

}  // namespace vrn
