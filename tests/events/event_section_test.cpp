// The month calendar's keys, its date check, the clock, and the whole section in the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "calendar_fixture.h"
#include "ui/clock.h"

namespace vrn::calendar_test {
namespace {

struct KeyCase {
  std::string name;
  PackedDate today;
  std::vector<EventRecord> events;
  std::string keys;
  PackedDate selected;  // afterwards
  int beeps;
  bool monochrome = false;
};

class CalendarKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CalendarKeyTest, MovesTheSelectionOrRefuses) {
  const KeyCase& c = GetParam();
  const DateParts today = SplitDate(c.today);
  Vrn vrn(On(today.Year, today.Month, today.Day, c.monochrome));
  vrn.Add(c.events);
  vrn.Sort();
  vrn.RunSection(c.keys);
  EXPECT_EQ(SelectedDate(*vrn.section), c.selected);
  EXPECT_EQ(vrn.pc.ErrorBeeps(), c.beeps);
  EXPECT_FALSE(vrn.section->PendingLetter);
  EXPECT_FALSE(vrn.month_loop_ended);
  // The selection is the one full block of the month, where the cursor cell is.
  const CellPos cursor = vrn.section->CursorCell;
  EXPECT_EQ(cursor, vrn.section->DayCells[vrn.section->Selected.Day]);
  EXPECT_EQ(vrn.pc.Char(cursor.Column, cursor.Row + 1), 0xDB);
}

const std::vector<EventRecord> kTwoFebruaryEvents = {EventOn(19900220, "Later"),
                                                     EventOn(19900214, "Valentine")};

INSTANTIATE_TEST_SUITE_P(
    Keys, CalendarKeyTest,
    ::testing::Values(
        KeyCase{"RightOnTheLastDaySelectsTheFirst", 19900131, {}, "<Right>", 19900101, 0},
        KeyCase{"LeftOnTheFirstSelectsTheLast", 19900101, {}, "<Left>", 19900131, 0},
        KeyCase{"RightAtTheEndOfAWeekRow", 19900106, {}, "<Right>", 19900107, 0},
        KeyCase{"LeftAtTheStartOfAWeekRow", 19900107, {}, "<Left>", 19900106, 0},
        KeyCase{"UpInTheFirstWeekRowBeeps", 19900103, {}, "<Up>", 19900103, 1},
        KeyCase{"DownInTheLastWeekRowBeeps", 19900129, {}, "<Down>", 19900129, 1},
        // 3 December 1990 lies left of the 1st (a Saturday) in the second week row.
        KeyCase{"UpLeftOfTheFirstDayBeeps", 19901203, {}, "<Up>", 19901203, 1},
        // 24 November 1990 lies right of the last day's column (the 30th, a Friday) in the row
        // above the last week row.
        KeyCase{"DownRightOfTheLastDayBeeps", 19901124, {}, "<Down>", 19901124, 1},
        KeyCase{"DownLeftOfItMoves", 19901123, {}, "<Down>", 19901130, 0},
        KeyCase{"UpAndDownMoveAWeek", 19900117, {}, "<Up><Up><Down>", 19900110, 0},
        KeyCase{"HomeOnTodayBeeps", 19900108, {}, "<Home>", 19900108, 1},
        KeyCase{"HomeInTheMonth", 19900108, {}, "<Right><Right><Home>", 19900108, 0},
        KeyCase{"HomeFromAnotherMonth", 19900108, kTwoFebruaryEvents, "<PgUp><PgUp><Home>",
                19900108, 0},
        KeyCase{"EndToTheLastEventInAnotherMonth",
                19900108,
                {EventOn(19900120, "Soon"), EventOn(19910305, "Last")},
                "<End>",
                19910305,
                0},
        KeyCase{"EndInTheMonthThenAgainBeeps",
                19900108,
                {EventOn(19900120, "Soon")},
                "<End><End>",
                19900120,
                1},
        KeyCase{"EndOnAnEmptyTableBeeps", 19900108, {}, "<End>", 19900108, 1},
        KeyCase{"PgUpSelectsTheMonthsFirstEvent", 19900108, kTwoFebruaryEvents, "<PgUp>", 19900214,
                0},
        KeyCase{"PgUpToAMonthWithoutEventsSelectsDayOne", 19900108, {}, "<PgUp>", 19900201, 0},
        KeyCase{"PgDnIntoThePreviousYear", 19900108, {}, "<PgDn>", 19891201, 0},
        KeyCase{"PgUpInDecember2050Beeps", 20501210, {}, "<PgUp>", 20501210, 1},
        KeyCase{"PgDnInJanuary1989Beeps",
                19900108,
                {},
                "<PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn>"
                "<PgDn>",
                19890101,
                1},
        KeyCase{"AltAOnAMonochromeScreenBeeps", 19900108, {}, "<Alt-A>", 19900108, 1, true},
        KeyCase{"AltCOnAColourScreenBeeps", 19900108, {}, "<Alt-C>", 19900108, 1},
        KeyCase{
            "AltCOnAMonochromeScreenKeepsTheCalendar", 19900108, {}, "<Alt-C>", 19900108, 0, true},
        // The Alt-keys step the month without the menu's limits; the month stays in range.
        KeyCase{"AltFInDecember2050StaysInIt", 20501210, {}, "<Alt-F>", 20501201, 0},
        KeyCase{"OtherKeysBeep", 19900108, {}, "x<F3><Ins>", 19900108, 3},
        // D, E, C and M need an own event on the day; + and - an events window of more than
        // seven entries.
        KeyCase{"DayOperationsRefusedWithoutOwnEvents", 19900108, {}, "DECM+-", 19900108, 6},
        KeyCase{"ScrollingAShortEventsWindowBeeps",
                19900108,
                {EventOn(19900108, "One")},
                "+-",
                19900108,
                2},
        KeyCase{"EscAnsweredNoStays", 19900108, {}, "<Esc>n", 19900108, 0},
        KeyCase{"AltXAnsweredNoStays", 19900108, {}, "<Alt-X>n", 19900108, 0}),
    [](const auto& test) { return test.param.name; });

// What the key loop of the month calendar asks the month loop for: it ends with the first key (or
// menu command) that wants another month, the same month built again, or the exit, and goes on
// after keys that move within the month.
struct RequestCase {
  const char* name;
  PackedDate shown;  // the day selected in the month shown when the keys come
  std::string keys;
  MonthRequest request;
};
class MonthRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(MonthRequestTest, KeyLoopEndsWithTheRequest) {
  const RequestCase& c = GetParam();
  Vrn vrn;  // today: 8 January 1990
  vrn.Add(EventOn(19900120, "Soon"));
  vrn.Add(EventOn(19900305, "Last"));
  vrn.RunSection("");
  const DateParts shown = SplitDate(c.shown);
  vrn.Show(shown.Year, shown.Month, shown.Day);
  vrn.pc.Type(c.keys);
  EXPECT_EQ(CalendarKeyLoop(vrn.state, *vrn.section), c.request);
  EXPECT_TRUE(vrn.pc.io().ScriptEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MonthRequestTest,
    ::testing::Values(
        RequestCase{"PgUp", 19900108, "<Right><PgUp>", MonthRequest::kNextMonth},
        RequestCase{"PgDn", 19900108, "<Left><PgDn>", MonthRequest::kPreviousMonth},
        RequestCase{"MenuForward", 19900108, "<F2>f", MonthRequest::kNextMonth},
        RequestCase{"AltB", 19900108, "<Alt-B>", MonthRequest::kPreviousMonth},
        RequestCase{"HomeInAnotherMonth", 19900305, "<Home>", MonthRequest::kToday},
        RequestCase{"HomeInTheMonthMovesOn", 19900120, "<Home><PgUp>", MonthRequest::kNextMonth},
        RequestCase{"EndInAnotherMonth", 19900108, "<End>", MonthRequest::kLastEvent},
        RequestCase{"Jump", 19900108, "<F2>j6-1990<Enter>", MonthRequest::kRedraw},
        RequestCase{"JumpLeftWithEscStays", 19900108, "<Alt-J><Esc><PgDn>",
                    MonthRequest::kPreviousMonth},
        RequestCase{"RepetitionDisplay", 19900108, "<Alt-R>", MonthRequest::kRedraw},
        RequestCase{"DeleteFromTheTextDisplay", 19900108, "<Alt-T>d1<Enter>yy<F2>c",
                    MonthRequest::kRedraw},
        RequestCase{"Esc", 19900108, "<Esc>y", MonthRequest::kLeave},
        RequestCase{"MenuExit", 19900108, "<F2>ey", MonthRequest::kLeave},
        RequestCase{"ExitFromTheTextDisplay", 19900108, "<Alt-T><Esc>y", MonthRequest::kLeave}),
    [](const auto& test) { return std::string(test.param.name); });

// Each operation on a day with an event of its own asks its first question; Esc leaves it.
TEST(CalendarKeyTest, DayOperationsRunAndEscLeavesThem) {
  Vrn vrn;
  vrn.Add(EventOn(19900108, "Meeting"));
  vrn.RunSection("a<Esc>D<Esc>e<Esc>C<Esc>m<Esc>");
  EXPECT_EQ(vrn.pc.ErrorBeeps(), 0);
  EXPECT_EQ(vrn.state.Events->Count, 1);
}

TEST(CalendarKeyTest, PlusAndMinusScrollTheEventsWindow) {
  Vrn vrn;
  for (int i = 0; i < 9; ++i) vrn.Add(EventOn(19900108, "Entry " + std::to_string(10 + i)));
  vrn.RunSection("++-+++");
  EXPECT_EQ(vrn.pc.ErrorBeeps(), 0);  // a scroll past the end does nothing, without a beep
  EXPECT_EQ(vrn.section->WindowFirst, 3);
  EXPECT_EQ(vrn.section->WindowLast, 9);
  EXPECT_EQ(vrn.pc.Text(18, 14, 8), "Entry 12");
}

TEST(CalendarKeyTest, MovingRepaintsTheDayItLeaves) {
  Vrn vrn;
  vrn.Add(EventOn(19900109, "Scheduled"));
  vrn.RunSection("<Right><Right>");
  const EventSectionState& s = *vrn.section;
  const ColourSet& colours = vrn.state.Colours;
  const CellPos eighth = s.DayCells[8];
  const CellPos ninth = s.DayCells[9];
  EXPECT_EQ(vrn.pc.Char(eighth.Column, eighth.Row + 1), 0xB0);
  EXPECT_EQ(vrn.pc.Attr(eighth.Column, eighth.Row + 1), vrn.Attr(colours.NonscheduledDay));
  // Today's number still blinks in the cell the selection left.
  EXPECT_EQ(vrn.pc.Attr(eighth.Column + 4, eighth.Row), vrn.Attr(colours.NonscheduledDay) | 0x80);
  EXPECT_EQ(vrn.pc.Char(ninth.Column, ninth.Row + 1), 0xB0);
  EXPECT_EQ(vrn.pc.Attr(ninth.Column, ninth.Row + 1), vrn.Attr(colours.ScheduledDay));
}

TEST(CalendarKeyTest, AltKeysRunMenuCommandsWithoutTheMenu) {
  Vrn vrn;
  vrn.Add(EventOn(19900103, "Choir").Repeats('W'));
  vrn.Add(EventOn(19900220, "Later"));
  // Alt-R turns the repetition display on and builds the month again, from its first event.
  vrn.RunSection("<Alt-R>");
  EXPECT_TRUE(vrn.state.RepeatDisplay);
  EXPECT_EQ(vrn.section->Selected.Day, 3);
  EXPECT_EQ(vrn.section->Selected.Month, 1);
  const CellPos tenth = vrn.section->DayCells[10];
  EXPECT_EQ(vrn.pc.Attr(tenth.Column, tenth.Row), vrn.Attr(vrn.state.Colours.ScheduledDay));
  EXPECT_EQ(vrn.pc.Find(9, "Special Options Menu"), 0);
  // Alt-F and Alt-B step the month (the month loop starts again on the month shown).
  vrn.pc.Type("<Alt-F>");
  vrn.RunUntilKeysRunOut([&] { RunMonthLoop(vrn.state, *vrn.section, MonthRequest::kRedraw); });
  EXPECT_EQ(SelectedDate(*vrn.section), 19900220);
  vrn.pc.Type("<Alt-B><Alt-B>");
  vrn.RunUntilKeysRunOut([&] { RunMonthLoop(vrn.state, *vrn.section, MonthRequest::kRedraw); });
  EXPECT_EQ(SelectedDate(*vrn.section), 19891201);
  EXPECT_EQ(vrn.pc.ErrorBeeps(), 0);
}

TEST(CalendarKeyTest, MenuClosedWithEscPutsTheCalendarBack) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.dos_major = 2;  // no clock: the tick takes a copy of the screen instead
  options.dos_minor = 10;
  Vrn vrn(options);
  std::vector<testkit::ScreenShot> shots;
  vrn.pc.machine().SetTickHandler([&] { shots.push_back(vrn.pc.Shot()); });
  vrn.Add(EventOn(19900108, "Meeting"));
  vrn.RunSection("");
  const platform::VideoImage before = vrn.pc.machine().video().Snapshot();
  vrn.pc.Type("<F2><Tick:1><Esc>");
  std::optional<MonthRequest> request;
  vrn.RunUntilKeysRunOut([&] { request = CalendarKeyLoop(vrn.state, *vrn.section); });
  ASSERT_FALSE(shots.empty());
  const std::string row5 = shots.back().Bytes(1, 5, platform::kColumns);
  EXPECT_NE(row5.find(" Special Options Menu "), std::string::npos) << row5;
  const platform::VideoImage after = vrn.pc.machine().video().Snapshot();
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + platform::kVideoBytes, after.begin()))
      << vrn.pc.Screen();
  EXPECT_EQ(vrn.state.Windows.Depth, 1);  // the events window
  EXPECT_FALSE(request);
  EXPECT_EQ(vrn.pc.ErrorBeeps(), 0);
}

