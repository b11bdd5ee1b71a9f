/*
 * Does date arithmetic on year, month and day numbers packed into one integer. The step functions
 * split a packed date, add to the day, let NormalizeDate carry past the month end, and join the
 * parts again. Weekdays take two stages: YearTypeOf classes the year by its 1 January and leap
 * flag, then Weekday looks up the first of the month in a YearTypeTable, which FillYearTypeTable
 * must have filled beforehand. The remaining functions check typed dates, format dates as text and
 * cut typed text into parts.
 */
#include "core/calendar.h"

#include <stdexcept>

namespace vrn {

namespace {

// Division and remainder rounding towards minus infinity.
int FloorDiv(int a, int b) {
  // Integer division in C++ truncates towards zero, so one is taken off when a remainder exists
  // and the signs differ: -1 / 12 gives -1 here, not 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
int FloorMod(int a, int b) {
  return a - FloorDiv(a, b) * b;
}

// The weekday of 1 January of a year, 0 = Sunday .. 6 = Saturday (the Gregorian calendar,
// continued backwards before its introduction).
int JanuaryFirstWeekday(int year) {
  // Counts the days in the full years before this one. For 1990, y is 1989 and days is 726467, a
  // multiple of 7, so the result is 1, Monday.
  const int y = year - 1;
  const int days = 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
  return FloorMod(1 + days, 7);  // 1 January of the year 1 was a Monday
}

int MonthLength(int month, int year) {
  return DaysInMonth(month, IsLeapYear(year));
}

}  // namespace

std::uint8_t YearTypeTable::Entry(YearType type, int month) const {
  // Types and months count from 1 but the array from 0, so a bad value is stopped here before it
  // can index outside Rows.
  if (type < 1 || type > kYearTypes || month < 1 || month > 12) {
    throw std::out_of_range("YearTypeTable: no such entry");
  }
  return Rows[type - 1][month - 1];
}

void FillYearTypeTable(YearTypeTable& table) {
  for (int type = 1; type <= kYearTypes; ++type) {
    const bool leap = type > 7;
    int weekday = (type - 1) % 7 + 1;
    for (int month = 1; month <= 12; ++month) {
      table.Rows[type - 1][month - 1] = static_cast<std::uint8_t>(weekday);
      // The first of the next month lies one month length further on. In a common year starting on
      // Monday (2), February gets (1 + 31) % 7 + 1 = 5, Thursday.
      weekday = (weekday - 1 + DaysInMonth(month, leap)) % 7 + 1;
    }
  }
}

PackedDate JoinDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  // The parts are not checked. With the year in the highest digits, packed dates of real days
  // compare in calendar order: 5 March 1990 is 19900305.
  return static_cast<PackedDate>(year) * 10000 + static_cast<PackedDate>(month) * 100 + day;
}

DateParts SplitDate(PackedDate date) {
  return DateParts{static_cast<std::uint16_t>(date / 10000),
                   static_cast<std::uint16_t>((date / 100) % 100),
                   static_cast<std::uint16_t>(date % 100)};
}

std::uint16_t MonthOfDate(PackedDate date) {
  return static_cast<std::uint16_t>((date % 10000) / 100);
}

bool IsLeapYear(int year) {
  // This short rule agrees with the Gregorian calendar from 1901 to 2099, which covers kFirstYear
  // to kLastYear.
  return year % 4 == 0;
}

int DaysInMonth(int month, bool leap) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return 28 + (leap ? 1 : 0);
    default:
      return 31;
  }
}

bool IsRealDate(const DateParts& d) {
  // The month has to be tested separately, because DaysInMonth answers 31 for a month that does
  // not exist.
  return d.Year >= 1 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
         d.Day <= DaysInMonth(d.Month, IsLeapYear(d.Year));
}

YearType YearTypeOf(int year) {
  return JanuaryFirstWeekday(year) + 1 + (IsLeapYear(year) ? 7 : 0);
}

int Weekday(const YearTypeTable& table, int month, int day, int year) {
  if (month < 1 || month > 12) {
    // The year is adjusted first because it needs the month as passed in. Month 0 gives
    // FloorDiv(-1, 12) = -1, so it becomes December of the year before.
    year += FloorDiv(month - 1, 12);
    month = FloorMod(month - 1, 12) + 1;
  }
  const int first = table.Entry(YearTypeOf(year), month);
  // The table's Saturday, 7, turns into 0 here. For 5 March 1990 the first is a Thursday (5), and
  // (5 + 5 - 1) mod 7 = 2, Monday.
  return FloorMod(first + day - 1, 7);
}

