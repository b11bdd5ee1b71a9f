#include "core/conflicts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testkit/event_builder.h"

namespace vrn {
namespace {

using testkit::EventOn;

TEST(ConflictDatesTest, LimitIsTwoMonthsAfterToday) {
  struct Case {
    PackedDate today, limit;
  };
  for (const Case& c : {Case{19900108, 19900308}, Case{19901115, 19910115},
                        Case{19901215, 19910215}, Case{19901231, 19910231}}) {
    EXPECT_EQ(ConflictDatesFor(19900108, c.today).Limit, c.limit) << c.today;
  }
  const ConflictDates d = ConflictDatesFor(19900301, 19900108);
  EXPECT_EQ(d.Horizon, 19910108);
  EXPECT_EQ(d.DayBefore, 19900300);  // only compared
}

// A table of events and a new one in the last slot, as adding leaves it before the check.
class ConflictScanTest : public ::testing::Test {
 protected:
  void SetUp() override { FillYearTypeTable(year_types_); }

  void Add(const EventRecord& e) { table_->Slot(++table_->Count) = e; }
  void Sort() { SortEvents(*table_, 1, table_->Count); }
  // Sorts the events so far and places the new one behind them.
  int AddNew(const EventRecord& e) {
    Sort();
    Add(e);
    return table_->Count;
  }
  std::vector<int> SameDay(PackedDate today, int slot, const StopRequest& stop = {}) {
    scan_ = SameDayConflicts(*table_, year_types_, today, slot, stop);
    return Slots();
  }
  std::vector<int> Future(PackedDate today, int slot, const StopRequest& stop = {}) {
    scan_ = FutureConflicts(*table_, year_types_, today, slot, stop);
    return Slots();
  }
  std::vector<int> Slots() const {
    return std::vector<int>(scan_.Conflicts.View().begin(), scan_.Conflicts.View().end());
  }

