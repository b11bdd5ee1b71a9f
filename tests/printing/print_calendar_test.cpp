// The printout of the month calendar: the screen rows sent to the printer in both character sets,
// the month's events below them, a printer that is off, and the calendar afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_section.h"
#include "print_fixture.h"

namespace vrn::printtest {
namespace {

// Tuesday 10 February 1998 (the 1st a Sunday, 28 days): the dentist today, choir practice every
// Tuesday from the 3rd, shown with the repetition display on.
class PrintCalendarTest : public PrintTest {
 protected:
  // The PC's clock is set to the day that ShowFebruary later selects, so the selected cell is also
  // today's, the 10th.
  PrintCalendarTest() : PrintTest(On(1998, 2, 10)) {}
  // Events and the repetition flag go in before ShowMonth, because building the month turns them
  // into the marked days and the items that PrintShownMonth hands over. The dentist is passed
  // first, yet EventList expects the choir practice ahead of it on the 10th.
  void ShowFebruary(bool with_events = true) {
    if (with_events) {
      SetEvents({EventOn(19980210, "Dentist"), EventOn(19980203, "Choir practice").Repeats('W')});
    }
    state.RepeatDisplay = true;
    ShowMonth(1998, 2, 10);
  }
};

// Rows 1 and 2 as the calendar shows them, from column 2.
std::string TitleRows() {
  // Both rows must come to 79 characters, the width from column 2 to column 80: here 4 + 18 + 10 +
  // 13 + 34, and in the next row 3 + 73 + 3. A changed title needs its blanks adjusted to keep
  // that sum.
  const std::string row1 = std::string(4, ' ') + " February 10, 1998" + std::string(10, ' ') +
                           "February 1998" + std::string(34, ' ');
  const std::string row2 = std::string(3, ' ') +
                           "Sunday     Monday    Tuesday    Wednesday  Thursday    Friday    "
                           "Saturday" +
                           std::string(3, ' ');
  return row1 + "\r\n" + row2 + "\r\n";
}

// Seven cells of 10 plus 8 borders make 78 columns, and the blank at the end is column 80. Solid
// blocks mark the days with an event, here the four Tuesdays. The 28 days starting on a Sunday
// fill exactly four weeks, so the last two of the six weeks are blank.
const std::vector<std::string> kIbmGrid = {
    "┌──────────┬──────────┬──────────┬──────────┬──────────┬──────────┬──────────┐ ",
    "│░░░░ 1░░░░│░░░░ 2░░░░│████ 3████│░░░░ 4░░░░│░░░░ 5░░░░│░░░░ 6░░░░│░░░░ 7░░░░│ ",
    "│░░░░░░░░░░│░░░░░░░░░░│██████████│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│ ",
    "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤ ",
    "│░░░░ 8░░░░│░░░░ 9░░░░│████10████│░░░░11░░░░│░░░░12░░░░│░░░░13░░░░│░░░░14░░░░│ ",
    "│░░░░░░░░░░│░░░░░░░░░░│██████████│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│ ",
    "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤ ",
    "│░░░░15░░░░│░░░░16░░░░│████17████│░░░░18░░░░│░░░░19░░░░│░░░░20░░░░│░░░░21░░░░│ ",
    "│░░░░░░░░░░│░░░░░░░░░░│██████████│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│ ",
    "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤ ",
    "│░░░░22░░░░│░░░░23░░░░│████24████│░░░░25░░░░│░░░░26░░░░│░░░░27░░░░│░░░░28░░░░│ ",
    "│░░░░░░░░░░│░░░░░░░░░░│██████████│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│░░░░░░░░░░│ ",
    "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤ ",
    "│          │          │          │          │          │          │          │ ",
    "│          │          │          │          │          │          │          │ ",
    "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤ ",
    "│          │          │          │          │          │          │          │ ",
    "│          │          │          │          │          │          │          │ ",
    "└──────────┴──────────┴──────────┴──────────┴──────────┴──────────┴──────────┘ ",
};

// The same rows after the translation to plain characters: light shade becomes a dot, solid block
// a '#', crossings a '+' and the side borders a '|'. The top and bottom rows become dashes
// throughout, corners and junctions included, so they differ from the separators between the
// weeks.
const std::vector<std::string> kAsciiGrid = {
    "------------------------------------------------------------------------------ ",
    "|.... 1....|.... 2....|#### 3####|.... 4....|.... 5....|.... 6....|.... 7....| ",
    "|..........|..........|##########|..........|..........|..........|..........| ",
    "|----------+----------+----------+----------+----------+----------+----------| ",
    "|.... 8....|.... 9....|####10####|....11....|....12....|....13....|....14....| ",
    "|..........|..........|##########|..........|..........|..........|..........| ",
    "|----------+----------+----------+----------+----------+----------+----------| ",
    "|....15....|....16....|####17####|....18....|....19....|....20....|....21....| ",
    "|..........|..........|##########|..........|..........|..........|..........| ",
    "|----------+----------+----------+----------+----------+----------+----------| ",
    "|....22....|....23....|####24####|....25....|....26....|....27....|....28....| ",
    "|..........|..........|##########|..........|..........|..........|..........| ",
    "|----------+----------+----------+----------+----------+----------+----------| ",
    "|          |          |          |          |          |          |          | ",
    "|          |          |          |          |          |          |          | ",
    "|----------+----------+----------+----------+----------+----------+----------| ",
    "|          |          |          |          |          |          |          | ",
    "|          |          |          |          |          |          |          | ",
    "------------------------------------------------------------------------------ ",
};

// The month's display items: the weekly occurrences print once a week.
std::string EventList(std::string_view rule_character) {
  // An empty line parts the list from the grid, and a form feed with a line end closes the
  // printout. The weekly event has one line for each of its four Tuesdays, merged with the dentist
  // by date, which gives five lines.
  return "\r\n" + Header(rule_character) + Line(" 2- 3-1998 Tuesday   W  ", "Choir practice") +
         Line(" 2-10-1998 Tuesday   W  ", "Choir practice") +
         Line(" 2-10-1998 Tuesday      ", "Dentist") +
         Line(" 2-17-1998 Tuesday   W  ", "Choir practice") +
         Line(" 2-24-1998 Tuesday   W  ", "Choir practice") + "\f\r\n";
}

// One answer to the character set question and what follows from it. The rule is a string and not
// a char because the box-drawing dash takes several bytes in UTF-8.
struct CharacterSetCase {
  const char* name;
  const char* answer;
  const std::vector<std::string>* grid;
  const char* rule;
  bool repaint;  // the calendar is to be drawn again in full
};
class CharacterSetTest : public PrintCalendarTest,
                         public ::testing::WithParamInterface<CharacterSetCase> {};

TEST_P(CharacterSetTest, PrintsTheScreenRowsAndTheMonthsEvents) {
  const CharacterSetCase& c = GetParam();
  ShowFebruary();
  // The answer has to be queued before the printout starts, since the call reads it from the
  // script. The empty script afterwards shows that the key was taken.
  pc.Type(c.answer);
  PrintShownMonth();
  EXPECT_TRUE(pc.io().ScriptEmpty());
  // The order on paper is the printer check's empty line, the two title rows, the 19 grid rows and
  // the events. Printed converts the captured bytes to UTF-8, so the box characters can be
  // compared with the literals above.
  std::string expected = std::string(kCheckLine) + TitleRows();
  for (const std::string& row : *c.grid) expected += row + "\r\n";
  expected += EventList(c.rule);
  EXPECT_EQ(Printed(), expected);
  // ShowMonth sets this same marker before it paints. Finding it again after answer N means that
  // the next painting starts from the grid, while after Y the grid on the screen is still good.
  EXPECT_EQ(state.Colours.PaintedBackground == kRepaintBackground, c.repaint);
  EXPECT_EQ(state.Windows.Depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CharacterSetTest,
    ::testing::Values(CharacterSetCase{"IbmCharacterSet", "y", &kIbmGrid, "─", false},
                      CharacterSetCase{"IbmCharacterSetUpperCase", "Y", &kIbmGrid, "─", false},
                      CharacterSetCase{"PlainAscii", "n", &kAsciiGrid, "-", true},
                      CharacterSetCase{"PlainAsciiUpperCase", "N", &kAsciiGrid, "-", true}),
    [](const ::testing::TestParamInfo<CharacterSetCase>& test) {
      return std::string(test.param.name);
    });

TEST_F(PrintCalendarTest, MonthWithoutEvents) {
  ShowFebruary(false);
  pc.Type("n");
  PrintShownMonth();
  const std::string printed = Printed();
  // The blank last week and the bottom border come directly before the message, so neither the
  // list's heading nor its rule is printed when the month has no items.
  EXPECT_TRUE(printed.ends_with(
      "|          |          |          |          |          |          |          | \r\n" +
      Repeat("-", 78) + " \r\n\r\n There Are No Events For This Month\r\n\f\r\n"))
      << printed;
  // The 3rd has dots here where kAsciiGrid has '#', and no '#' may remain anywhere: the marks come
  // from the events and not from the weekday or the selected day.
  EXPECT_NE(printed.find("|.... 1....|.... 2....|.... 3....|"), std::string::npos);
  EXPECT_EQ(printed.find('#'), std::string::npos);
}

TEST_F(PrintCalendarTest, QuestionWindow) {
  ShowFebruary();
  // Look comes before the answer so that the copy of the screen is taken while the question is
  // still open.
  pc.Type(std::string(Look) + "n");
  PrintShownMonth();
  ASSERT_FALSE(shots.empty());
  const liststest::Shot& s = shots.front();
  EXPECT_EQ(s.Text(16, 5, 49), "╒" + Repeat("═", 16) + " Print Calendar " + Repeat("═", 15) + "╕");
  EXPECT_EQ(s.Text(17, 6, 40), "   Are you using a printer that supports");
  EXPECT_EQ(s.Text(17, 7, 42), "   the IBM character set (Y/N, Esc-Exits) ");
  // The text starts in column 17, so Y, N and the first and last letters of "Esc" fall on columns
  // 43, 45, 48 and 50, in colour 11. The slash, the comma and the hyphen between them stay in
  // colour 15. The mask keeps the foreground and drops the background.
  for (int col : {43, 45, 48, 50}) EXPECT_EQ(s.Attr(col, 7) & 0x0F, 11) << col;
  for (int col : {44, 46, 51}) EXPECT_EQ(s.Attr(col, 7) & 0x0F, 15) << col;
}

// Esc, or a printer that is off and not retried, print nothing and leave the calendar as it was
// (below the question's window) and the grid in use.
struct NothingCase {
  const char* name;
  bool ready;
  const char* keys;
};
class NothingPrintedTest : public PrintCalendarTest,
                           public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingPrintedTest, CalendarStaysAsItWas) {
  const NothingCase& c = GetParam();
  ShowFebruary();
  // Readiness is set before the keys run, because the printer is checked only once the question
  // has been answered.
  pc.printer().ready = c.ready;
  CloseAllWindows(state.ui, false);  // the events window; the printout closes it first
  const testkit::ScreenShot before = pc.Shot();
  pc.Type(c.keys);
  PrintShownMonth();
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(Printed(), "");
  // Equal colours mean that no full redraw is pending. This holds after answer N too, when the
  // printout is given up before anything reaches the printer.
  EXPECT_EQ(state.Colours.PaintedBackground, state.Colours.Background);
  const testkit::ScreenShot after = pc.Shot();
  for (int row = 11; row <= 25; ++row) EXPECT_EQ(after.Row(row), before.Row(row)) << row;
}

INSTANTIATE_TEST_SUITE_P(Answers, NothingPrintedTest,
                         ::testing::Values(NothingCase{"Esc", true, "<Esc>"},
                                           NothingCase{"IbmAborted", false, "ya"},
                                           NothingCase{"AsciiAborted", false, "nr<Esc>"}),
                         [](const ::testing::TestParamInfo<NothingCase>& test) {
                           return std::string(test.param.name);
                         });

// In the running section the calendar comes back after the printout: repainted on the grid it
// kept after answer Y, drawn again in full after answer N.
class SectionPrintTest : public PrintTest, public ::testing::WithParamInterface<CharacterSetCase> {
 protected:
  // WithoutClock is static because it supplies the argument of the base constructor, which runs
  // before this object's own members exist.
  SectionPrintTest() : PrintTest(WithoutClock()) {
    SetEvents({EventOn(19900110, "Sooner"), EventOn(19900108, "Today")});
  }
  // DOS 2.10 runs the section without the clock, so that the fixture's copies of the screen
  // hold no clock.
  static testkit::PcOptions WithoutClock() {
    testkit::PcOptions options = On(1990, 1, 8);
    options.dos_major = 2;
    options.dos_minor = 10;
    return options;
  }
};

TEST_P(SectionPrintTest, CalendarComesBack) {
  const CharacterSetCase& c = GetParam();
  pc.Type(std::string(Look) + "<F2>p" + c.answer + Look + "<Esc>y");
  StartEventSection(state, section);
  RunMonthLoop(state, section, MonthRequest::kToday);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  ASSERT_GE(shots.size(), 2u);
  EXPECT_EQ(shots.back().Screen(), shots.front().Screen());
  EXPECT_EQ(shots.back().bytes, shots.front().bytes);
  EXPECT_NE(Printed().find(c.grid->front()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SectionPrintTest,
    ::testing::Values(CharacterSetCase{"IbmCharacterSet", "y", &kIbmGrid, "─", false},
                      CharacterSetCase{"PlainAscii", "n", &kAsciiGrid, "-", true}),
    [](const ::testing::TestParamInfo<CharacterSetCase>& test) {
      return std::string(test.param.name);
    });

// The clock in row 1 is printed as the screen shows it, at the first printout of a run and at
// every one after it, in either character set (the redrawn calendar puts back part of the field
// until the next tick).
TEST_F(PrintTest, EveryPrintoutCopiesTheClock) {
  SetEvents({EventOn(19900110, "Sooner")});
  auto print = [](const char* answer) { return std::string("<F2>p") + Look + answer + Look; };
  pc.Type(std::string(Look) + print("n") + print("y") + print("n") + "<Esc>y");
  StartEventSection(state, section);
  RunMonthLoop(state, section, MonthRequest::kToday);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  const std::string printed = Printed();
  int printouts = 0;
  for (std::size_t at = 0; at < printed.size(); ++printouts) {
    // The empty line of the printer check, then row 1 from column 2: the clock at 66 to 73.
    ASSERT_EQ(printed.compare(at, kCheckLine.size(), kCheckLine), 0) << printed.substr(at);
    const std::string row1 = printed.substr(at + kCheckLine.size(), 79);
    EXPECT_EQ(row1.substr(64, 8), " 9:30 am") << "printout " << printouts + 1 << ": " << row1;
    const std::size_t end = printed.find("\f\r\n", at);
    ASSERT_NE(end, std::string::npos);
    at = end + 3;
  }
  EXPECT_EQ(printouts, 3);
}

}  // namespace
}  // namespace vrn::printtest