// Monday 8 January 1990 at 23:59 and the given second.
testkit::PcOptions BeforeMidnight(int second) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.now.hour = 23;
  options.now.minute = 59;
  options.now.second = second;
  return options;
}

// The date changes at midnight while the calendar waits for a key.
TEST(DateCheckTest, MidnightRenewsTheDateLineAndTheHintLine) {
  Vrn vrn(BeforeMidnight(58));
  vrn.RunSection("");
  EXPECT_EQ(vrn.pc.Text(6, 1, 16), " January 8, 1990");
  EXPECT_EQ(vrn.pc.Find(23, "Home "), 0);
  vrn.pc.Type("<Wait:3000>");
  vrn.RunUntilKeysRunOut([&] { CalendarKeyLoop(vrn.state, *vrn.section); });
  EXPECT_EQ(vrn.pc.Text(6, 1, 16), " January 9, 1990");
  EXPECT_EQ(vrn.state.Today.Packed, 19900109);
  EXPECT_EQ(vrn.state.Today.DayOfWeek, 2);
  // The selection stays on the 8th, which now lies in the past: no Add, and Home is offered.
  EXPECT_EQ(vrn.section->Selected.Day, 8);
  EXPECT_EQ(vrn.pc.Find(23, "Add"), 0);
  EXPECT_NE(vrn.pc.Find(23, "Home "), 0);
}