  YearTypeTable year_types_;
  std::unique_ptr<EventTable> table_ = std::make_unique<EventTable>();
  ConflictScan scan_;
};

// Weekly steps from the 3rd reach 3 + 7 = 10 and count; from the 6th they go to the 13th and miss
// the day. The new event, in slot 9, is not reported as its own conflict.
TEST_F(ConflictScanTest, SameDayFindsEventsOnTheDayAndRepetitionsReachingIt) {
  Add(EventOn(19900108, "Today"));
  Add(EventOn(19900110, "Dentist"));
  Add(EventOn(19900103, "Weekly since the 3rd").Repeats('W'));   // the 10th, 17th
  Add(EventOn(19900106, "Weekly since the 6th").Repeats('W'));   // the 13th: not on the day
  Add(EventOn(19900109, "Daily since yesterday").Repeats('D'));  // every day
  Add(EventOn(19900108, "Monthly 2nd Monday").Repeats('M'));     // 12 February: not on the day
  Add(EventOn(19900111, "The next day"));
  Add(EventOn(19900112, "After the next day").Repeats('D'));
  const int slot = AddNew(EventOn(19900110, "New"));
  // Sorted: 1 Weekly 3rd, 2 Weekly 6th, 3 Monthly, 4 Today, 5 Daily, 6 Dentist, 7 next day, 8
  // after it; the scan stops at the first event after the next day.
  EXPECT_EQ(SameDay(19900108, slot), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(scan_.StoppedAt, 8);
  EXPECT_FALSE(scan_.Interrupted);
}

// 8 January 1991 is exactly 10000 above today, which is already too far, so nothing is scanned.
// With today one day later the same date lies within the year.
TEST_F(ConflictScanTest, SameDayDoesNotRunForADayAYearAhead) {
  Add(EventOn(19910108, "On the day"));
  const int slot = AddNew(EventOn(19910108, "New"));
  EXPECT_TRUE(SameDay(19900108, slot).empty());
  EXPECT_EQ(scan_.StoppedAt, 1);
  EXPECT_EQ(SameDay(19900109, slot), (std::vector<int>{1}));
}

// The event's own day, weeks after today (as Quick Add may give it), is where earlier events are
// stepped to.
TEST_F(ConflictScanTest, SameDayStepsEarlierEventsToTheEventsOwnDay) {
  Add(EventOn(19900110, "Weekly").Repeats('W'));  // the 24th
  Add(EventOn(19900109, "Daily").Repeats('D'));
  Add(EventOn(19900112, "Friday").Repeats('5'));  // the 24th is a Wednesday
  Add(EventOn(19900120, "Saturday").Repeats('5'));
  const int slot = AddNew(EventOn(19900124, "New"));
  scan_ = SameDayConflicts(*table_, year_types_, 19900108, slot);
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ConflictScanTest, MoreThanSixtyFourConflictsKeepTheFirstSixtyFour) {
  for (int i = 0; i < 70; ++i) Add(EventOn(19900110, "Busy " + std::to_string(100 + i)));
  const int slot = AddNew(EventOn(19900110, "New"));
  const std::vector<int> found = SameDay(19900108, slot);
  ASSERT_EQ(found.size(), 64u);
  EXPECT_EQ(found.front(), 1);
  EXPECT_EQ(found.back(), 64);
}

// The weekly steps 15, 22 and 29 January hit slot 2 and miss the 30th. Slot 4 lies beyond the
// limit and ends the scan.
TEST_F(ConflictScanTest, FutureFindsEventsTheNewRepetitionsReach) {
  Add(EventOn(19900129, "Three weeks ahead"));      // Monday
  Add(EventOn(19900130, "Three weeks and a day"));  // Tuesday
  Add(EventOn(19900319, "Ten weeks ahead"));        // beyond 8 March
  Add(EventOn(19900108, "On the day"));             // the same-day scan's
  const int slot = AddNew(EventOn(19900108, "New weekly").Repeats('W'));
  EXPECT_EQ(Future(19900108, slot), (std::vector<int>{2}));  // sorted: on the day first
  EXPECT_EQ(scan_.StoppedAt, 4);
}

// The steps from 17 December reach 4, 11 and 18 February. The limit is 19910215, so the 18th is
// left out although a repetition lands on it.
TEST_F(ConflictScanTest, FutureInDecemberReachesFebruary) {
  Add(EventOn(19910204, "February"));  // Monday
  Add(EventOn(19910211, "Mid-February"));
  Add(EventOn(19910218, "After the limit"));
  const int slot = AddNew(EventOn(19901217, "New weekly").Repeats('W'));
  EXPECT_EQ(Future(19901215, slot), (std::vector<int>{1, 2}));
}

TEST_F(ConflictScanTest, FutureOfADailyEventFindsTheNextDay) {
  Add(EventOn(19900109, "Tomorrow"));
  Add(EventOn(19900113, "Saturday"));
  const int slot = AddNew(EventOn(19900108, "New daily").Repeats('D'));
  EXPECT_EQ(Future(19900108, slot), (std::vector<int>{1, 2}));
  // Only the code changes, so the slot number stays valid; Monday to Friday steps skip Saturday
  // the 13th.
  table_->Slot(slot).Repetition = RepetitionCode::kFiveDay;
  EXPECT_EQ(Future(19900108, slot), (std::vector<int>{1}));
}

// An edit checks the edited slot where it stands in the sorted table; an event on the same day
// is not crossed by its repetitions, wherever it stands.
TEST_F(ConflictScanTest, FutureOfAnEditedSlot) {
  Add(EventOn(19900108, "Edited"));
  Add(EventOn(19900108, "Same day"));
  Sort();
  table_->Slot(1).Repetition = RepetitionCode::kWeekly;
  EXPECT_TRUE(Future(19900108, 1).empty());
  Add(EventOn(19900115, "Next week"));
  Sort();
  EXPECT_EQ(Future(19900108, 1), (std::vector<int>{3}));
}

// The new event starts on 1 April, past the limit of 8 March, so nothing is reported although its
// daily steps would reach 1 May.
TEST_F(ConflictScanTest, FutureDoesNotRunBeyondTheLimit) {
  Add(EventOn(19900501, "May"));
  const int slot = AddNew(EventOn(19900401, "New daily").Repeats('D'));
  EXPECT_TRUE(Future(19900108, slot).empty());
}

TEST_F(ConflictScanTest, TheStopRequestEndsAScan) {
  for (int i = 0; i < 5; ++i) Add(EventOn(19900110, "Busy " + std::to_string(i)));
  const int slot = AddNew(EventOn(19900110, "New").Repeats('D'));
  int asked = 0;
  const auto stop_at_third = [&] { return ++asked == 3; };
  EXPECT_EQ(SameDay(19900108, slot, stop_at_third).size(), 2u);
  EXPECT_TRUE(scan_.Interrupted);
  asked = 0;
  Add(EventOn(19900111, "Later"));
  // Brings the new daily event back to the last slot, which the scan is given, after Later was
  // added behind it.
  std::swap(table_->Slot(table_->Count), table_->Slot(table_->Count - 1));
  Future(19900108, table_->Count, [&] { return ++asked == 1; });
  EXPECT_TRUE(scan_.Interrupted);
}

// The two dates passed are the lower and the upper one. Annual takes one step although the lower
// date is in 1995; weekly goes 12, 19, 26 January and stops at the first date past the 25th. An
// event that does not repeat keeps its date, and the call still returns true.
TEST_F(ConflictScanTest, StepUntilStepsAnnualOnceAndOthersPastTheLowerDate) {
  EventRecord work = EventOn(19900105, "Annual").Repeats('A');
  EXPECT_TRUE(StepUntil(year_types_, work, 19950101, 19960101));
  EXPECT_EQ(work.Date, 19910105);
  work = EventOn(19900105, "Weekly").Repeats('W');
  EXPECT_TRUE(StepUntil(year_types_, work, 19900125, 19910101));
  EXPECT_EQ(work.Date, 19900126);
  work = EventOn(19900105, "Weekly").Repeats('W');
  EXPECT_TRUE(StepUntil(year_types_, work, 19900101, 19910101));  // at least one step
  EXPECT_EQ(work.Date, 19900112);
  work = EventOn(19900105, "Daily").Repeats('D');
  EXPECT_TRUE(StepUntil(year_types_, work, 19900301, 19900115));  // the upper date ends it
  EXPECT_EQ(work.Date, 19900116);
  work = EventOn(19900105, "Once");
  EXPECT_TRUE(StepUntil(year_types_, work, 19900301, 19910101));
  EXPECT_EQ(work.Date, 19900105);
}

}  // namespace
}  // namespace vrn
