#include "core/repetition.h"

#include <algorithm>
#include <cstdint>

#include "core/calendar.h"
#include "core/event_table.h"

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

// One step of a repeating date to its next occurrence.
PackedDate StepOccurrence(const YearTypeTable& year_types, RepetitionCode code, PackedDate date) {
  switch (code) {
    case RepetitionCode::kAnnual:
      return date + 10000;
    case RepetitionCode::kMonthly:
      return StepMonthly(year_types, date);
    case RepetitionCode::kBiweekly:
      return StepWeekly(StepWeekly(date));
    case RepetitionCode::kWeekly:
      return StepWeekly(date);
    default:
      return date;
  }
}

// Day numbers in the calendar's own reckoning (every fourth year a leap year), for real dates.
bool IsRealDate(const DateParts& d) {
  return d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
         d.Day <= DaysInMonth(d.Month, IsLeapYear(d.Year));
}

std::int64_t DayNumber(const DateParts& d) {
  const std::int64_t y = d.Year;
  std::int64_t n = y * 365 + (y + 3) / 4;  // the leap days of the years before
  for (int m = 1; m < d.Month; ++m) n += DaysInMonth(m, IsLeapYear(d.Year));
  return n + d.Day - 1;
}

PackedDate DateOfDayNumber(std::int64_t n) {
  int year = static_cast<int>(n / 366);
  while (DayNumber(DateParts{static_cast<std::uint16_t>(year + 1), 1, 1}) <= n) ++year;
  std::int64_t rest = n - DayNumber(DateParts{static_cast<std::uint16_t>(year), 1, 1});
  int month = 1;
  while (rest >= DaysInMonth(month, IsLeapYear(year))) {
    rest -= DaysInMonth(month, IsLeapYear(year));
    ++month;
  }
  return JoinDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                  static_cast<std::uint16_t>(rest + 1));
}

// The n-th (0-based) occurrence of weekday w (1 = Sunday .. 7 = Saturday) in a month, as the
// monthly step finds it.
PackedDate NthWeekdayOfMonth(const YearTypeTable& year_types, int year, int month, int w, int n) {
  int f = Weekday(year_types, month, 1, year);
  if (f == 0) f = 7;
  const int day = 1 + 7 * n + ((w - f) % 7 + 7) % 7;
  return JoinDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                  static_cast<std::uint16_t>(day));
}

// Moves a repeating date on by whole steps to its last occurrence before `before` (the first of
// a month), or leaves it where it is when it is not before that. The result is exactly what
// stepping one occurrence at a time gives; it only saves the steps (a weekly event of 1989 shown
// in 2050 would take over three thousand). Dates with a day or month that cannot be real are
// left to the plain steps.
PackedDate FastForward(const YearTypeTable& year_types, RepetitionCode code, PackedDate date,
                       PackedDate before) {
  DateParts d = SplitDate(date);
  if (!IsRealDate(d) || date >= before) return date;
  const DateParts limit = SplitDate(before);
  switch (code) {
    case RepetitionCode::kWeekly:
    case RepetitionCode::kBiweekly: {
      const int step = code == RepetitionCode::kWeekly ? 7 : 14;
      const std::int64_t from = DayNumber(d);
      const std::int64_t last = DayNumber(limit) - 1;
      return DateOfDayNumber(from + (last - from) / step * step);
    }
    case RepetitionCode::kMonthly: {
      // A fifth occurrence may become the fourth in a month without one; from the fourth on the
      // occurrence stays the same in every month.
      while ((d.Day - 1) / 7 > 3) {
        const PackedDate next = StepMonthly(year_types, date);
        if (next >= before) return date;
        date = next;
        d = SplitDate(date);
      }
      int year = limit.Year;
      int month = limit.Month - 1;
      if (month < 1) {
        month = 12;
        --year;
      }
      if (MonthKey(year, month) <= MonthKey(d.Year, d.Month)) return date;
      int w = Weekday(year_types, d.Month, d.Day, d.Year);
      if (w == 0) w = 7;
      return NthWeekdayOfMonth(year_types, year, month, w, (d.Day - 1) / 7);
    }
    default:
      return date;
  }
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
  PackedDate date = FastForward(shown.YearTypes, event.Repetition, event.Date,
                                std::min(JoinDate(shown.Year, shown.Month, 1),
                                         JoinDate(static_cast<std::uint16_t>(last_year), 1, 1)));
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
