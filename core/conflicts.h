// The scheduling-conflict scans: which events share the day of a new event (also by their
// repetitions), and which events the new event's own repetitions reach in the coming two months.
// The scans only compute; the pop-ups, the pick list and the questions are the screen toolkit's
// (ui/conflict_check.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/occurrence.h"

namespace vrn {

// The slots of the clashing events, in the order found; the first 64 are kept.
struct ConflictList {
  static constexpr int kCapacity = 64;
  std::array<std::int16_t, kCapacity> Slots = {};
  int Count = 0;

  void Add(int slot);  // ignored once 64 are kept
  bool Empty() const { return Count == 0; }
  std::span<const std::int16_t> View() const {
    return std::span<const std::int16_t>(Slots.data(), static_cast<std::size_t>(Count));
  }
};

struct ConflictScan {
  ConflictList Conflicts;
  int StoppedAt = 1;         // the slot the scan stopped at
  bool Interrupted = false;  // the stop request (Esc) ended the scan
};

// The dates one check compares against, from the new event's date and today. Earlier events are
// stepped from the event's own day.
struct ConflictDates {
  PackedDate Event = 0;      // the new event's date
  PackedDate Horizon = 0;    // one year after today
  PackedDate DayBefore = 0;  // the day before the new event's day; its day may be 0
  PackedDate Limit = 0;      // today two months on, the end of the future scan; its day may be
                             // past the month's end
};
ConflictDates ConflictDatesFor(PackedDate event_date, PackedDate today);

// Steps the work record's date by its repetition: "A" once; the other five kinds on until the
// date lies after lower or after upper (at least one step); a blank or unknown code leaves it.
// Returns false when stop ended the stepping early.
bool StepUntil(const YearTypeTable& year_types, EventRecord& work, PackedDate lower,
               PackedDate upper, const StopRequest& stop = {});

// The events on the new event's day: those dated on it and earlier repeating events one of whose
// occurrences falls on it. Scans the sorted slots up to the first one dated after the day; the
// slot under check is left out. stop is asked between the slots.
ConflictScan SameDayConflicts(const EventTable& table, const YearTypeTable& year_types,
                              PackedDate today, int slot, const StopRequest& stop = {});

// The events dated after the new event, up to two months after today, on whose day one of the
// new event's repetitions falls. The slot under check is left out. stop is asked between the
// slots.
ConflictScan FutureConflicts(const EventTable& table, const YearTypeTable& year_types,
                             PackedDate today, int slot, const StopRequest& stop = {});

}  // namespace vrn
