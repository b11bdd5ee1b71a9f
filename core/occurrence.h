// The one date stepper of repeating events: a single step to the next occurrence, and the jumps
// over many steps that the roll-forward, the month expansion and the conflict scans take. A jump
// lands exactly where stepping one occurrence at a time lands; it only saves the steps (a daily
// event of 1989 stepped to 2050 would take over 22,000 of them).
#pragma once

#include <functional>

#include "core/calendar.h"
#include "core/event_table.h"

namespace vrn {

// Asked now and then during a long stepping; true stops it where it is.
using StopRequest = std::function<bool()>;

// One step to the next occurrence: "A" + 10000, "M" the monthly step, "D" daily, "5" Monday to
// Friday, "B" two weekly steps, "W" weekly. Any other code leaves the date as it is.
PackedDate StepOccurrence(const YearTypeTable& year_types, RepetitionCode code, PackedDate date);

// The last occurrence on or before bound (dates compared as numbers, so the bound may be a day
// 0 or a day past the month's end) that whole steps reach from date; date itself when it lies
// after bound, or when its code does not repeat.
PackedDate LastOccurrenceAtOrBefore(const YearTypeTable& year_types, RepetitionCode code,
                                    PackedDate date, PackedDate bound);

struct SteppedDate {
  PackedDate Date = 0;
  bool Stopped = false;  // the stop request ended the stepping before it was done
};

// Steps at least once and on until the date lies after bound: the first occurrence after bound,
// or after date when date already lies after it. A step that does not move the date on (a code
// that does not repeat) ends the stepping there. stop, when given, is asked between steps that
// cannot be jumped over (a long stepping stays interruptible).
SteppedDate FirstOccurrenceAfter(const YearTypeTable& year_types, RepetitionCode code,
                                 PackedDate date, PackedDate bound, const StopRequest& stop = {});

}  // namespace vrn
