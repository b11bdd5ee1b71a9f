#include "core/occurrence.h"

#include <algorithm>
#include <cstdint>

namespace vrn {

namespace {

// Plain steps between two asks of the stop request.
constexpr long kStepsBetweenStopRequests = 1024;

// The Monday-to-Friday and monthly jumps count on the weekdays of the year table, which follow
// the day count of every fourth year a leap year only up to 2099 (the table takes each 1 January
// from the real calendar, in which 2100 is no leap year). Beyond it the steps are taken one by
// one.
constexpr PackedDate kLastJumpDate = 20991231;

constexpr int kSaturday = 0;
constexpr int kSunday = 1;

int MonthKey(int year, int month) {
  return year * 100 + month;
}

// Days since a fixed origin, in the calendar's own reckoning (every fourth year a leap year),
// for real dates.
std::int64_t DayNumber(const DateParts& d) {
  const std::int64_t y = d.Year;
  std::int64_t n = y * 365 + (y + 3) / 4;  // the leap days of the years before
  for (int m = 1; m < d.Month; ++m) n += DaysInMonth(m, IsLeapYear(d.Year));
  return n + d.Day - 1;
}

DateParts DateOfDayNumber(std::int64_t n) {
  int year = static_cast<int>(n / 366);
  while (DayNumber(DateParts{static_cast<std::uint16_t>(year + 1), 1, 1}) <= n) ++year;
  std::int64_t rest = n - DayNumber(DateParts{static_cast<std::uint16_t>(year), 1, 1});
  int month = 1;
  while (rest >= DaysInMonth(month, IsLeapYear(year))) {
    rest -= DaysInMonth(month, IsLeapYear(year));
    ++month;
  }
  return DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                   static_cast<std::uint16_t>(rest + 1)};
}

PackedDate Join(const DateParts& d) {
  return JoinDate(d.Year, d.Month, d.Day);
}

// The last real date on or before a bound whose month and day digits may be out of range (a day
// 0, a day past the month's end), as a number comparison orders them.
DateParts LastRealDateAtOrBefore(PackedDate bound) {
  DateParts d = SplitDate(bound);
  if (d.Month == 0) return DateParts{static_cast<std::uint16_t>(d.Year - 1), 12, 31};
  if (d.Month > 12) return DateParts{d.Year, 12, 31};
  if (d.Day == 0) {
    if (d.Month == 1) return DateParts{static_cast<std::uint16_t>(d.Year - 1), 12, 31};
    d.Month = static_cast<std::uint16_t>(d.Month - 1);
    d.Day = static_cast<std::uint16_t>(DaysInMonth(d.Month, IsLeapYear(d.Year)));
    return d;
  }
  d.Day =
      static_cast<std::uint16_t>(std::min<int>(d.Day, DaysInMonth(d.Month, IsLeapYear(d.Year))));
  return d;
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

// The last occurrence on or before bound, for a real date on or before it, found by arithmetic;
// a date it cannot jump from (past the years it counts in) is given back as it is.
PackedDate Jump(const YearTypeTable& year_types, RepetitionCode code, PackedDate date,
                PackedDate bound) {
  if (code == RepetitionCode::kFiveDay || code == RepetitionCode::kMonthly) {
    if (date > kLastJumpDate) return date;
    bound = std::min(bound, kLastJumpDate);
  }
  const DateParts from = SplitDate(date);
  switch (code) {
    case RepetitionCode::kAnnual:
      return date + (bound - date) / 10000 * 10000;
    case RepetitionCode::kDaily:
      return Join(LastRealDateAtOrBefore(bound));
    case RepetitionCode::kWeekly:
    case RepetitionCode::kBiweekly: {
      const int step = code == RepetitionCode::kWeekly ? 7 : 14;
      const std::int64_t first = DayNumber(from);
      const std::int64_t last = DayNumber(LastRealDateAtOrBefore(bound));
      return Join(DateOfDayNumber(first + (last - first) / step * step));
    }
    case RepetitionCode::kFiveDay: {
      // After its own date the event falls on every Monday to Friday.
      DateParts last = LastRealDateAtOrBefore(bound);
      if (Join(last) <= date) return date;
      const int weekday = Weekday(year_types, last.Month, last.Day, last.Year);
      if (weekday == kSaturday || weekday == kSunday) {
        last = DateOfDayNumber(DayNumber(last) - (weekday == kSaturday ? 1 : 2));
      }
      return Join(last) > date ? Join(last) : date;
    }
    case RepetitionCode::kMonthly: {
      // The same weekday in the same week of every month; a fifth occurrence becomes the fourth
      // in the first month without one, and stays the fourth from then on.
      DateParts d = from;
      while ((d.Day - 1) / 7 > 3) {
        const PackedDate next = StepMonthly(year_types, date);
        if (next > bound || next <= date) return date;
        date = next;
        d = SplitDate(date);
      }
      int w = Weekday(year_types, d.Month, d.Day, d.Year);
      if (w == 0) w = 7;
      const int week = (d.Day - 1) / 7;
      const DateParts last = LastRealDateAtOrBefore(bound);
      int year = last.Year;
      int month = last.Month;
      if (MonthKey(year, month) <= MonthKey(d.Year, d.Month)) return date;
      const PackedDate in_month = NthWeekdayOfMonth(year_types, year, month, w, week);
      if (in_month <= bound) return in_month;
      if (--month < 1) {
        month = 12;
        --year;
      }
      if (MonthKey(year, month) <= MonthKey(d.Year, d.Month)) return date;
      return NthWeekdayOfMonth(year_types, year, month, w, week);
    }
    default:
      return date;
  }
}

// Moves date on by whole steps while the next occurrence lies on or before bound: jumps where
// the date is a real one, single steps otherwise (a stored date with a day the month does not
// have, years the jumps do not count in), asking stop between the single steps.
SteppedDate Advance(const YearTypeTable& year_types, RepetitionCode code, PackedDate date,
                    PackedDate bound, const StopRequest& stop) {
  if (!Repeats(code)) return SteppedDate{date, false};
  long steps = 0;
  for (;;) {
    // Annual steps add to the number, whatever its digits.
    if (date <= bound && (code == RepetitionCode::kAnnual || IsRealDate(SplitDate(date)))) {
      date = Jump(year_types, code, date, bound);
    }
    const PackedDate next = StepOccurrence(year_types, code, date);
    if (next <= date || next > bound) return SteppedDate{date, false};
    date = next;
    if (++steps % kStepsBetweenStopRequests == 0 && stop && stop()) {
      return SteppedDate{date, true};
    }
  }
}

}  // namespace

PackedDate StepOccurrence(const YearTypeTable& year_types, RepetitionCode code, PackedDate date) {
  switch (code) {
    case RepetitionCode::kAnnual:
      return date + 10000;
    case RepetitionCode::kMonthly:
      return StepMonthly(year_types, date);
    case RepetitionCode::kDaily:
      return StepDaily(date);
    case RepetitionCode::kFiveDay:
      return StepFiveDay(year_types, date);
    case RepetitionCode::kBiweekly:
      return StepWeekly(StepWeekly(date));
    case RepetitionCode::kWeekly:
      return StepWeekly(date);
    default:
      return date;
  }
}

PackedDate LastOccurrenceAtOrBefore(const YearTypeTable& year_types, RepetitionCode code,
                                    PackedDate date, PackedDate bound) {
  return Advance(year_types, code, date, bound, {}).Date;
}

SteppedDate FirstOccurrenceAfter(const YearTypeTable& year_types, RepetitionCode code,
                                 PackedDate date, PackedDate bound, const StopRequest& stop) {
  SteppedDate at = Advance(year_types, code, date, bound, stop);
  if (at.Stopped) return at;
  const PackedDate next = StepOccurrence(year_types, code, at.Date);
  if (next > at.Date) at.Date = next;
  return at;
}

}  // namespace vrn
