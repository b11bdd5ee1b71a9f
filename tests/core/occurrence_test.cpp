#include "core/occurrence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vrn {
namespace {

constexpr RepetitionCode kAllCodes[] = {RepetitionCode::kDaily,   RepetitionCode::kFiveDay,
                                        RepetitionCode::kWeekly,  RepetitionCode::kBiweekly,
                                        RepetitionCode::kMonthly, RepetitionCode::kAnnual};

class OccurrenceTest : public ::testing::Test {
 protected:
  void SetUp() override { FillYearTypeTable(year_types_); }

  // The reference: the steps of the calendar, one occurrence at a time.
  PackedDate Step(RepetitionCode code, PackedDate date) const {
    return StepOccurrence(year_types_, code, date);
  }

  // Checks both jumps against one walk of single steps from date through the (ascending) bounds.
  void ExpectAsSteppedOneAtATime(RepetitionCode code, PackedDate date,
                                 const std::vector<PackedDate>& bounds) const {
    PackedDate last = date;  // the last occurrence on or before the bound
    PackedDate next = Step(code, date);
    for (PackedDate bound : bounds) {
      while (next <= bound) {
        last = next;
        next = Step(code, next);
      }
      const PackedDate at_or_before = last <= bound ? last : date;
      ASSERT_EQ(LastOccurrenceAtOrBefore(year_types_, code, date, bound), at_or_before)
          << static_cast<char>(code) << " from " << date << " to " << bound;
      const PackedDate first_after = date > bound ? Step(code, date) : next;
      const SteppedDate stepped = FirstOccurrenceAfter(year_types_, code, date, bound);
      ASSERT_EQ(stepped.Date, first_after)
          << static_cast<char>(code) << " from " << date << " after " << bound;
      ASSERT_FALSE(stepped.Stopped);
    }
  }

  // Bounds from a date: the next days, the week and fortnight ends, month ends (also as day 0
  // and day 32 of a month, which only compare), years ahead.
  static std::vector<PackedDate> BoundsFrom(PackedDate date) {
    std::vector<PackedDate> bounds;
    PackedDate d = date;
    for (int days = 0; days <= 1200; ++days) {
      if (days <= 16 || days % 29 == 0 || days % 97 == 0 || days == 1200) bounds.push_back(d);
      d = StepDaily(d);
    }
    const DateParts p = SplitDate(date);
    for (int months = 0; months <= 26; months += 1 + months / 4) {
      const int m0 = p.Month - 1 + months;
      const int year = p.Year + m0 / 12;
      const int month = m0 % 12 + 1;
      bounds.push_back(year * 10000 + month * 100);       // day 0
      bounds.push_back(year * 10000 + month * 100 + 32);  // past the end
      bounds.push_back(year * 10000 + month * 100 + 29);  // 29 February of a common year, too
    }
    bounds.push_back(date - 1);
    std::sort(bounds.begin(), bounds.end());
    return bounds;
  }

  YearTypeTable year_types_;
};

// Start dates: every fifth day of 1989..1993 and 2046..2050, every last day and every day of the
// fifth week (the 29th to 31st: fifth weekdays of a month) over all years.
TEST_F(OccurrenceTest, JumpsLandWhereSingleStepsLand) {
  std::vector<PackedDate> starts;
  int n = 0;
  for (PackedDate d = kFirstDate; d <= kLastDate; d = StepDaily(d), ++n) {
    const DateParts p = SplitDate(d);
    const bool edge_years = p.Year <= 1993 || p.Year >= 2046;
    if ((edge_years && n % 5 == 0) || p.Day >= 29 || (p.Day >= 22 && p.Year % 7 == 0)) {
      starts.push_back(d);
    }
  }
  for (PackedDate start : starts) {
    const std::vector<PackedDate> bounds = BoundsFrom(start);
    for (RepetitionCode code : kAllCodes) ExpectAsSteppedOneAtATime(code, start, bounds);
  }
}

// Events of January 1989 stepped to the years near the end of the calendar and past it.
TEST_F(OccurrenceTest, LongJumpsLandWhereSingleStepsLand) {
  std::vector<PackedDate> bounds;
  for (int year = 2049; year <= 2052; ++year) {
    for (int month = 1; month <= 12; ++month) {
      bounds.push_back(year * 10000 + month * 100);
      bounds.push_back(year * 10000 + month * 100 + 15);
    }
  }
  for (int day = 1; day <= 31; ++day) {
    for (RepetitionCode code : kAllCodes) {
      ExpectAsSteppedOneAtATime(code, JoinDate(1989, 1, static_cast<std::uint16_t>(day)), bounds);
    }
  }
}

// Stored dates whose digits no real date has (the file's check compares the number only), and
// 29 February stepped on as an annual event.
TEST_F(OccurrenceTest, DatesThatAreNoRealDatesStepAsSingleSteps) {
  const PackedDate starts[] = {19891345, 19900431, 19900230, 19890100, 19920229, 19900199};
  for (PackedDate start : starts) {
    const std::vector<PackedDate> bounds = BoundsFrom(JoinDate(1990, 6, 1));
    for (RepetitionCode code : kAllCodes) ExpectAsSteppedOneAtATime(code, start, bounds);
  }
}

TEST_F(OccurrenceTest, CodesThatDoNotRepeatStay) {
  for (RepetitionCode code : {RepetitionCode::kNone, RepetitionCode{'X'}, RepetitionCode{0}}) {
    EXPECT_FALSE(Repeats(code));
    EXPECT_EQ(StepOccurrence(year_types_, code, 19900108), 19900108);
    EXPECT_EQ(LastOccurrenceAtOrBefore(year_types_, code, 19900108, 20000101), 19900108);
    EXPECT_EQ(FirstOccurrenceAfter(year_types_, code, 19900108, 20000101).Date, 19900108);
  }
  for (RepetitionCode code : kAllCodes) EXPECT_TRUE(Repeats(code));
}

// Past 2099 the Monday-to-Friday days are stepped one by one; the stop request ends them.
TEST_F(OccurrenceTest, SingleStepsAskTheStopRequest) {
  int asked = 0;
  const SteppedDate stepped =
      FirstOccurrenceAfter(year_types_, RepetitionCode::kFiveDay, 20991231, 21500101, [&] {
        ++asked;
        return asked == 3;
      });
  EXPECT_TRUE(stepped.Stopped);
  EXPECT_EQ(asked, 3);
  EXPECT_LT(stepped.Date, 21500101);
  // Without a stop the same stepping lands where single steps land.
  for (RepetitionCode code : kAllCodes) {
    ExpectAsSteppedOneAtATime(code, 20991229, {21000105, 21000229, 21010301});
  }
}

}  // namespace
}  // namespace vrn
