// Calendar arithmetic. A date is a PackedDate, year x 10000 + month x 100 + day; weekdays come
// from a table of the 14 kinds of year (common or leap, and the weekday of 1 January) and dates
// move forward by adding to the day and carrying into the month and the year.
//
// Three weekday numberings are in use: Weekday gives 0 = Saturday, 1 = Sunday .. 6 = Friday;
// the DOS day of week (DateRec, DayName) is 0 = Sunday .. 6 = Saturday; the YearTypeTable holds
// 1 = Sunday .. 7 = Saturday.
//
// Stored and typed dates lie in 1989..2050, but a repeating event may be stepped past 2050 and
// the machine's date may lie beyond it: YearTypeOf, and so Weekday and every step, works for any
// year, with the leap rule of IsLeapYear (every fourth year).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vrn {

using PackedDate = std::int32_t;

inline constexpr int kFirstYear = 1989;
inline constexpr int kLastYear = 2050;
inline constexpr PackedDate kFirstDate = 19890101;
inline constexpr PackedDate kLastDate = 20501231;

// A date as the machine gives it: its parts, the DOS day of week and the PackedDate.
struct DateRec {
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  std::uint16_t Year = 0;
  std::uint16_t DayOfWeek = 0;  // as DOS gives it: 0 = Sunday .. 6 = Saturday
  PackedDate Packed = 0;
};

// A date split into its three parts.
struct DateParts {
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  bool operator==(const DateParts&) const = default;
};

// 1..7: common years whose 1 January is a Sunday .. Saturday; 8..14: leap years likewise.
using YearType = int;
inline constexpr int kYearTypes = 14;

// The weekday (1 = Sunday .. 7 = Saturday) of the first of every month, for each YearType.
struct YearTypeTable {
  std::array<std::array<std::uint8_t, 12>, kYearTypes> Rows = {};

  // Entry (type 1..14, month 1..12).
  std::uint8_t Entry(YearType type, int month) const;
};

void FillYearTypeTable(YearTypeTable& table);

PackedDate JoinDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
DateParts SplitDate(PackedDate date);
std::uint16_t MonthOfDate(PackedDate date);

bool IsLeapYear(int year);  // every fourth year
// 31, 30, or 28 + leap for February. A month outside 1..12 gets 31.
int DaysInMonth(int month, bool leap);

// True for a date that exists: a month 1..12 and a day of that month (year 1 or later).
bool IsRealDate(const DateParts& date);
inline bool IsRealDate(PackedDate date) {
  return IsRealDate(SplitDate(date));
}

// The kind of the year: the weekday of its 1 January and its leap flag (IsLeapYear).
YearType YearTypeOf(int year);

// 0 = Saturday, 1 = Sunday .. 6 = Friday. A month outside 1..12 counts on into the following
// (or back into the previous) years: month 13 of 1990 is January 1991.
int Weekday(const YearTypeTable& table, int month, int day, int year);

// When day > length (the length of the month the day was counted in), subtracts length from
// the day and moves to the next month; December, and any month number above it, moves on to
// January of the next year. Corrects one month end only.
void NormalizeDate(int length, std::uint16_t& month, std::uint16_t& day, std::uint16_t& year);

// The next occurrence of a repeating date. Biweekly is two weekly steps; annually is
// date + 10000.
PackedDate StepDaily(PackedDate date);
PackedDate StepWeekly(PackedDate date);
PackedDate StepFiveDay(const YearTypeTable& table, PackedDate date);  // Monday to Friday
// The same weekday in the same week of the next month; a fifth occurrence becomes the fourth when
// the next month has no fifth one.
PackedDate StepMonthly(const YearTypeTable& table, PackedDate date);

// True when the date of date_rec (Year, Month, Day) is on or after (year, month, day). Called
// with day + 1 it tells whether the given date lies before date_rec's; the day may then be 32.
bool DateReached(const DateRec& date_rec, unsigned year, unsigned month, unsigned day);

// A date typed by the user. A year of 0..50 means 2000..2050 and 51..99 means 1951..1999; the
// caller's year is replaced by the four-digit value. Valid are 1 January 1989 .. 31 December
// 2050.
bool IsValidDate(std::int32_t month, std::int32_t day, std::int32_t& year);

// The days from today to a date in today's month or in the month after it; no count for a date
// further ahead or before today (today itself is 0).
std::optional<int> DaysAhead(PackedDate today, PackedDate date);

// "January" .. "December"; empty for other values.
std::string_view MonthName(int month);
// "Sunday" (0) .. "Saturday" (6); empty for other values.
std::string_view DayName(int dos_weekday);

// The date line of the screens' row 1: " March 5, 1990" and seven blanks.
std::string DateLineText(PackedDate date);

// The date as it is shown in messages and lists: "3-5-1990" (month-day-year, no leading zeros).
std::string NumericDateText(PackedDate date);
std::string NumericDateText(int year, int month, int day);
// The date in the columns of lists and printouts: " 1- 5-1990" (month and day right-aligned in
// two places, blanks for leading zeros, the year in four).
std::string PaddedDateText(PackedDate date);

// Splits an "mm-ccyy" entry at the first "-", "/" or blank: the text before it and everything
// after it. Without a separator the whole text is the first part.
std::pair<std::string, std::string> SplitMonthYearText(std::string_view text);

struct DateTextParts {
  std::string Month, Day, Year;
  bool operator==(const DateTextParts&) const = default;
};
// Splits an "mm-dd-ccyy" entry at the separators "-", "/" and blank: the text before the first,
// the text between the first and the second, and the rest. Missing parts are empty.
DateTextParts SplitDateText(std::string_view text);

}  // namespace vrn
