// The month calendar on screen: grid, day cells and their shades, the events window with its
// scroll marks, the hint line and the key bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_fixture.h"

namespace vrn::calendar_test {
namespace {

// Bit 7 of a text attribute. An attribute is background * 16 + foreground, so a background below 8
// leaves this bit clear and the tests can OR it in for a blinking cell or XOR it to flip one.
constexpr std::uint8_t kBlink = 0x80;

struct LayoutCase {
  // Becomes the end of the test's name. GoogleTest accepts only letters, digits and underscores
  // there and needs each name in a suite to be different, hence "December1990" without a space.
  std::string name;
  int year, month;
  // Top left corners of the cells of the 1st and the last day. A cell starts at column 3 + 11 *
  // weekday (Sunday 0) and row 4 + 3 * week row (first 0). 31 December 1990, a Monday in the sixth
  // row, gives column 14 and row 19.
  CellPos first, last;
  int empty_row;  // a week row that holds no days (0: none)
  std::string title;
  // The titles sit centred on the 80 columns, at (81 - length) / 2 rounded down: 13 characters of
  // "December 1990" give 34, and 8 of "May 2050" give 36.
  int title_column;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheDaysInTheirWeekRows) {
  const LayoutCase& c = GetParam();
  Vrn vrn;
  vrn.Show(c.year, c.month, 1);
  const EventSectionState& s = *vrn.section;
  const int length = s.MonthLength;
  // DayCells is indexed by the day number itself, from 1 to MonthLength, so no offset is needed.
  // FirstCell and LastCell must repeat its two ends.
  EXPECT_EQ(s.DayCells[1], c.first);
  EXPECT_EQ(s.DayCells[length], c.last);
  EXPECT_EQ(s.FirstCell, c.first);
  EXPECT_EQ(s.LastCell, c.last);
  // The last day's number in the middle of its cell's first row.
  const std::string digits = std::to_string(length);
  EXPECT_EQ(vrn.pc.Text(c.last.Column + 4, c.last.Row, 2), digits);
  if (c.empty_row != 0) {
    // Columns 3 to 12 are the inside of the Sunday cell, between the grid lines at 2 and 13. A day
    // left over in this week row would show here as a fill character or another attribute.
    for (int col = 3; col <= 12; ++col) {
      EXPECT_EQ(vrn.pc.Char(col, c.empty_row), ' ');
      EXPECT_EQ(vrn.pc.Attr(col, c.empty_row), vrn.Attr(vrn.state.Colours.NonscheduledDay));
    }
  }
  EXPECT_EQ(vrn.pc.Find(1, c.title), c.title_column);
  EXPECT_EQ(vrn.pc.Attr(c.title_column, 1), vrn.Attr(15));
}

INSTANTIATE_TEST_SUITE_P(
    Months, LayoutTest,
    ::testing::Values(
        // The 1st a Saturday and 31 days: all six week rows; the 30th, a Sunday, starts the
        // last one and the 31st is the Monday beside it.
        LayoutCase{"December1990", 1990, 12, {69, 4}, {14, 19}, 0, "December 1990", 34},
        // The 1st a Sunday and 28 days: week rows 4 to 13 only.
        LayoutCase{"February1998", 1998, 2, {3, 4}, {69, 13}, 16, "February 1998", 34},
        LayoutCase{"May2050", 2050, 5, {3, 4}, {25, 16}, 19, "May 2050", 36}),
    [](const auto& test) { return test.param.name; });

TEST(GridTest, LinesHeaderAndAttributes) {
  Vrn vrn;
  // The table has no events, so no events window covers the grid. 1 January 1990 is a Monday and
  // the month ends in the fifth week row, which leaves the Sunday cell at row 4 and the whole
  // sixth row blank for the checks below.
  vrn.Show(1990, 1, 17);
  const std::uint8_t grid = vrn.Attr(vrn.state.Colours.NonscheduledDay);
  struct Cell {
    int col, row;
    std::uint8_t ch;
  };
  // The positions follow the grid's spacing: vertical lines every 11 columns from 2 to 79,
  // horizontal lines every 3 rows from 3 to 21. They take in the corners, the edges, a crossing
  // and two empty cells.
  const std::vector<Cell> cells = {
      {2, 3, 0xDA},  {3, 3, 0xC4},  {13, 3, 0xC2},  {68, 3, 0xC2},  {78, 3, 0xC4}, {79, 3, 0xBF},
      {2, 4, 0xB3},  {3, 4, ' '},   {13, 4, 0xB3},  {79, 5, 0xB3},  {2, 6, 0xC3},  {24, 6, 0xC5},
      {79, 6, 0xB4}, {2, 21, 0xC0}, {57, 21, 0xC1}, {79, 21, 0xD9}, {2, 20, 0xB3}, {40, 20, ' '},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(vrn.pc.Char(c.col, c.row), c.ch) << c.col << "," << c.row;
    EXPECT_EQ(vrn.pc.Attr(c.col, c.row), grid) << c.col << "," << c.row;
  }
  EXPECT_EQ(vrn.pc.Text(5, 2, static_cast<int>(kWeekdayHeader.size())), kWeekdayHeader);
  EXPECT_EQ(vrn.pc.Attr(5, 2), vrn.Attr(15));
  // Row gives a string counted from 0, so index 5 is screen column 6. The date is the fixture's
  // today, the 8th, and not the selected 17th; the blanks after it belong to the comparison.
  EXPECT_EQ(vrn.pc.Row(1).substr(5, 23), " January 8, 1990       ");
  // The key bar box.
  EXPECT_EQ(vrn.pc.Char(3, 22), 0xC9);
  EXPECT_EQ(vrn.pc.Char(78, 23), 0xBA);
  EXPECT_EQ(vrn.pc.Char(78, 25), 0xBC);
}

TEST(GridTest, LaterMonthsCopyTheGridBackWithoutClearingTheScreen) {
  Vrn vrn;
  vrn.Show(1990, 1, 17);
  // This stray character is a probe. The first Show has already drawn in full, so the next one
  // leaves the character alone, while the full redraw at the end of the test wipes it.
  vrn.pc.machine().video().PutCell(2, 1, 'x', 0x4E);  // outside the grid's image ranges
  vrn.Show(1990, 12, 1);
  EXPECT_EQ(vrn.pc.Char(2, 1), 'x');
  EXPECT_EQ(vrn.pc.Char(2, 3), 0xDA);
  EXPECT_EQ(vrn.pc.Find(1, "December 1990"), 34);
  EXPECT_EQ(vrn.pc.Find(1, "January"), 7);  // only the date line still names January
  // A changed background draws everything again.
  vrn.state.Colours.PaintedBackground = kRepaintBackground;
  vrn.Show(1990, 12, 1);
  EXPECT_EQ(vrn.pc.Char(2, 1), ' ');
}

struct ShadeCase {
  std::string name;
  bool monochrome;
  // In colour a scheduled day has the same fill as an empty one and differs only by its attribute.
  // In monochrome the fill character differs too.
  std::uint8_t scheduled_fill;
};

class ShadeTest : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(ShadeTest, DayColoursAndFills) {
  const ShadeCase& c = GetParam();
  Vrn vrn(On(1990, 1, 8, c.monochrome));
  vrn.Add(EventOn(19900115, "Scheduled"));
  // One painting shows all the states side by side: the 2nd is plain, the 8th is today, the 15th
  // has an event and the 20th is selected.
  vrn.Show(1990, 1, 20);
  const ColourSet& colours = vrn.state.Colours;
  const EventSectionState& s = *vrn.section;
  // The fill is read in the cell's second row, since the first row holds the day number. The
  // attribute is read at the left edge of the first row, clear of the digits at offsets 4 and 5.
  auto fill = [&](int day) { return vrn.pc.Char(s.DayCells[day].Column, s.DayCells[day].Row + 1); };
  auto attr = [&](int day) { return vrn.pc.Attr(s.DayCells[day].Column, s.DayCells[day].Row); };
  auto digit_attr = [&](int day) {
    return vrn.pc.Attr(s.DayCells[day].Column + 4, s.DayCells[day].Row);
  };
  EXPECT_EQ(fill(2), 0xB0);
  EXPECT_EQ(attr(2), vrn.Attr(colours.NonscheduledDay));
  EXPECT_EQ(fill(15), c.scheduled_fill);
  EXPECT_EQ(attr(15), vrn.Attr(colours.ScheduledDay));
  EXPECT_EQ(fill(20), 0xDB);
  EXPECT_EQ(attr(20), vrn.Attr(colours.CurrentDay));
  EXPECT_EQ(digit_attr(20), vrn.Attr(colours.CurrentDay));
  // Today's number blinks, its fill does not.
  EXPECT_EQ(attr(8), vrn.Attr(colours.NonscheduledDay));
  EXPECT_EQ(digit_attr(8), vrn.Attr(colours.NonscheduledDay) | kBlink);
  // The number field is two columns wide and blinks as a whole, so for the 8th both the leading
  // blank at offset 4 and the digit at offset 5 carry the bit.
  EXPECT_EQ(vrn.pc.Attr(s.DayCells[8].Column + 5, s.DayCells[8].Row),
            vrn.Attr(colours.NonscheduledDay) | kBlink);
  EXPECT_EQ(vrn.pc.Text(s.DayCells[8].Column + 4, s.DayCells[8].Row, 2), " 8");

