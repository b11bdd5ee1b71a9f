/*
 * Checks the arithmetic on packed dates, which hold year, month and day as the digits of one
 * number, and the reading and writing of date texts. Weekdays come from a table of year types that
 * the fixture fills before each test, and the long walks compare them with std::chrono, which
 * knows nothing of that table. The stepping functions are tried on picked dates first and then in
 * walks where each result is the next input, so a wrong step shows in the dates after it.
 * Splitting typed texts needs no table and so uses no fixture.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vrn {
namespace {

// GoogleTest builds a new fixture object for each test, so a test cannot leave a changed table
// behind for the next one.
class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override { FillYearTypeTable(table_); }

  // The weekday of the real (Gregorian) calendar, 0 = Saturday .. 6 = Friday.
  static int TrueWeekday(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year(year),
                                          std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day))};
    // c_encoding counts from 0 = Sunday, so adding 1 modulo 7 gives 1 for Sunday and turns
    // Saturday, 6, into 0.
    return static_cast<int>((std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding() + 1) %
                            7);
  }
  int WeekdayOf(PackedDate date) const {
    const DateParts d = SplitDate(date);
    return Weekday(table_, d.Month, d.Day, d.Year);
  }

  YearTypeTable table_;
};

TEST_F(CalendarTest, YearTypeTableRows) {
  // An entry is the weekday of a month's first day, 1 = Sunday .. 7 = Saturday. Row 0 is a common
  // year beginning on Sunday: February starts 31 days later, at 1 + 31 % 7 = 4, and March is 4
  // again after 28 days. Row 13 is a leap year beginning on Saturday, where the 29 days of
  // February move March on from 3 to 4.
  EXPECT_EQ(table_.Rows[0], (std::array<std::uint8_t, 12>{1, 4, 4, 7, 2, 5, 7, 3, 6, 1, 4, 6}));
  EXPECT_EQ(table_.Rows[13], (std::array<std::uint8_t, 12>{7, 3, 4, 7, 2, 5, 7, 3, 6, 1, 4, 6}));
  // Types 1 to 7 are the common years by the weekday of 1 January and 8 to 14 the leap years in
  // the same order, so type 8 begins on (8 - 1) % 7 + 1 = 1, Sunday, as type 1 does.
  for (int type = 1; type <= kYearTypes; ++type) {
    EXPECT_EQ(table_.Entry(type, 1), (type - 1) % 7 + 1) << "type " << type;
  }
  EXPECT_THROW(table_.Entry(15, 1), std::out_of_range);
  EXPECT_THROW(table_.Entry(1, 13), std::out_of_range);
}

TEST_F(CalendarTest, YearTypes) {
  // 1992 is a leap year beginning on Wednesday, the fourth weekday counted from Sunday, so its
  // type is 7 + 4 = 11.
  const std::vector<std::pair<int, YearType>> cases = {{1989, 1}, {1990, 2}, {1992, 11}, {2000, 14},
                                                       {2012, 8}, {2040, 8}, {2050, 7}};
  for (const auto& [year, type] : cases) EXPECT_EQ(YearTypeOf(year), type) << year;
}

TEST_F(CalendarTest, WeekdayExamples) {
  EXPECT_EQ(Weekday(table_, 1, 1, 1989), 1);  // Sunday
  // The table holds 7 for a Saturday but Weekday returns 0, so the two numberings must not be
  // mixed.
  EXPECT_EQ(Weekday(table_, 1, 1, 2000), 0);  // Saturday
  EXPECT_EQ(Weekday(table_, 1, 1, 2012), 1);
  EXPECT_EQ(Weekday(table_, 1, 8, 1990), 2);  // Monday
}

TEST_F(CalendarTest, EveryDayFrom1989To2099HasItsRealWeekday) {
  int days = 0;
  for (PackedDate date = kFirstDate; date <= 20991231; date = StepDaily(date)) {
    const DateParts d = SplitDate(date);
    ASSERT_EQ(WeekdayOf(date), TrueWeekday(d.Year, d.Month, d.Day)) << date;
    if (date <= kLastDate) ++days;
  }
  // 62 years of 365 days are 22630, and the leap years 1992 to 2048 add 15. A day skipped or
  // repeated at a month end would change the sum.
  EXPECT_EQ(days, 22645);  // every day of 1989..2050 was visited once
}

TEST_F(CalendarTest, SplitJoinAndMonth) {
  EXPECT_EQ(SplitDate(20000229), (DateParts{2000, 2, 29}));
  // Splitting only takes the digits apart and does not ask whether such a day exists.
  EXPECT_EQ(SplitDate(19891345), (DateParts{1989, 13, 45}));
  EXPECT_EQ(JoinDate(1990, 3, 15), 19900315);
  EXPECT_EQ(MonthOfDate(19901231), 12);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1990));
  EXPECT_EQ(DaysInMonth(2, true), 29);
  EXPECT_EQ(DaysInMonth(2, false), 28);
  EXPECT_EQ(DaysInMonth(4, false), 30);
  EXPECT_EQ(DaysInMonth(12, false), 31);
  // Months just outside the year get 31 days, as the December before and the January after have.
  EXPECT_EQ(DaysInMonth(0, false), 31);
  EXPECT_EQ(DaysInMonth(13, true), 31);
}

TEST_F(CalendarTest, NormalizeDateCorrectsOneMonthEnd) {
  struct Case {
    int length;
    DateParts in, out;
  };
  // The length is that of the starting month and is subtracted once at most: 35 February less 28
  // is 7 March, and 38 December less 31 also moves the year on. A caller may therefore not add
  // more days at once than one month end can absorb.
  const std::vector<Case> cases = {
      {31, {1990, 1, 31}, {1990, 1, 31}}, {31, {1990, 1, 32}, {1990, 2, 1}},
      {31, {1990, 12, 38}, {1991, 1, 7}}, {28, {1990, 2, 35}, {1990, 3, 7}},
      {31, {1990, 1, 70}, {1990, 2, 39}},  // one month end only
  };
  for (const auto& c : cases) {
    DateParts d = c.in;
    NormalizeDate(c.length, d.Month, d.Day, d.Year);
    EXPECT_EQ(d, c.out) << c.in.Year << "-" << c.in.Month << "-" << c.in.Day;
  }
}

TEST_F(CalendarTest, Steps) {
  enum Kind { kDaily, kWeekly, kFiveDay, kMonthly };
  struct Case {
    Kind kind;
    PackedDate from, to;
  };
  // The five-day step adds three days to a Friday, two to a Saturday and one otherwise. The
  // monthly step keeps the weekday and its place in the month, not the day number, so 7 January
  // 1990, a first Sunday, goes to 4 February.
  const std::vector<Case> cases = {
      {kDaily, 19900131, 19900201},   {kDaily, 19900228, 19900301},   {kDaily, 19920228, 19920229},
      {kDaily, 19901231, 19910101},   {kWeekly, 19900128, 19900204},  {kWeekly, 19901228, 19910104},
      {kWeekly, 20000225, 20000303},  {kFiveDay, 19900105, 19900108},  // Friday to Monday
      {kFiveDay, 19900106, 19900108},                                  // Saturday
      {kFiveDay, 19900107, 19900108},                                  // Sunday
      {kFiveDay, 19900104, 19900105},                                  // Thursday to Friday
      {kFiveDay, 19900108, 19900109},                                  // Monday to Tuesday
      {kFiveDay, 19900330, 19900402},                                  // Friday at a month end
      {kFiveDay, 19901231, 19910101},                                  // Monday at the year end
      {kMonthly, 19900107, 19900204},                                  // first Sunday
      {kMonthly, 19900130, 19900227},  // fifth Tuesday, February has none
      {kMonthly, 19900227, 19900327},  // and stays the fourth
      {kMonthly, 19891231, 19900128},  // fifth Sunday
      {kMonthly, 19900101, 19900205},  // first Monday
      {kMonthly, 19900128, 19900225},  // fourth Sunday
      {kMonthly, 19900329, 19900426},  // fifth Thursday; April 1990 has four
      {kMonthly, 19900302, 19900406},  // first Friday
  };
  for (const auto& c : cases) {
    PackedDate got = 0;
    switch (c.kind) {
      case kDaily:
        got = StepDaily(c.from);
        break;
      case kWeekly:
        got = StepWeekly(c.from);
        break;
      case kFiveDay:
        got = StepFiveDay(table_, c.from);
        break;
      case kMonthly:
        got = StepMonthly(table_, c.from);
        break;
    }
    EXPECT_EQ(got, c.to) << "kind " << c.kind << " from " << c.from;
  }
}

TEST_F(CalendarTest, MonthlyStepKeepsTheWeekdayAndItsOrdinal) {
  for (PackedDate date = kFirstDate; date <= kLastDate; date = StepDaily(date)) {
    const DateParts d = SplitDate(date);
    const PackedDate next = StepMonthly(table_, date);
    const DateParts n = SplitDate(next);
    ASSERT_EQ(n.Month, d.Month == 12 ? 1 : d.Month + 1) << date;
    ASSERT_EQ(TrueWeekday(n.Year, n.Month, n.Day), TrueWeekday(d.Year, d.Month, d.Day)) << date;
    const int ordinal = (d.Day - 1) / 7;  // 0 = first .. 4 = fifth
    const int next_ordinal = (n.Day - 1) / 7;
    if (ordinal < 4) {
      ASSERT_EQ(next_ordinal, ordinal) << date;
    } else if (next_ordinal != 4) {
      // A fifth occurrence becomes the fourth only when the next month has no fifth one.
      ASSERT_EQ(next_ordinal, 3) << date;
      // A week later must lie past the month end: 30 January 1990 goes to 27 February, and 27 + 7
      // = 34 is more than 28.
      ASSERT_GT(n.Day + 7, DaysInMonth(n.Month, IsLeapYear(n.Year))) << date;
    }
  }
}

TEST_F(CalendarTest, SteppingPast2050NeverFails) {
  // Years beyond the calendar get a year type too, with every fourth year a leap year.
  for (int year = 1; year <= 9999; ++year) {
    const YearType type = YearTypeOf(year);
    ASSERT_GE(type, 1);
    ASSERT_LE(type, kYearTypes);
    ASSERT_EQ(type > 7, IsLeapYear(year)) << year;
    ASSERT_EQ(Weekday(table_, 1, 1, year), TrueWeekday(year, 1, 1)) << year;
  }
  // The start is a Saturday, which the five-day walk may not return. Only results are checked, and
  // its first one is Monday, 2 January 2051.
  PackedDate daily = 20501231, weekly = daily, five = daily, monthly = daily;
  for (int i = 0; i < 2000; ++i) {
    const PackedDate d = StepDaily(daily), w = StepWeekly(weekly);
    const PackedDate f = StepFiveDay(table_, five), m = StepMonthly(table_, monthly);
    // Strict growth matters because a loop that steps until some date is passed would not end if a
    // step returned its own input.
    ASSERT_GT(d, daily);
    ASSERT_GT(w, weekly);
    ASSERT_GT(f, five);
    ASSERT_GT(m, monthly);
    daily = d, weekly = w, five = f, monthly = m;
    const DateParts p = SplitDate(monthly);
    ASSERT_TRUE(p.Month >= 1 && p.Month <= 12 && p.Day >= 1 && p.Day <= 31) << monthly;
    const int fw = WeekdayOf(five);
    ASSERT_TRUE(fw >= 2 && fw <= 6) << five;  // Monday .. Friday
  }
  EXPECT_GT(monthly, 22000101);  // 2000 months on
}

TEST_F(CalendarTest, DatesWithImpossibleDigitsStepWithoutFailing) {
  // A stored date is checked as a number only, so month 13 or day 45 may reach the steps.
  for (PackedDate date : {19891345, 19890245, 19891300, 19890200, 19899999}) {
    EXPECT_GT(StepDaily(date), date) << date;
    EXPECT_GT(StepWeekly(date), date) << date;
    EXPECT_GT(StepFiveDay(table_, date), date) << date;
    const DateParts m = SplitDate(StepMonthly(table_, date));
    EXPECT_TRUE(m.Month >= 1 && m.Month <= 12 && m.Day >= 1 && m.Day <= 31) << date;
  }
  // Month 13 is read as January of the next year and month 0 as December of the year before, so
  // the lookup stays within the table's twelve months.
  EXPECT_EQ(Weekday(table_, 13, 1, 1990), Weekday(table_, 1, 1, 1991));
  EXPECT_EQ(Weekday(table_, 0, 1, 1990), Weekday(table_, 12, 1, 1989));
}

TEST_F(CalendarTest, DateReached) {
  DateRec today;
  today.Year = 1990;
  today.Month = 1;
  today.Day = 8;
  struct Case {
    unsigned year, month, day;
    bool reached;
  };
  // The day may lie one past the month end, as when 1 is added without normalizing. The comparison
  // still holds: 32 December 1989 is reached because its year is earlier, and 32 January 1990 is
  // not, because 32 is more than 8.
  const std::vector<Case> cases = {
      {1990, 1, 8, true},   {1990, 1, 9, false},      {1990, 1, 7 + 1, true},  // yesterday + 1
      {1990, 1, 32, false}, {1989, 12, 31 + 1, true}, {1990, 2, 1, false},
      {1991, 1, 1, false},  {1989, 12, 31, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateReached(today, c.year, c.month, c.day), c.reached)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(CalendarTest, IsValidDate) {
  struct Case {
    int month, day, year;
    bool valid;
    int year_after;
  };
  // A two-digit year is widened before the range check and written back even when the date is
  // refused: 50 becomes 2050 and passes, 51 becomes 1951 and fails. 100 and -1 are not widened.
  const std::vector<Case> cases = {
      {2, 29, 2000, true, 2000}, {2, 29, 1990, false, 1990},  {2, 29, 1992, true, 1992},
      {3, 5, 90, true, 1990},    {3, 5, 50, true, 2050},      {3, 5, 51, false, 1951},
      {3, 5, 0, true, 2000},     {3, 5, 99, true, 1999},      {3, 5, 1988, false, 1988},
      {3, 5, 2051, false, 2051}, {1, 1, 1989, true, 1989},    {12, 31, 2050, true, 2050},
      {0, 5, 1990, false, 1990}, {13, 5, 1990, false, 1990},  {4, 31, 1990, false, 1990},
      {4, 0, 1990, false, 1990}, {4, -1, 1990, false, 1990},  {3, 5, 100, false, 100},
      {3, 5, -1, false, -1},     {3, 5, 67525, false, 67525},
  };
  for (const auto& c : cases) {
    int year = c.year;
    EXPECT_EQ(IsValidDate(c.month, c.day, year), c.valid)
        << c.month << "-" << c.day << "-" << c.year;
    EXPECT_EQ(year, c.year_after) << c.month << "-" << c.day << "-" << c.year;
  }
}

TEST_F(CalendarTest, DaysAhead) {
  struct Case {
    PackedDate today, date;
    std::optional<int> days;
  };
  // There is an answer only when the date lies in today's month or the next one. Across the month
  // end the rest of today's month is added to the day: 20 February to 5 March 1992 is 29 - 20 + 5
  // = 14.
  const std::vector<Case> cases = {
      {19920220, 19920305, 14},
      {19901210, 19910105, 26},
      {19901201, 19910101, 31},
      {19900105, 19900305, std::nullopt},
      {19900105, 19900131, 26},
      {19900105, 19900105, 0},
      {19900228, 19900301, 1},
      {19900131, 19900228, 28},
      {19900105, 19900104, std::nullopt},  // before today
      {19901210, 19920105, std::nullopt},  // January, but a year later
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysAhead(c.today, c.date), c.days) << c.today << " to " << c.date;
  }
}

TEST_F(CalendarTest, Names) {
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(9), "September");
  EXPECT_EQ(MonthName(12), "December");
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");
  // DayName counts from 0 = Sunday, while Weekday returns 1 for Sunday and 0 for Saturday, so a
  // Weekday result must be shifted before it is named.
  EXPECT_EQ(DayName(0), "Sunday");
  EXPECT_EQ(DayName(3), "Wednesday");
  EXPECT_EQ(DayName(6), "Saturday");
  EXPECT_EQ(DayName(7), "");
  EXPECT_EQ(DayName(-1), "");
  EXPECT_EQ(NumericDateText(19900305), "3-5-1990");
  EXPECT_EQ(NumericDateText(20501231), "12-31-2050");
}

TEST(DateText, SplitDateText) {
  struct Case {
    std::string text;
    DateTextParts parts;
  };
  // Only the first two separators cut the text, and what follows the second becomes the year part
  // unchanged. Missing parts come out empty, and whether the parts form a date is not judged here.
  const std::vector<Case> cases = {
      {"3-5-1990", {"3", "5", "1990"}},
      {"03/05/90", {"03", "05", "90"}},
      {"3 5 1990", {"3", "5", "1990"}},
      {"12-31", {"12", "31", ""}},
      {"12", {"12", "", ""}},
      {"", {"", "", ""}},
      {"--", {"", "", ""}},
      {"1-5-19901", {"1", "5", "19901"}},  // kept whole, so the caller refuses it
      {"1-5-19-90", {"1", "5", "19-90"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitDateText(c.text), c.parts) << '"' << c.text << '"';
}

TEST(DateText, SplitMonthYearText) {
  using Parts = std::pair<std::string, std::string>;
  EXPECT_EQ(SplitMonthYearText("3-1990"), (Parts{"3", "1990"}));
  EXPECT_EQ(SplitMonthYearText("03/90"), (Parts{"03", "90"}));
  EXPECT_EQ(SplitMonthYearText("12 2050"), (Parts{"12", "2050"}));
  // Without a separator the digits are not divided by guesswork but stay together in the month
  // part.
  EXPECT_EQ(SplitMonthYearText("121990"), (Parts{"121990", ""}));
  EXPECT_EQ(SplitMonthYearText("3-19-90"), (Parts{"3", "19-90"}));
}

}  // namespace
}  // namespace vrn
