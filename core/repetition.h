// The display items of the month on the calendar: the events dated in the month and, when the
// repetition display is on, the further occurrences of annual, monthly, biweekly and weekly
// events that fall into it.
#pragma once

#include <array>
#include <cstdint>

#include "core/calendar.h"

namespace vrn {

struct EventTable;

// A day cell of the calendar: its top-left screen position.
struct CellPos {
  std::uint8_t Column = 0;
  std::uint8_t Row = 0;
  bool operator==(const CellPos&) const = default;
};
using DayCellTable = std::array<CellPos, 32>;  // [1..31]

struct DisplayItem {
  std::uint8_t CellColumn = 0;
  std::uint8_t CellRow = 0;
  std::uint8_t Day = 0;
  std::uint8_t IsRepetition = 0;  // 0: the event on its own date; 1: a repeated occurrence
  std::int16_t Slot = 0;          // the event's slot in the EventTable
  std::int16_t Time = 0;
};

struct MonthItems {
  static constexpr int kMaxItems = 696;
  std::array<DisplayItem, kMaxItems + 1> Items{};  // [1..ItemCount]
  std::int16_t ItemCount = 0;

  DisplayItem& Item(int i) { return Items[static_cast<std::size_t>(i)]; }
  const DisplayItem& Item(int i) const { return Items[static_cast<std::size_t>(i)]; }
};

// What the expansion looks at besides the table: the month shown and today.
struct MonthShown {
  const YearTypeTable& YearTypes;
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;
  PackedDate Today = 0;  // occurrences are expanded up to three years after today's year
};

// Builds the items of the month shown and sorts them: with the repetition display on, every
// event dated in the month and the further occurrences of annual, monthly, biweekly and weekly
// events; otherwise only the events dated in the month. Sets FirstShown to the slot of the first
// item dated in the month.
void ExpandMonth(EventTable& table, const MonthShown& shown, bool repeat_display,
                 const DayCellTable& day_cells, MonthItems& items);

// The two ways of building: every event dated in the month and the further occurrences of
// annual, monthly, biweekly and weekly events, or only the events dated in the month (found by a
// binary search of the sorted table). Both append to items and leave them unsorted.
void ExpandWithRepetitions(EventTable& table, const MonthShown& shown,
                           const DayCellTable& day_cells, MonthItems& items);
void ExpandOwnEvents(EventTable& table, const MonthShown& shown, const DayCellTable& day_cells,
                     MonthItems& items);
// The occurrences of slot's event in the month shown after its own date: up to the end of the
// month, and never past its first occurrence in the year three years after today's.
void AddRepetitions(const EventTable& table, const MonthShown& shown, const DayCellTable& day_cells,
                    MonthItems& items, int slot);
// Sorts items first..last by day, then time (no time after all timed ones), then the
// description of their slots; not stable.
void SortItems(const EventTable& table, MonthItems& items, int first, int last);

}  // namespace vrn