  // Today selected: a full block with blinking digits.
  vrn.Show(1990, 1, 8);
  EXPECT_EQ(fill(8), 0xDB);
  EXPECT_EQ(attr(8), vrn.Attr(colours.CurrentDay));
  EXPECT_EQ(digit_attr(8), vrn.Attr(colours.CurrentDay) | kBlink);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShadeTest,
                         ::testing::Values(ShadeCase{"Colour", false, 0xB0},
                                           ShadeCase{"Monochrome", true, 0xB2}),
                         [](const auto& test) { return test.param.name; });

TEST(ShadeTest, DaysWithOnlyRepetitionsAreScheduledOnlyWithTheRepetitionDisplay) {
  for (bool on : {false, true}) {
    Vrn vrn;
    // A weekly event from the 3rd falls on the 10th, 17th, 24th and 31st. The 17th has no event of
    // its own, and the 20th is selected instead so that the selection colour does not hide the
    // shade under test.
    vrn.Add(EventOn(19900103, "Choir").Repeats('W'));
    vrn.state.RepeatDisplay = on;
    vrn.Show(1990, 1, 20);
    const CellPos cell = vrn.section->DayCells[17];
    EXPECT_EQ(vrn.pc.Attr(cell.Column, cell.Row),
              vrn.Attr(on ? vrn.state.Colours.ScheduledDay : vrn.state.Colours.NonscheduledDay))
        << on;
  }
}

// Which keys are offered depends on where the selected day lies relative to today, to the events
// and to the month's week rows, so each case fixes all of these.
struct HintCase {
  std::string name;
  PackedDate today;
  std::vector<EventRecord> events;
  PackedDate selected;
  std::string hint;  // from column 5, up to column 77
};

class HintLineTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintLineTest, ShowsTheKeysThatWork) {
  const HintCase& c = GetParam();
  const DateParts today = SplitDate(c.today);
  Vrn vrn(On(today.Year, today.Month, today.Day));
  vrn.Add(c.events);
  const DateParts selected = SplitDate(c.selected);
  vrn.Show(selected.Year, selected.Month, selected.Day);
  std::string expected = c.hint;
  // Padding to 73 characters covers columns 5 to 77, so anything left behind after a shorter hint
  // fails the comparison as well.
  expected.resize(73, ' ');
  EXPECT_EQ(vrn.Bytes(5, 23, 73), expected);
  // The line never reaches the box's right side.
  EXPECT_EQ(vrn.pc.Char(78, 23), 0xBA);
}

// Numbering starts at 10 to keep two digits in each name, up to 90 events. The byte-wise sort of
// descriptions then keeps the order in which they were made.
std::vector<EventRecord> Many(PackedDate date, int n) {
  std::vector<EventRecord> events;
  for (int i = 0; i < n; ++i) events.push_back(EventOn(date, "Entry " + std::to_string(10 + i)));
  return events;
}

// With every item the line takes 72 characters with "F2" and would take 76 with "F2-Opt", more
// than the 73 available. Without the up arrow the long form still needs 74, but a past day, which
// also loses "Add ", comes to 70 and keeps it. In the literals, the space after each arrow code
// also ends the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Days, HintLineTest,
    ::testing::Values(
        HintCase{"EmptyTable",
                 19900108,
                 {},
                 19900117,
                 "Add an event or  \x18 \x19 \x1A \x1B PgUp PgDn Home F1-Help F2-Opt Esc-Exit"},
        HintCase{"EveryItemGivesTheShortF2",
                 19900108,
                 {EventOn(19900117, "Dentist"), EventOn(19900130, "Later")},
                 19900117,
                 "Add Delete Edit Copy Move \x18 \x19 \x1A \x1B PgUp PgDn Home End F1-Help F2 "
                 "Esc-Exit"},
        // Without the up arrow the items end at column 63: the short form still keeps the line
        // inside the box.
        HintCase{"FirstWeekRowWithEverythingElse",
                 19900101,
                 {EventOn(19900104, "Dentist"), EventOn(19900130, "Later")},
                 19900104,
                 "Add Delete Edit Copy Move \x19 \x1A \x1B PgUp PgDn Home End F1-Help F2 "
                 "Esc-Exit"},
        HintCase{"PastDayOffersNoAdd",
                 19900108,
                 {EventOn(19900103, "Past"), EventOn(19900130, "Later")},
                 19900103,
                 "Delete Edit Copy Move \x19 \x1A \x1B PgUp PgDn Home End F1-Help F2-Opt Esc-Exit"},
        HintCase{"TodaySelectedNoHome",
                 19900108,
                 {EventOn(19900108, "Last")},
                 19900108,
                 "Add Delete Edit Copy Move \x18 \x19 \x1A \x1B PgUp PgDn F1-Help F2-Opt "
                 "Esc-Exit"},
        HintCase{"FullDayOffersNoAdd", 19900108, Many(19900117, 16), 19900117,
                 "Delete Edit Copy Move \x18 \x19 \x1A \x1B PgUp PgDn Home F1-Help F2-Opt "
                 "Esc-Exit"},
        HintCase{"December2050NoPgUp",
                 20501210,
                 {},
                 20501210,
                 "Add an event or  \x18 \x19 \x1A \x1B PgDn F1-Help F2-Opt Esc-Exit"},
        HintCase{"January1989NoPgDn",
                 19900108,
                 {},
                 19890115,
                 "\x18 \x19 \x1A \x1B PgUp Home F1-Help F2-Opt Esc-Exit"},
        // The last day of December 1990 sits in the last week row, left of nothing below it.
        HintCase{"LastWeekRowNoDown",
                 19900108,
                 {},
                 19901231,
                 "Add an event or  \x18 \x1A \x1B PgUp PgDn Home F1-Help F2-Opt Esc-Exit"},
        // 3 December 1990 is in the second week row, left of the 1st (a Saturday).
        HintCase{"SecondRowLeftOfTheFirstNoUp",
                 19900108,
                 {},
                 19901203,
                 "Add an event or  \x19 \x1A \x1B PgUp PgDn Home F1-Help F2-Opt Esc-Exit"}),
    [](const auto& test) { return test.param.name; });

