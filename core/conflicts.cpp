#include "core/conflicts.h"

#include <algorithm>

namespace vrn {

namespace {

bool InTable(const EventTable& table, int slot) {
  return slot >= 1 && slot <= table.UsedSlots();
}

}  // namespace

void ConflictList::Add(int slot) {
  if (Count < kCapacity) Slots[static_cast<std::size_t>(Count++)] = static_cast<std::int16_t>(slot);
}

ConflictDates ConflictDatesFor(PackedDate event_date, PackedDate today) {
  ConflictDates dates;
  dates.Event = event_date;
  dates.Horizon = today + 10000;
  // Earlier events are stepped to their first occurrence on or after the event's own day.
  dates.DayBefore = event_date - 1;
  // Today's year and month two on (December reaches February); the day is only compared.
  const DateParts h = SplitDate(dates.Horizon);
  int year = h.Year - 1;
  int month = h.Month + 2;
  if (month > 12) {
    month -= 12;
    ++year;
  }
  dates.Limit = year * 10000 + month * 100 + h.Day;
  return dates;
}

bool StepUntil(const YearTypeTable& year_types, EventRecord& work, PackedDate lower,
               PackedDate upper, const StopRequest& stop) {
  if (work.Repetition == RepetitionCode::kAnnual) {
    work.Date += 10000;
    return true;
  }
  if (!Repeats(work.Repetition)) return true;
  const SteppedDate stepped =
      FirstOccurrenceAfter(year_types, work.Repetition, work.Date, std::min(lower, upper), stop);
  work.Date = stepped.Date;
  return !stepped.Stopped;
}

ConflictScan SameDayConflicts(const EventTable& table, const YearTypeTable& year_types,
                              PackedDate today, int slot, const StopRequest& stop) {
  ConflictScan scan;
  if (!InTable(table, slot)) return scan;
  const ConflictDates dates = ConflictDatesFor(table.Slot(slot).Date, today);
  if (dates.Event >= dates.Horizon) return scan;
  const int count = table.UsedSlots();
  int i = 1;
  for (; i <= count; ++i) {
    if (i == slot) continue;
    const EventRecord& event = table.Slot(i);
    // The table is sorted: later events and their repetitions cannot fall on the day.
    if (event.Date > dates.Event + 1) break;
    if (stop && stop()) {
      scan.Interrupted = true;
      break;
    }
    if (event.Date == dates.Event) {
      scan.Conflicts.Add(i);
      continue;
    }
    EventRecord work = event;
    if (work.Date < dates.Horizon) {
      if (!StepUntil(year_types, work, dates.DayBefore, dates.Horizon, stop)) {
        scan.Interrupted = true;
        break;
      }
      if (work.Date == dates.Event) scan.Conflicts.Add(i);
    }
  }
  scan.StoppedAt = i;
  return scan;
}

ConflictScan FutureConflicts(const EventTable& table, const YearTypeTable& year_types,
                             PackedDate today, int slot, const StopRequest& stop) {
  ConflictScan scan;
  if (!InTable(table, slot)) return scan;
  const EventRecord& event = table.Slot(slot);
  const ConflictDates dates = ConflictDatesFor(event.Date, today);
  const int count = table.UsedSlots();
  // A new event not yet sorted in sits in the last slot.
  const int last = slot == count ? count - 1 : count;
  // From the first event after the new one's day: those on the day are the same-day scan's, and
  // those on the next day are reached by a daily or Monday-to-Friday repetition.
  int i = 1;
  while (i <= last && (i == slot || table.Slot(i).Date <= dates.Event)) ++i;
  scan.StoppedAt = i;
  if (dates.Limit <= dates.Event) return scan;
  for (; i <= last; ++i) {
    if (i == slot) continue;
    const PackedDate day = table.Slot(i).Date;
    if (day > dates.Limit) break;
    if (stop && stop()) {
      scan.Interrupted = true;
      break;
    }
    EventRecord work = event;
    if (dates.Limit > work.Date) {
      if (!StepUntil(year_types, work, day - 1, dates.Limit, stop)) {
        scan.Interrupted = true;
        break;
      }
    }
    // A repetition of the new event falls on that event's day.
    if (work.Date == day) scan.Conflicts.Add(i);
  }
  scan.StoppedAt = i;
  return scan;
}

}  // namespace vrn