// Whether both digits of a day's cell blink on the screen.
bool DigitsBlink(const Vrn& vrn, int day) {
  const CellPos cell = vrn.section->DayCells[day];
  return (vrn.pc.Attr(cell.Column + 4, cell.Row) & 0x80) != 0 &&
         (vrn.pc.Attr(cell.Column + 5, cell.Row) & 0x80) != 0;
}
bool DigitsSteady(const Vrn& vrn, int day) {
  const CellPos cell = vrn.section->DayCells[day];
  return (vrn.pc.Attr(cell.Column + 4, cell.Row) & 0x80) == 0 &&
         (vrn.pc.Attr(cell.Column + 5, cell.Row) & 0x80) == 0;
}

// At midnight the number of the day that was today stops blinking and today's starts, also when
// the former day is not the selected one; the events window open as midnight passes (over the
// former day's number) brings back neither the old date line nor the blinking when it closes.
TEST(DateCheckTest, MidnightMovesTheBlinkingNumberToTheNewDay) {
  struct Case {
    const char* name;
    std::vector<EventRecord> events;
    std::string keys;
  };
  const std::vector<Case> cases = {
      {"SelectionElsewhere", {}, "<Right><Right><Wait:3000>"},
      // Five entries on the 22nd: the events window at the top of the grid covers row 7, where
      // the 8th's digits are; moving on closes it.
      {"UnderTheEventsWindow",
       {EventOn(19900122, "One"), EventOn(19900122, "Two"), EventOn(19900122, "Three"),
        EventOn(19900122, "Four"), EventOn(19900122, "Five")},
       "<Down><Down><Wait:3000><Right>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn(BeforeMidnight(58));
    vrn.Add(c.events);
    vrn.RunSection("");
    ASSERT_TRUE(DigitsBlink(vrn, 8));
    vrn.pc.Type(c.keys);
    vrn.RunUntilKeysRunOut([&] { CalendarKeyLoop(vrn.state, *vrn.section); });
    EXPECT_EQ(vrn.state.Today.Packed, 19900109);
    EXPECT_EQ(vrn.pc.Text(6, 1, 16), " January 9, 1990");
    EXPECT_NE(vrn.section->Selected.Day, 8);
    EXPECT_TRUE(DigitsSteady(vrn, 8)) << vrn.pc.Screen();
    EXPECT_TRUE(DigitsBlink(vrn, 9));
    EXPECT_EQ(vrn.pc.ErrorBeeps(), 0);
  }
}

// Midnight passes while the menu or a list display covers the calendar: back in the calendar,
// the date line, the hint line and the blinking number show the new day.
TEST(DateCheckTest, MidnightInTheMenuOrAListShowsOnTheCalendarPutBack) {
  struct Case {
    const char* name;
    std::string keys;
  };
  const std::vector<Case> cases = {
      {"Menu", "<F2><Wait:15000><Esc>"},
      {"TextDisplay", "<F2>t<Wait:15000><F2>c"},
      {"TextDisplayByAltKey", "<Alt-T><Wait:15000><F2>c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn(BeforeMidnight(50));
    vrn.RunSection("");
    ASSERT_EQ(vrn.pc.Text(6, 1, 16), " January 8, 1990");
    ASSERT_NE(vrn.pc.Find(23, "Add"), 0);
    vrn.pc.Type(c.keys);
    std::optional<MonthRequest> request;
    vrn.RunUntilKeysRunOut([&] { request = CalendarKeyLoop(vrn.state, *vrn.section); });
    EXPECT_FALSE(request);
    EXPECT_NE(vrn.state.View, SectionView::kText);
    EXPECT_EQ(vrn.state.Today.Packed, 19900109);
    EXPECT_EQ(vrn.pc.Text(6, 1, 16), " January 9, 1990") << vrn.pc.Screen();
    EXPECT_EQ(vrn.pc.Text(34, 1, 12), "January 1990");
    // The 8th stays selected and now lies in the past: no Add, and Home is offered.
    EXPECT_EQ(vrn.section->Selected.Day, 8);
    EXPECT_EQ(vrn.pc.Find(23, "Add"), 0) << vrn.pc.Row(23);
    EXPECT_NE(vrn.pc.Find(23, "Home "), 0) << vrn.pc.Row(23);
    EXPECT_TRUE(DigitsSteady(vrn, 8));
    EXPECT_TRUE(DigitsBlink(vrn, 9));
    EXPECT_EQ(vrn.pc.ErrorBeeps(), 0);
  }
}

TEST(ClockTest, RunsInTheFirstRowAndIsRightAgainOneTickAfterAPopUpCloses) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.now.hour = 9;
  options.now.minute = 59;
  options.now.second = 50;
  Vrn vrn(options);
  vrn.RunSection("<Tick:2>");
  EXPECT_TRUE(vrn.state.ClockRunning);
  EXPECT_EQ(vrn.pc.Text(66, 1, 8), " 9:59 am");
  // The exit question covers the calendar while the hour changes; "no" closes it, and the
  // close puts back the characters it saved up to column 68, the clock's first two among them.
  vrn.pc.Type("<Esc><Wait:20000>n<Tick:1>");
  vrn.RunUntilKeysRunOut([&] { CalendarKeyLoop(vrn.state, *vrn.section); });
  EXPECT_EQ(vrn.pc.Text(66, 1, 8), "10:00 am");
}

TEST(ClockTest, NotStartedOnDosBefore211) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.dos_major = 2;
  options.dos_minor = 10;
  Vrn vrn(options);
  vrn.RunSection("<Tick:20>");
  EXPECT_FALSE(vrn.state.ClockRunning);
  EXPECT_EQ(vrn.pc.Text(66, 1, 8), std::string(8, ' '));
}