TEST(HintLineTest, KeyLettersInTheKeyColourTheRestInYellow) {
  for (bool mono : {false, true}) {
    Vrn vrn(On(1990, 1, 8, mono));
    vrn.Show(1990, 1, 17);
    const int key = mono ? 9 : 11;
    // The text before F1 is 40 characters long, which puts "F1-Help" at column 45. Home is part of
    // it because the selected 17th is not today.
    const int f1 =
        5 + static_cast<int>(
                std::string("Add an event or  \x18 \x19 \x1A \x1B PgUp PgDn Home ").size());
    EXPECT_EQ(vrn.Bytes(f1, 23, 7), "F1-Help");
    EXPECT_EQ(vrn.pc.Attr(f1, 23), vrn.Attr(key));
    EXPECT_EQ(vrn.pc.Attr(f1 + 1, 23), vrn.Attr(key));
    EXPECT_EQ(vrn.pc.Attr(f1 + 2, 23), vrn.Attr(14));
    EXPECT_EQ(vrn.pc.Attr(5, 23), vrn.Attr(key));  // "A" of "Add an event or  "
    EXPECT_EQ(vrn.pc.Attr(6, 23), vrn.Attr(14));
  }
}

struct KeyBarCase {
  std::string name;
  bool monochrome;
  std::string items;
};