void NormalizeDate(int length, std::uint16_t& month, std::uint16_t& day, std::uint16_t& year) {
  if (day <= length) return;
  day = static_cast<std::uint16_t>(day - length);
  if (month >= 12) {
    month = 1;
    year = static_cast<std::uint16_t>(year + 1);
  } else {
    month = static_cast<std::uint16_t>(month + 1);
  }
}

PackedDate StepDaily(PackedDate date) {
  DateParts d = SplitDate(date);
  d.Day = static_cast<std::uint16_t>(d.Day + 1);
  NormalizeDate(MonthLength(d.Month, d.Year), d.Month, d.Day, d.Year);
  return JoinDate(d.Year, d.Month, d.Day);
}

PackedDate StepWeekly(PackedDate date) {
  DateParts d = SplitDate(date);
  d.Day = static_cast<std::uint16_t>(d.Day + 7);
  // One carry is enough, since seven days cannot cross two month ends: 28 February 1990 becomes
  // day 35, then 7 March.
  NormalizeDate(MonthLength(d.Month, d.Year), d.Month, d.Day, d.Year);
  return JoinDate(d.Year, d.Month, d.Day);
}

PackedDate StepFiveDay(const YearTypeTable& table, PackedDate date) {
  constexpr int kMonday = 2;
  constexpr int kThursday = 5;
  DateParts d = SplitDate(date);
  const int length = MonthLength(d.Month, d.Year);
  const int weekday = Weekday(table, d.Month, d.Day, d.Year);
  if (weekday >= kMonday && weekday <= kThursday) {
    d.Day = static_cast<std::uint16_t>(d.Day + 1);
    NormalizeDate(length, d.Month, d.Day, d.Year);
  } else {
    // Friday, Saturday and Sunday go on to the next Monday. The bound only matters for dates
    // whose month or day digits are out of range.
    for (int step = 0; step < 14; ++step) {
      d.Day = static_cast<std::uint16_t>(d.Day + 1);
      // The starting month's length stays right for the whole loop: a real date needs at most
      // three steps, and after a carry the day is too small to exceed it. Friday 30 March 1990
      // passes 31 March and 1 April and stops on Monday 2 April.
      NormalizeDate(length, d.Month, d.Day, d.Year);
      if (Weekday(table, d.Month, d.Day, d.Year) == kMonday) break;
    }
  }
  return JoinDate(d.Year, d.Month, d.Day);
}

PackedDate StepMonthly(const YearTypeTable& table, PackedDate date) {
  const DateParts d = SplitDate(date);
  int w = Weekday(table, d.Month, d.Day, d.Year);
  // Saturday is renumbered from 0 to 7 so that w and f both run 1..7, the cycle that f % 7 + 1
  // steps through below.
  if (w == 0) w = 7;
  int next_month = d.Month + 1;
  int next_year = d.Year;
  if (d.Month >= 12) {
    next_month = 1;
    next_year = d.Year + 1;
  }
  int f = Weekday(table, next_month, 1, next_year);
  if (f == 0) f = 7;
  // Starts at the first day of the matching week of the next month; the loop then walks up to the
  // wanted weekday.
  int n = 1 + 7 * (d.Day / 7);
  while (f != w && n < 42) {
    f = f % 7 + 1;
    ++n;
  }
  // A day divisible by 7 makes day / 7 one week too high. Both dates share a weekday, so this sum
  // is divisible by 7 exactly in that case. Wednesday 7 March 1990 first gives n = 11; 31 + 11 =
  // 42, so n drops to 4 April, the first Wednesday.
  if ((MonthLength(d.Month, d.Year) + n) % 7 == 0) n -= 7;
  // A fifth weekday may not exist in the next month: Thursday 29 March 1990 gives n = 33, beyond
  // April's 30 days, and falls back to 26.
  const int next_length = MonthLength(next_month, next_year);
  while (n > next_length) n -= 7;
  // Only a day 0, which no real date has, could leave the month at its start.
  while (n < 1) n += 7;
  return JoinDate(static_cast<std::uint16_t>(next_year), static_cast<std::uint16_t>(next_month),
                  static_cast<std::uint16_t>(n));
}

bool DateReached(const DateRec& date_rec, unsigned year, unsigned month, unsigned day) {
  if (date_rec.Year != year) return date_rec.Year > year;
  if (date_rec.Month != month) return date_rec.Month > month;
  return date_rec.Day >= day;
}