// The whole program with "-e": the data files in C:\VRN, Esc and Y end it, the table is saved.
TEST(EventSectionProgramTest, EscAndYesEndsAndSavesTheTable) {
  testkit::TestPc pc(On(1990, 1, 8));
  // Stored out of order: the start sorts them, the end writes them back sorted.
  pc.WriteFile("C:\\VRN\\VRN.DAT",
               testkit::EventFile({EventOn(19900220, "Later"), EventOn(19900110, "Sooner")}));
  testkit::WriteSideFiles(pc, "C:\\VRN\\");

  pc.Type("<Esc>n<Right><Esc>y");
  EXPECT_EQ(RunVrn(pc.machine(), {"-e"}), 0);
  EXPECT_EQ(pc.ErrorBeeps(), 0);
  const std::string saved = pc.ReadFile("C:\\VRN\\VRN.DAT");
  ASSERT_EQ(saved.size(), EventTable::kSize);
  EventTable after;
  after.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
  ASSERT_EQ(after.Count, 2);
  EXPECT_EQ(after.Slot(1).Date, 19900110);
  EXPECT_EQ(after.Slot(2).Date, 19900220);
  // The screen is cleared and the clock is gone.
  for (int row = 1; row <= platform::kRows; ++row) {
    EXPECT_EQ(pc.Row(row), std::string(platform::kColumns, ' ')) << row;
  }
  EXPECT_EQ(pc.machine().GetTickHandler(), nullptr);
}

}  // namespace
}  // namespace vrn::calendar_test