class KeyBarTest : public ::testing::TestWithParam<KeyBarCase> {};

// The two screens differ in one item: "A-Col" is offered in colour only, and the items after it
// move up.
TEST_P(KeyBarTest, AltKeysOfTheCalendarInOrder) {
  const KeyBarCase& c = GetParam();
  Vrn vrn(On(1990, 1, 8, c.monochrome));
  vrn.Show(1990, 1, 8);
  EXPECT_EQ(vrn.Bytes(5, 24, static_cast<int>(c.items.size())), c.items);
  EXPECT_EQ(vrn.pc.Attr(5, 24), vrn.Attr(c.monochrome ? 9 : 11));  // "Alt"
  EXPECT_EQ(vrn.pc.Attr(8, 24), vrn.Attr(14));                     // ":"
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyBarTest,
    ::testing::Values(
        KeyBarCase{"Colour", false,
                   "Alt:  T-Txt D-Cat V-Old J-Jmp F-For B-Bac R-Rep U-Upd A-Col P-Prt E-Exit"},
        KeyBarCase{"Monochrome", true,
                   "Alt:  T-Txt D-Cat V-Old J-Jmp F-For B-Bac R-Rep U-Upd P-Prt E-Exit"}),
    [](const auto& test) { return test.param.name; });

struct WindowCase {
  // The days run through the six week rows in order: the 1st is a Saturday, the 2nd starts the
  // second row, and each later day is a Sunday one week on.
  int day;  // in December 1990: one day in each week row
  int top;
};

