// The display items of a month: own events, repeated occurrences, their order and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/events/calendar_fixture.h"

namespace vrn::calendar_test {
namespace {

// (day, IsRepetition, slot) of each item in order.
using Item = std::tuple<int, int, int>;

// Flattens the items into tuples that gtest can compare and print. Display order is kept, so a
// test that compares the result directly checks the order too. Items are numbered from 1 up to and
// including ItemCount.
std::vector<Item> ItemsOf(const MonthItems& items) {
  std::vector<Item> out;
  for (int i = 1; i <= items.ItemCount; ++i) {
    const DisplayItem& item = items.Item(i);
    out.emplace_back(item.Day, item.IsRepetition, item.Slot);
  }
  return out;
}

struct ExpandCase {
  // Becomes part of the gtest name, so it has to be unique and made of letters, digits and
  // underscores.
  std::string name;
  // Its year limits the expansion: repetitions end with the first occurrence that falls in the
  // third year after it.
  PackedDate today;
  std::vector<EventRecord> events;  // already in table order
  bool repeat_display;
  int year, month;  // the month shown
  // Slots count from 1 by position in events, so {10, 1, 1} is a repetition of the first event on
  // the 10th.
  std::vector<Item> expected;
};

class ExpandTest : public ::testing::TestWithParam<ExpandCase> {};

// Puts the events and the month into the program state, then draws as the program does.
// DrawMonthCells builds the items, so the selection and RepeatDisplay have to be set before it
// runs.
TEST_P(ExpandTest, BuildsTheMonthsItems) {
  const ExpandCase& c = GetParam();
  const DateParts today = SplitDate(c.today);
  Vrn vrn(On(today.Year, today.Month, today.Day));
  vrn.Add(c.events);
  vrn.state.RepeatDisplay = c.repeat_display;
  // The casts are required: braces do not allow an int variable to narrow to 16 bits.
  vrn.section->Selected =
      DateParts{static_cast<std::uint16_t>(c.year), static_cast<std::uint16_t>(c.month), 1};
  DrawGrid(vrn.state, *vrn.section);
  DrawMonthCells(vrn.state, *vrn.section);
  EXPECT_EQ(ItemsOf(vrn.section->Items), c.expected);
  // Every item sits in its day's cell.
  for (int i = 1; i <= vrn.section->Items.ItemCount; ++i) {
    const DisplayItem& item = vrn.section->Items.Item(i);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((CellPos{item.CellColumn, item.CellRow}), vrn.section->DayCells[item.Day]);
  }
}

const EventRecord kWeeklyJan3 = EventOn(19900103, "Choir").Repeats('W');  // a Wednesday

// The cases around the three-year limit count from today's year. With today in 1990 the limit year
// is 1993: the weekly event steps from Wednesday to Wednesday until 6 January 1993, which is still
// shown, and then stops, so the 13th is absent. The annual event likewise reaches June 1993 but
// not June 1994. The monthly case keeps the weekday and its place in the month: 9 January is the
// second Tuesday, and so is 13 March.
INSTANTIATE_TEST_SUITE_P(
    Months, ExpandTest,
    ::testing::Values(
        ExpandCase{"WeeklyWithRepetitionsOffOnlyOnItsDate",
                   19900102,
                   {kWeeklyJan3},
                   false,
                   1990,
                   1,
                   {{3, 0, 1}}},
        ExpandCase{"WeeklyOnEveryWednesdayOfItsMonth",
                   19900102,
                   {kWeeklyJan3},
                   true,
                   1990,
                   1,
                   {{3, 0, 1}, {10, 1, 1}, {17, 1, 1}, {24, 1, 1}, {31, 1, 1}}},
        ExpandCase{"WeeklyOnEveryWednesdayOfTheNextMonth",
                   19900102,
                   {kWeeklyJan3},
                   true,
                   1990,
                   2,
                   {{7, 1, 1}, {14, 1, 1}, {21, 1, 1}, {28, 1, 1}}},
        ExpandCase{"WeeklyNeverBeforeItsOwnDate",
                   19900102,
                   {EventOn(19900117, "Choir").Repeats('W')},
                   true,
                   1990,
                   1,
                   {{17, 0, 1}, {24, 1, 1}, {31, 1, 1}}},
        ExpandCase{"BiweeklyEveryOtherWeek",
                   19900102,
                   {EventOn(19900103, "Payday").Repeats('B')},
                   true,
                   1990,
                   1,
                   {{3, 0, 1}, {17, 1, 1}, {31, 1, 1}}},
        ExpandCase{"MonthlySecondTuesdayInMarch",
                   19900102,
                   {EventOn(19900109, "Board").Repeats('M')},
                   true,
                   1990,
                   3,
                   {{13, 1, 1}}},
        ExpandCase{"AnnualOneYearOn",
                   19900108,
                   {EventOn(19900615, "Anniversary").Repeats('A')},
                   true,
                   1991,
                   6,
                   {{15, 1, 1}}},
        ExpandCase{"AnnualInTheYearThreeYearsOn",
                   19900108,
                   {EventOn(19900615, "Anniversary").Repeats('A')},
                   true,
                   1993,
                   6,
                   {{15, 1, 1}}},
        ExpandCase{"AnnualNotFourYearsOn",
                   19900108,
                   {EventOn(19900615, "Anniversary").Repeats('A')},
                   true,
                   1994,
                   6,
                   {}},
        ExpandCase{"WeeklyOnlyUpToItsFirstOccurrenceThreeYearsOn",
                   19900108,
                   {kWeeklyJan3},
                   true,
                   1993,
                   1,
                   {{6, 1, 1}}},
        ExpandCase{"DailyNeverExpanded",
                   19900102,
                   {EventOn(19900105, "Walk").Repeats('D'), EventOn(19900105, "Work").Repeats('5')},
                   true,
                   1990,
                   1,
                   {{5, 0, 1}, {5, 0, 2}}},
        ExpandCase{"DailyNotInTheNextMonth",
                   19900102,
                   {EventOn(19900105, "Walk").Repeats('D')},
                   true,
                   1990,
                   2,
                   {}},
        // The repetition of slot 1 at 0900 comes before slot 2's own event without a time.
        ExpandCase{
            "TimedBeforeUntimedOnOneDay",
            19900102,
            {EventOn(19900103, "Standup").Repeats('W').At(900), EventOn(19900110, "Dentist")},
            true,
            1990,
            1,
            {{3, 0, 1}, {10, 1, 1}, {10, 0, 2}, {17, 1, 1}, {24, 1, 1}, {31, 1, 1}}},
        ExpandCase{"SameTimeByDescription",
                   19900102,
                   {EventOn(19900103, "Zither").Repeats('W'), EventOn(19900110, "Accordion")},
                   true,
                   1990,
                   1,
                   {{3, 0, 1}, {10, 0, 2}, {10, 1, 1}, {17, 1, 1}, {24, 1, 1}, {31, 1, 1}}},
        ExpandCase{"OwnEventsFoundAmongOtherMonths",
                   19900102,
                   {EventOn(19891201, "Before"), EventOn(19900104, "One"), EventOn(19900120, "Two"),
                    EventOn(19900301, "After")},
                   false,
                   1990,
                   1,
                   {{4, 0, 2}, {20, 0, 3}}},
        ExpandCase{"MonthWithoutOwnEvents",
                   19900102,
                   {EventOn(19891201, "Before"), EventOn(19900301, "After")},
                   false,
                   1990,
                   2,
                   {}},
        // A stored date with a day its month does not have gets no cell and no item.
        ExpandCase{"DayTheMonthDoesNotHaveLeftOut",
                   19900102,
                   {EventOn(19900231, "Damaged"), EventOn(19900210, "Kept")},
                   true,
                   1990,
                   2,
                   {{10, 0, 2}}}),
    [](const auto& test) { return test.param.name; });

TEST(ExpandLimitTest, StopsAt696Items) {
  Vrn vrn(On(1990, 1, 2));
  // 150 weekly events each show five times in January: 750 entries.
  for (int i = 0; i < 150; ++i)
    vrn.Add(EventOn(19900101, "Weekly " + std::to_string(1000 + i)).Repeats('W'));
  // Last by slot and by date: the weekly events fall on the 1st, 8th, 15th, 22nd and 29th. It
  // would be entry 751.
  vrn.Add(EventOn(19900131, "Last of the month"));
  vrn.state.RepeatDisplay = true;
  vrn.Show(1990, 1, 1);
  EXPECT_EQ(vrn.section->Items.ItemCount, 696);
  // The own event of slot 151 came after the limit and is left out.
  for (int i = 1; i <= vrn.section->Items.ItemCount; ++i) {
    EXPECT_NE(vrn.section->Items.Item(i).Slot, 151);
  }
}

// DrawMonthCells opens the window and leaves it open; PaintDays takes it off the screen. Code that
// calls the first without the second has to close the window itself.
TEST(ExpandPopUpTest, PerformingRepetitionsWindowStaysOpenUntilTheDaysArePainted) {
  Vrn vrn;
  vrn.Add(kWeeklyJan3);
  vrn.state.RepeatDisplay = true;
  DrawGrid(vrn.state, *vrn.section);
  DrawMonthCells(vrn.state, *vrn.section);
  EXPECT_EQ(vrn.state.Windows.Depth, 1);
  EXPECT_EQ(vrn.pc.Text(26, 9, 26), "    Performing repetitions");
  EXPECT_EQ(vrn.pc.Text(26, 10, 20), "         Please Wait");
  // Opposite corners of the frame, with the two text rows 9 and 10 and columns 26 to 55 between
  // them.
  EXPECT_EQ(vrn.pc.Char(25, 8), 0xD5);
  EXPECT_EQ(vrn.pc.Char(56, 11), 0xBE);
  PaintDays(vrn.state, *vrn.section);
  EXPECT_EQ(vrn.pc.Find(9, "Performing"), 0);

  // With repetitions off no window may open. Closing the windows first makes the depth start from
  // 0, so the last check sees only what this second drawing does.
  vrn.state.RepeatDisplay = false;
  CloseAllWindows(vrn.state.ui, false);
  DrawGrid(vrn.state, *vrn.section);
  DrawMonthCells(vrn.state, *vrn.section);
  EXPECT_EQ(vrn.state.Windows.Depth, 0);
}

// The occurrences of the month found by stepping every event one occurrence at a time, as
// reference for the expansion, which passes over the occurrences before the month in one move.
std::vector<Item> SteppedItems(const Vrn& vrn) {
  const ProgramState& state = vrn.state;
  const DateParts selected = vrn.section->Selected;
  const int shown = selected.Year * 100 + selected.Month;
  // Day 31 is used for shorter months too, since the value is only compared as a number: 19900231
  // is above every real date of February 1990.
  const PackedDate limit = JoinDate(selected.Year, selected.Month, 31);
  const int last_year = state.Today.Packed / 10000 + 3;
  const int length = DaysInMonth(selected.Month, IsLeapYear(selected.Year));
  std::vector<Item> out;
  for (int s = 1; s <= state.Events->Count; ++s) {
    const EventRecord& e = state.Events->Slot(s);
    if (e.Date / 100 == shown) out.emplace_back(e.Date % 100, 0, s);
    PackedDate date = e.Date;
    // The body runs at least once, and a date is recorded before the limits are tested. So an
    // event already in the limit year still gets one repetition: with today in 1990, a weekly
    // event of 2 June 1993 gives 9 June and then stops.
    do {
      switch (e.Repetition) {
        case RepetitionCode::kAnnual:
          // Adds one to the year and leaves month and day alone, so 19920229 becomes 19930229.
          // That day is removed after the loop.
          date += 10000;
          break;
        case RepetitionCode::kMonthly:
          date = StepMonthly(state.YearTypes, date);
          break;
        case RepetitionCode::kBiweekly:
          date = StepWeekly(StepWeekly(date));
          break;
        case RepetitionCode::kWeekly:
          date = StepWeekly(date);
          break;
        default:
          // Moves straight to the limit, which ends the loop after this pass.
          date = limit;
          break;
      }
      // The kNone test is needed because the default branch has set date to the limit, which lies
      // in the shown month. Without it, an event that does not repeat would be listed again as a
      // repetition on day 31.
      if (e.Repetition != RepetitionCode::kNone && date / 100 == shown) {
        out.emplace_back(date % 100, 1, s);
      }
    } while (date < limit && date / 10000 < last_year);
  }
  // Days the month does not have (an annual event of 29 February in a common year) get no item.
  std::erase_if(out, [&](const Item& item) { return std::get<0>(item) > length; });
  // Orders by day, then own events before repetitions, then slot. This is not the display order,
  // which also depends on time and description, so the caller sorts its items the same way before
  // comparing.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ExpandStepTest, SameOccurrencesAsSteppingOneAtATime) {
  // The fixed seed gives the same events on each run, so a failure can be repeated.
  std::mt19937 rng(1990);
  // The four kinds that SteppedItems steps through the calendar.
  constexpr char kKinds[] = {'W', 'B', 'M', 'A'};
  for (PackedDate today : {19900108, 20200615, 20491231}) {
    const DateParts t = SplitDate(today);
    Vrn vrn(On(t.Year, t.Month, t.Day));
    for (int i = 0; i < 120; ++i) {
      // 62 values from 1989 on, so the years run from 1989 to 2050.
      const int year = 1989 + static_cast<int>(rng() % 62);
      const int month = 1 + static_cast<int>(rng() % 12);
      const int day = 1 + static_cast<int>(rng() % DaysInMonth(month, IsLeapYear(year)));
      vrn.Add(EventOn(JoinDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                               static_cast<std::uint16_t>(day)),
                      "Event " + std::to_string(i))
                  .Repeats(kKinds[rng() % 4]));
    }
    // Sorting may change the slots, so it comes before both sides of the comparison read them.
    vrn.Sort();
    vrn.state.RepeatDisplay = true;
    // Chosen edges: the first and last month of the event years, both ends of the limit year and
    // today's own month. Repetitions end within the limit year, so its January and December can
    // differ greatly.
    std::vector<std::pair<int, int>> months = {
        {1989, 1}, {2050, 12}, {t.Year + 3, 1}, {t.Year + 3, 12}, {t.Year, t.Month}};
    for (int i = 0; i < 40; ++i) {
      months.emplace_back(1989 + static_cast<int>(rng() % 62), 1 + static_cast<int>(rng() % 12));
    }
    for (const auto& [year, month] : months) {
      vrn.section->Selected =
          DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 1};
      // This loop never calls PaintDays, so the window left by the previous DrawMonthCells is
      // closed here. Otherwise one more would stay open with each month.
      CloseAllWindows(vrn.state.ui, false);
      DrawMonthCells(vrn.state, *vrn.section);
      // SteppedItems has no item limit, so the comparison holds only while the real list is not
      // cut off. A weekly event shows at most 5 times in a month, so 120 events give at most 600
      // items.
      ASSERT_LT(vrn.section->Items.ItemCount, MonthItems::kMaxItems);
      std::vector<Item> items = ItemsOf(vrn.section->Items);
      std::sort(items.begin(), items.end());
      EXPECT_EQ(items, SteppedItems(vrn)) << "today " << today << ", " << month << "-" << year;
    }
  }
}

}  // namespace
}  // namespace vrn::calendar_test
