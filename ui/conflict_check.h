// Stand-in until the conflict checks arrive.
#pragma once

#include "core/calendar.h"
#include "core/conflicts.h"
#include "core/event_table.h"
#include "ui/ui.h"

namespace vrn {

void NoAnnualFeb29(Ui& ui, EventRecord& record);
bool CheckConflicts(Ui& ui, const EventTable& table, const DateRec& reference,
                    const YearTypeTable& year_types, bool same_day_check, int slot);

}  // namespace vrn