class EventsWindowPlaceTest : public ::testing::TestWithParam<WindowCase> {};

// The window opens in the half of the grid away from the selected day, so the cell stays visible.
// The first three week rows end above row 13; a window of seven lines opened at row 3 has its
// lower border at row 11, above the fourth.
TEST_P(EventsWindowPlaceTest, BelowTheMiddleForTheFirstThreeWeekRows) {
  const WindowCase& c = GetParam();
  Vrn vrn;
  vrn.Add(EventOn(JoinDate(1990, 12, static_cast<std::uint16_t>(c.day)), "Concert"));
  vrn.Show(1990, 12, c.day);
  const int top = c.top;
  // One event gives one line of text between the two borders.
  const int bottom = top + 2;
  EXPECT_EQ(vrn.pc.Char(12, top), 0xD5);
  EXPECT_EQ(vrn.pc.Char(69, top), 0xB8);
  EXPECT_EQ(vrn.pc.Char(12, bottom), 0xD4);
  // Column 16 holds the divider between the repetition letter at column 14 and the description
  // from column 18. It joins both borders.
  EXPECT_EQ(vrn.pc.Char(16, top), 0xD1);
  EXPECT_EQ(vrn.pc.Char(16, top + 1), 0xB3);
  EXPECT_EQ(vrn.pc.Char(16, bottom), 0xCF);
  EXPECT_EQ(vrn.pc.Text(18, top + 1, 7), "Concert");
  // The window has its own background colour, so the fixture's Attr, which uses the screen
  // background, does not fit here.
  EXPECT_EQ(vrn.pc.Attr(18, top + 1), vrn.state.Colours.WindowBackground * 16 + 15);
  EXPECT_EQ(vrn.pc.Attr(70, top + 1), 0x08);  // the shadow
  EXPECT_EQ(vrn.state.Windows.Depth, 1);
}

INSTANTIATE_TEST_SUITE_P(WeekRows, EventsWindowPlaceTest,
                         ::testing::Values(WindowCase{1, 13}, WindowCase{2, 13}, WindowCase{9, 13},
                                           WindowCase{16, 3}, WindowCase{23, 3}, WindowCase{30, 3}),
                         [](const auto& test) { return "Day" + std::to_string(test.param.day); });

