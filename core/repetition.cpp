#include "core/repetition.h"

#include <algorithm>
#include <cstdint>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/occurrence.h"

namespace vrn {

namespace {

bool IsExpanded(RepetitionCode code) {
  return code == RepetitionCode::kAnnual || code == RepetitionCode::kBiweekly ||
         code == RepetitionCode::kMonthly || code == RepetitionCode::kWeekly;
}

// Year x 100 + month of a date, for comparing months.
int MonthKey(PackedDate date) {
  return date / 100;
}
int MonthKey(int year, int month) {
  return year * 100 + month;
}

// Appends an item for slot and day while there is room. A day the month has no cell for (a
// stored date with a day the month does not have) is left out rather than drawn off the grid.
// Returns true when the item was added.
bool AddItem(const EventTable& table, const DayCellTable& day_cells, MonthItems& items, int slot,
             int day, bool is_repetition) {
  if (items.ItemCount >= MonthItems::kMaxItems) return false;
  if (day < 1 || day >= static_cast<int>(day_cells.size())) return false;
  const CellPos cell = day_cells[static_cast<std::size_t>(day)];
  if (cell.Column == 0) return false;
  ++items.ItemCount;
  DisplayItem& item = items.Item(items.ItemCount);
  item.CellColumn = cell.Column;
  item.CellRow = cell.Row;
  item.Day = static_cast<std::uint8_t>(day);
  item.IsRepetition = is_repetition ? 1 : 0;
  item.Slot = static_cast<std::int16_t>(slot);
  item.Time = table.Slot(slot).Time;
  return true;
}

bool ItemSortsBefore(const EventTable& table, const DisplayItem& a, const DisplayItem& b) {
  if (a.Day != b.Day) return a.Day < b.Day;
  if (a.Time != b.Time) return a.Time < b.Time;
  return table.Slot(a.Slot).Description.CompareText(table.Slot(b.Slot).Description) < 0;
}

void SortItemRange(const EventTable& table, MonthItems& items, int first, int last) {
  int i = first;
  int j = last;
  const DisplayItem pivot = items.Item((first + last) / 2);
  do {
    while (ItemSortsBefore(table, items.Item(i), pivot)) ++i;
    while (ItemSortsBefore(table, pivot, items.Item(j))) --j;
    if (i <= j) {
      std::swap(items.Item(i), items.Item(j));
      ++i;
      --j;
    }
  } while (i <= j);
  if (first < j) SortItemRange(table, items, first, j);
  if (i < last) SortItemRange(table, items, i, last);
}

}  // namespace

void ExpandMonth(EventTable& table, const MonthShown& shown, bool repeat_display,
                 const DayCellTable& day_cells, MonthItems& items) {
  items.ItemCount = 0;
  if (repeat_display) {
    ExpandWithRepetitions(table, shown, day_cells, items);
  } else {
    ExpandOwnEvents(table, shown, day_cells, items);
  }
  SortItems(table, items, 1, items.ItemCount);
}

void ExpandWithRepetitions(EventTable& table, const MonthShown& shown,
                           const DayCellTable& day_cells, MonthItems& items) {
  const int month = MonthKey(shown.Year, shown.Month);
  const int count = table.UsedSlots();
  for (int s = 1; s <= count; ++s) {
    const EventRecord& event = table.Slot(s);
    const DateParts date = SplitDate(event.Date);
    const bool expanded = IsExpanded(event.Repetition);
    if (MonthKey(date.Year, date.Month) == month && items.ItemCount < MonthItems::kMaxItems) {
      if (AddItem(table, day_cells, items, s, date.Day, false) && items.ItemCount == 1) {
        table.FirstShown = static_cast<std::int16_t>(s);
      }
      if (expanded) AddRepetitions(table, shown, day_cells, items, s);
    } else {
      if (expanded) AddRepetitions(table, shown, day_cells, items, s);
      // The table is sorted: the first event after the month ends the scan.
      if (MonthKey(date.Year, date.Month) >= month) break;
    }
  }
}

void ExpandOwnEvents(EventTable& table, const MonthShown& shown, const DayCellTable& day_cells,
                     MonthItems& items) {
  const int month = MonthKey(shown.Year, shown.Month);
  const int count = table.UsedSlots();
  int low = 1;
  int high = count;
  int found = 0;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int key = MonthKey(table.Slot(mid).Date);
    if (key == month) {
      found = mid;
      break;
    }
    if (month < key) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  if (found == 0) return;
  while (found > 1 && MonthKey(table.Slot(found - 1).Date) == month) --found;
  for (int s = found; s <= count; ++s) {
    const PackedDate date = table.Slot(s).Date;
    if (MonthKey(date) == month && items.ItemCount < MonthItems::kMaxItems) {
      if (AddItem(table, day_cells, items, s, date % 100, false) && items.ItemCount == 1) {
        table.FirstShown = static_cast<std::int16_t>(s);
      }
    } else if (MonthKey(date) >= month) {
      break;
    }
  }
}

void AddRepetitions(const EventTable& table, const MonthShown& shown, const DayCellTable& day_cells,
                    MonthItems& items, int slot) {
  const EventRecord& event = table.Slot(slot);
  const int month = MonthKey(shown.Year, shown.Month);
  const PackedDate limit = JoinDate(shown.Year, shown.Month, 31);
  const int last_year = SplitDate(shown.Today).Year + 3;
  // The occurrences before the month, or before the last year, are passed over in one move.
  const PackedDate before = std::min(JoinDate(shown.Year, shown.Month, 1),
                                     JoinDate(static_cast<std::uint16_t>(last_year), 1, 1));
  PackedDate date =
      LastOccurrenceAtOrBefore(shown.YearTypes, event.Repetition, event.Date, before - 1);
  for (;;) {
    const PackedDate next = StepOccurrence(shown.YearTypes, event.Repetition, date);
    // Every step of a real date moves it on; a damaged stored date that would not move ends here
    // instead of stepping for ever.
    if (next <= date) break;
    date = next;
    if (MonthKey(date) == month && items.ItemCount < MonthItems::kMaxItems) {
      AddItem(table, day_cells, items, slot, date % 100, true);
    }
    if (!(date < limit && date / 10000 < last_year)) break;
  }
}

void SortItems(const EventTable& table, MonthItems& items, int first, int last) {
  if (first >= last) return;
  SortItemRange(table, items, first, last);
}

}  // namespace vrn