bool IsValidDate(std::int32_t month, std::int32_t day, std::int32_t& year) {
  // The year is rewritten even if the date is then rejected: 51 becomes 1951, which lies before
  // kFirstYear.
  if (year >= 51 && year <= 99) {
    year += 1900;
  } else if (year >= 0 && year <= 50) {
    year += 2000;
  }
  return day >= 1 && month >= 1 && month <= 12 && year >= kFirstYear && year <= kLastYear &&
         day <= DaysInMonth(month, IsLeapYear(year));
}

std::optional<int> DaysAhead(PackedDate today, PackedDate date) {
  if (date < today) return std::nullopt;
  const DateParts t = SplitDate(today);
  const DateParts d = SplitDate(date);
  if (d.Year == t.Year && d.Month == t.Month) return d.Day - t.Day;
  const bool next_month = (d.Year == t.Year && d.Month == t.Month + 1) ||
                          (t.Month == 12 && d.Month == 1 && d.Year == t.Year + 1);
  if (!next_month) return std::nullopt;
  // Adds the days left in today's month to the day in the next: 25 March to 3 April is 31 - 25 + 3
  // = 9.
  return MonthLength(t.Month, t.Year) - t.Day + d.Day;
}

std::string_view MonthName(int month) {
  static constexpr std::string_view kNames[] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
  if (month < 1 || month > 12) return {};
  return kNames[month - 1];
}

std::string_view DayName(int dos_weekday) {
  static constexpr std::string_view kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
  if (dos_weekday < 0 || dos_weekday > 6) return {};
  return kNames[dos_weekday];
}

std::string DateLineText(PackedDate date) {
  const DateParts d = SplitDate(date);
  std::string line = " ";
  line += MonthName(d.Month);
  line += ' ';
  line += std::to_string(d.Day);
  line += ", ";
  line += std::to_string(d.Year);
  line += "       ";
  return line;
}

std::string NumericDateText(int year, int month, int day) {
  return std::to_string(month) + "-" + std::to_string(day) + "-" + std::to_string(year);
}

std::string NumericDateText(PackedDate date) {
  const DateParts d = SplitDate(date);
  return NumericDateText(d.Year, d.Month, d.Day);
}

std::string PaddedDateText(PackedDate date) {
  const DateParts d = SplitDate(date);
  auto padded = [](int value, std::size_t width) {
    std::string text = std::to_string(value);
    // Pads only on the left and never cuts, so a number wider than its column is kept whole.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
  };
  return padded(d.Month, 2) + "-" + padded(d.Day, 2) + "-" + padded(d.Year, 4);
}

namespace {

bool IsDateSeparator(char c) {
  return c == '-' || c == '/' || c == ' ';
}

// The text up to the first separator at or after pos, and the position behind that separator
// (npos when there is none).
std::string_view TakePart(std::string_view text, std::size_t& pos) {
  // Once the text has run out, pos stays at npos and every further call yields an empty part.
  if (pos == std::string_view::npos || pos > text.size()) {
    pos = std::string_view::npos;
    return {};
  }
  std::size_t end = pos;
  while (end < text.size() && !IsDateSeparator(text[end])) ++end;
  const std::string_view part = text.substr(pos, end - pos);
  // A separator at the very end leaves pos equal to the text's size, still a valid position, so
  // the next part is empty.
  pos = end < text.size() ? end + 1 : std::string_view::npos;
  return part;
}

std::string_view Rest(std::string_view text, std::size_t pos) {
  // The npos test is needed because substr throws for a position beyond the end.
  return pos == std::string_view::npos ? std::string_view() : text.substr(pos);
}

}  // namespace

std::pair<std::string, std::string> SplitMonthYearText(std::string_view text) {
  std::size_t pos = 0;
  const std::string_view month = TakePart(text, pos);
  return {std::string(month), std::string(Rest(text, pos))};
}

DateTextParts SplitDateText(std::string_view text) {
  std::size_t pos = 0;
  DateTextParts parts;
  // The calls must keep this order, as each moves pos on. "3-5" leaves Year empty, "3--1990"
  // leaves Day empty, and further separators stay inside Year.
  parts.Month = TakePart(text, pos);
  parts.Day = TakePart(text, pos);
  parts.Year = Rest(text, pos);
  return parts;
}

}  // namespace vrn