TEST(EventsWindowTest, EntriesWithRepetitionLetterAndRepMark) {
  Vrn vrn;
  vrn.Add(EventOn(19900103, "Choir").Repeats('W'));
  vrn.Add(EventOn(19900110, "Short"));
  // Slots count from 1 and follow the order of Add until Show sorts the table, so slot 2 is still
  // the event just added.
  vrn.state.Events->Slot(2).Description.Assign("Short");  // stored unpadded
  vrn.state.RepeatDisplay = true;
  vrn.Show(1990, 1, 10);
  // The own event (no time, "Short" after "Choir  ...") comes second: descriptions sort
  // byte-wise.
  const int top = 13;
  EXPECT_EQ(vrn.pc.Char(14, top + 1), 'W');
  EXPECT_EQ(vrn.pc.Text(18, top + 1, 5), "Choir");
  // The mark takes columns 65 to 67, the last three of the description field.
  EXPECT_EQ(vrn.pc.Text(65, top + 1, 3), "REP");
  EXPECT_EQ(vrn.pc.Char(14, top + 2), ' ');
  // A shorter stored description is right-aligned in its 50 columns.
  EXPECT_EQ(vrn.pc.Text(63, top + 2, 5), "Short");
  // The field runs from column 18 to 67, so five characters land at 63 to 67 and the front of the
  // field must be blank.
  EXPECT_EQ(vrn.pc.Text(18, top + 2, 10), std::string(10, ' '));
  EXPECT_TRUE(vrn.section->DayHasOwnEvents);
  EXPECT_EQ(vrn.section->DayEntryCount, 2);
}

TEST(EventsWindowTest, TodaysFrameAndDividerBlinkTheTextDoesNot) {
  // Both days lie in the second week row, so the window opens at row 13 either way and only the
  // blinking can differ.
  for (int day : {8, 9}) {
    Vrn vrn;  // today 8 January 1990
    vrn.Add(EventOn(JoinDate(1990, 1, static_cast<std::uint16_t>(day)), "Meeting"));
    vrn.Show(1990, 1, day);
    const std::uint8_t text = vrn.state.Colours.WindowBackground * 16 + 15;
    const std::uint8_t frame = day == 8 ? (text | kBlink) : text;
    EXPECT_EQ(vrn.pc.Attr(12, 13), frame) << day;
    EXPECT_EQ(vrn.pc.Attr(40, 13), frame) << day;
    EXPECT_EQ(vrn.pc.Attr(16, 13), frame) << day;
    EXPECT_EQ(vrn.pc.Attr(16, 14), frame) << day;
    EXPECT_EQ(vrn.pc.Attr(16, 15), frame) << day;
    EXPECT_EQ(vrn.pc.Attr(18, 14), text) << day;
  }
}

TEST(EventsWindowTest, EightEntriesScrollWithTheMarks) {
  for (int day : {17, 8}) {
    Vrn vrn;
    // Eight entries are one more than the window's seven lines, which leaves exactly two scroll
    // positions.
    vrn.Add(Many(JoinDate(1990, 1, static_cast<std::uint16_t>(day)), 8));
    vrn.Show(1990, 1, day);
    EventSectionState& s = *vrn.section;
    const int top = 13;  // 17 and 8 January are in the second and third week rows
    // On today's window the blinking is swapped: the frame blinks and the scroll marks stand
    // still. On another day the marks blink and the frame is steady. The XOR flips the same bit in
    // both expected attributes.
    const std::uint8_t invert = day == 8 ? kBlink : 0;
    const std::uint8_t mark = (vrn.state.Colours.WindowBackground * 16 + 0x8F) ^ invert;
    const std::uint8_t line = (vrn.state.Colours.WindowBackground * 16 + 15) ^ invert;
    EXPECT_EQ(s.DayEntryCount, 8);
    EXPECT_EQ(vrn.pc.Char(12, top + 8), 0xD4);  // seven lines
    EXPECT_EQ(vrn.pc.Text(18, top + 7, 8), "Entry 16");
    EXPECT_EQ(vrn.pc.Text(38, top, 3), " + ");
    EXPECT_EQ(vrn.pc.Attr(39, top), mark);
    EXPECT_EQ(vrn.Bytes(41, top, 3), "\xCD\xCD\xCD");
    EXPECT_EQ(vrn.pc.Attr(41, top), line);

    ScrollEventsWindow(vrn.state, s, '+');
    EXPECT_EQ(s.WindowFirst, 2);
    EXPECT_EQ(vrn.pc.Text(18, top + 1, 8), "Entry 11");
    EXPECT_EQ(vrn.pc.Text(18, top + 7, 8), "Entry 17");
    EXPECT_EQ(vrn.Bytes(38, top, 3), "\xCD\xCD\xCD");
    EXPECT_EQ(vrn.pc.Text(41, top, 3), " - ");
    EXPECT_EQ(vrn.pc.Attr(42, top), mark);

    ScrollEventsWindow(vrn.state, s, '+');  // at the end: nothing moves
    EXPECT_EQ(s.WindowFirst, 2);
    // Scrolling back must restore the "+" mark as well as the first entry.
    ScrollEventsWindow(vrn.state, s, '-');
    EXPECT_EQ(s.WindowFirst, 1);
    EXPECT_EQ(vrn.pc.Text(38, top, 3), " + ");
    EXPECT_EQ(vrn.pc.Text(18, top + 1, 8), "Entry 10");
  }
}

// Two separate limits meet here: a day counts as full from 16 entries, while the list goes on up
// to 64. The cases lie on both sides of the first limit and just past the second.
struct FullDayCase {
  int events;
  int listed;
  bool full;
};

class FullDayTest : public ::testing::TestWithParam<FullDayCase> {};

TEST_P(FullDayTest, ListsAtMost64AndIsFullFrom16) {
  const FullDayCase& c = GetParam();
  Vrn vrn;
  vrn.Add(Many(19900117, c.events));
  vrn.Show(1990, 1, 17);
  // The entry count follows the capped list, so 65 events are reported as 64.
  EXPECT_EQ(vrn.section->DayEntryCount, c.listed);
  EXPECT_EQ(vrn.section->DayList.size(), static_cast<std::size_t>(c.listed));
  EXPECT_EQ(vrn.section->DayIsFull, c.full);
}

INSTANTIATE_TEST_SUITE_P(Counts, FullDayTest,
                         ::testing::Values(FullDayCase{15, 15, false}, FullDayCase{16, 16, true},
                                           FullDayCase{65, 64, true}),
                         [](const auto& test) {
                           return "Events" + std::to_string(test.param.events);
                         });

TEST(EventsWindowTest, RepeatedOccurrencesCountTowardsAFullDay) {
  Vrn vrn;
  vrn.Add(Many(19900103, 10));  // ten weekly events of the 3rd
  // This has to run before the second Add, while slots 1 to 10 hold just the events of the 3rd.
  // Made weekly, they recur on the 10th and join its six own events: 10 + 6 = 16.
  for (int i = 1; i <= 10; ++i) vrn.state.Events->Slot(i).Repetition = RepetitionCode::kWeekly;
  vrn.Add(Many(19900110, 6));
  vrn.state.RepeatDisplay = true;
  vrn.Show(1990, 1, 10);
  EXPECT_EQ(vrn.section->DayEntryCount, 16);
  EXPECT_TRUE(vrn.section->DayIsFull);
  EXPECT_TRUE(vrn.section->DayHasOwnEvents);
}

// MarkSelectedCell and UnmarkSelectedCell work as a pair. The first closes the events window,
// makes the cell's fill and number blink and shows the cursor; the second undoes all three and
// opens the window again. The 17th is not today, so its number is steady beforehand.
TEST(MarkTest, SelectedCellBlinksWhileAnOperationRuns) {
  Vrn vrn;
  vrn.Add(EventOn(19900117, "Dentist"));
  vrn.Show(1990, 1, 17);
  const CellPos cell = vrn.section->DayCells[17];
  const std::uint8_t current = vrn.Attr(vrn.state.Colours.CurrentDay);
  MarkSelectedCell(vrn.state, *vrn.section);
  EXPECT_EQ(vrn.state.Windows.Depth, 0);
  EXPECT_EQ(vrn.pc.Attr(cell.Column, cell.Row + 1), current | kBlink);
  EXPECT_EQ(vrn.pc.Attr(cell.Column + 4, cell.Row), current | kBlink);
  EXPECT_TRUE(vrn.pc.machine().CursorVisible());
  UnmarkSelectedCell(vrn.state, *vrn.section);
  EXPECT_EQ(vrn.pc.Attr(cell.Column, cell.Row + 1), current);
  EXPECT_EQ(vrn.state.Windows.Depth, 1);  // the events window again
  EXPECT_FALSE(vrn.pc.machine().CursorVisible());
}

}  // namespace
}  // namespace vrn::calendar_test
