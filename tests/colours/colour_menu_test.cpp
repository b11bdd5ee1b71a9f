// The colour menu: its pop-up in the colours it names, the choice letters, the two arrow pickers,
// the rule that the six colours all differ, and VRN_COL.DAT, which is rewritten exactly when a
// colour changed.

#include "colours/colour_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/store.h"
#include "events/event_section.h"
#include "events/options_menu.h"
#include "platform/dos.h"
#include "program/event_file.h"
#include "tests/events/lists_fixture.h"

namespace vrn {
namespace {

using liststest::ListsTest;
using liststest::Shot;
using Bytes8 = std::array<std::uint8_t, 8>;

constexpr std::string_view kRefusal = "You cannot set any of the colors the same!";

std::string FileOf(const Bytes8& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A colour file whose painted-background byte (never trusted on load) tells a rewrite apart.
const Bytes8 kStoredColours = {7, 15, 13, 1, 4, 0x11, 5, 1};

// DOS 2.10 runs the Event section without the clock, so that the fixture's tick handler keeps
// the copies of the screen.
testkit::PcOptions WithoutClock() {
  testkit::PcOptions options = liststest::On(1990, 1, 8);
  options.dos_major = 2;
  options.dos_minor = 10;
  return options;
}

class ColourMenuTest : public ListsTest {
 protected:
  ColourMenuTest() : ListsTest(WithoutClock()) {}
  void Run(std::string_view keys) {
    pc.Type(keys);
    ColourMenu(state, section.Selected);
  }
  std::uint8_t Attr(int background, int foreground) const {
    return static_cast<std::uint8_t>(background * 16 + foreground);
  }
  // The column of the only arrow in row 2 (0 when there is none or more than one).
  static int ArrowColumn(const Shot& s) {
    int found = 0;
    for (int c = 1; c <= 80; ++c) {
      if (s.Char(c, 2) == ' ') continue;
      if (s.Char(c, 2) != 0x19 || found != 0) return 0;
      found = c;
    }
    return found;
  }
  static std::string Downwards(const Shot& s, int column, int from_row, int length) {
    std::string out;
    for (int r = from_row; r < from_row + length; ++r)
      out.push_back(static_cast<char>(s.Char(column, r)));
    return out;
  }
};

// The pop-up in its own background, each line in the colour it names; a day colour that equals
// the background would vanish and is drawn blinking bright white instead.
struct MenuCase {
  const char* name;
  std::uint8_t nonscheduled, scheduled, current, background;
  int menu_background;
  std::array<std::uint8_t, 6> line_attrs;
};
class MenuScreenTest : public ColourMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuScreenTest, LinesInTheColoursTheyName) {
  const MenuCase& c = GetParam();
  state.Colours.NonscheduledDay = c.nonscheduled;
  state.Colours.ScheduledDay = c.scheduled;
  state.Colours.CurrentDay = c.current;
  state.Colours.Background = c.background;
  state.Colours.PaintedBackground = c.background;
  Run(std::string(Look) + "<Esc>");
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  const int bg = c.menu_background;
  EXPECT_EQ(ColourMenuBackground(state.Colours), bg);
  EXPECT_EQ(s.Char(24, 8), 0xD5);
  EXPECT_EQ(s.Char(57, 17), 0xBE);
  EXPECT_EQ(s.Attr(24, 8), Attr(bg, 15));
  EXPECT_EQ(s.Text(35, 8, 12), " Color Menu ");
  const std::array<const char*, 6> lines = {
      "  N  - Nonscheduled day color   ", "  S  - Scheduled day color      ",
      "  C  - Current day color        ", "  B  - Background color         ",
      "  W  - Window background color  ", "  H  - Help background color    "};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.Text(25, 9 + i, 32), lines[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(s.Attr(25, 9 + i), c.line_attrs[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(s.Attr(56, 9 + i), c.line_attrs[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(s.Text(25, 15, 11), " Esc - Quit");
  EXPECT_EQ(s.Attr(26, 15), Attr(bg, 11));
  EXPECT_EQ(s.Attr(28, 15), Attr(bg, 11));
  EXPECT_EQ(s.Attr(29, 15), Attr(bg, 15));
  EXPECT_EQ(s.Text(25, 16, 15), " Enter choice _");
  EXPECT_EQ(s.Attr(38, 16), Attr(bg, 15));
  EXPECT_EQ(s.Attr(39, 16), Attr(bg, 15) | 0x80);
  EXPECT_EQ(s.Attr(40, 16), Attr(bg, 15));  // the choice field, not blinking
}

INSTANTIATE_TEST_SUITE_P(
    Colours, MenuScreenTest,
    ::testing::Values(
        MenuCase{"Defaults", 7, 13, 15, 1, 2, {0x17, 0x1D, 0x1F, 0x1F, 0x4F, 0x5F}},
        MenuCase{"LightGreyBackground", 3, 13, 15, 7, 1, {0x73, 0x7D, 0x7F, 0x7F, 0x4F, 0x5F}},
        MenuCase{
            "DayColourOnItsOwnBackground", 1, 13, 15, 1, 2, {0x9F, 0x1D, 0x1F, 0x1F, 0x4F, 0x5F}},
        MenuCase{"BlackBackground", 7, 0, 15, 0, 1, {0x07, 0x8F, 0x0F, 0x0F, 0x4F, 0x5F}}),
    [](const ::testing::TestParamInfo<MenuCase>& test) { return std::string(test.param.name); });

// Ways through the menu that change no colour: the file keeps its bytes. Every choice but Esc
// still makes the next screen repaint.
struct UnchangedCase {
  const char* name;
  const char* keys;
  bool repaint;
  bool refused;  // the same-colour message was shown
  int beeps;
};
class UnchangedTest : public ColourMenuTest, public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(UnchangedTest, FileAndColoursStay) {
  const UnchangedCase& c = GetParam();
  pc.WriteFile("VRN_COL.DAT", FileOf(kStoredColours));
  const ColourSet before = state.Colours;
  Run(c.keys);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(pc.ReadFile("VRN_COL.DAT"), FileOf(kStoredColours));
  ColourSet after = state.Colours;
  EXPECT_EQ(after.PaintedBackground, c.repaint ? kRepaintBackground : before.Background);
  after.PaintedBackground = before.PaintedBackground;
  EXPECT_EQ(after, before);
  bool refused = false;
  for (const Shot& s : shots) refused = refused || s.Shows(kRefusal);
  EXPECT_EQ(refused, c.refused);
  EXPECT_EQ(Beeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, UnchangedTest,
    ::testing::Values(
        UnchangedCase{"EscAtTheMenu", "<Esc>", false, false, 0},
        UnchangedCase{"FunctionKeyAndOtherLettersBeep", "<F5>xa<Enter><Esc>", false, false, 3},
        UnchangedCase{"EscInThePicker", "w<Esc>", true, false, 0},
        UnchangedCase{"ReturnOnTheCurrentBackground", "b<Enter>", true, false, 0},
        UnchangedCase{"ReturnAfterGoingRoundToTheCurrentValue",
                      "S<Right><Right><Right><Left><Left><Left><Enter>", true, false, 0},
        // Light grey is the nonscheduled day colour.
        UnchangedCase{"WindowBackgroundSameAsADayColour", "w<Right><Right><Right><Enter><Tick:1>x",
                      true, true, 0},
        // Red is the window background: text colours and backgrounds are compared alike.
        UnchangedCase{"DayColourSameAsTheWindowBackground", "n<Left><Left><Left><Enter><Tick:1>x",
                      true, true, 0},
        UnchangedCase{"BackgroundSameAsTheHelpBackground",
                      "b<Right><Right><Right><Right><Enter><Tick:1>x", true, true, 0},
        UnchangedCase{"OtherKeysInThePickerBeep", "c<Up>q<Home><Esc>", true, false, 3}),
    [](const ::testing::TestParamInfo<UnchangedCase>& test) {
      return std::string(test.param.name);
    });

// A change writes the whole set at once, the painted-background marker and the adapter flag
// included; each letter reaches its own colour.
struct ChangeCase {
  const char* name;
  const char* keys;
  Bytes8 file;
};
class ChangeTest : public ColourMenuTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, WritesTheEightBytes) {
  const ChangeCase& c = GetParam();
  pc.WriteFile("VRN_COL.DAT", FileOf(kStoredColours));
  Run(c.keys);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(pc.ReadFile("VRN_COL.DAT"), FileOf(c.file));
  EXPECT_EQ(state.Colours.Encode(), c.file);
  EXPECT_EQ(Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, ChangeTest,
    ::testing::Values(
        ChangeCase{"WindowBackground", "w<Left><Enter>", {7, 15, 13, 1, 3, 99, 5, 1}},
        ChangeCase{
            "CurrentDayFromWhiteRoundToBlack", "c<Right><Enter>", {7, 0, 13, 1, 4, 99, 5, 1}},
        ChangeCase{"BackgroundUpperCaseLetter", "B<Right><Enter>", {7, 15, 13, 2, 4, 99, 5, 1}},
        ChangeCase{
            "HelpBackgroundPastTwoInUse", "h<Left><Left><Enter>", {7, 15, 13, 1, 4, 99, 3, 1}},
        ChangeCase{"ScheduledDay", "s<Left><Enter>", {7, 15, 12, 1, 4, 99, 5, 1}},
        ChangeCase{"NonscheduledDay", "n<Right><Right><Enter>", {9, 15, 13, 1, 4, 99, 5, 1}}),
    [](const ::testing::TestParamInfo<ChangeCase>& test) { return std::string(test.param.name); });

// A colour file that cannot be written is passed over without a word; the new colour holds.
TEST_F(ColourMenuTest, UnwritableFileIsIgnoredSilently) {
  pc.WriteFile("VRN_COL.DAT", FileOf(kStoredColours));
  ASSERT_EQ(pc.dos().SetAttr("VRN_COL.DAT", platform::attr::kReadOnly), 0);
  Run(std::string("w<Left><Enter>") + Look + "<Esc>");
  // Nothing waits for a key after the picker: the look and the Esc are left over.
  EXPECT_FALSE(pc.io().ScriptEmpty());
  EXPECT_EQ(state.Colours.WindowBackground, 3);
  EXPECT_EQ(pc.ReadFile("VRN_COL.DAT"), FileOf(kStoredColours));
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(Beeps(), 0);
}

// The arrow starts over the current colour, blinking; it moves by a bar and goes round at the
// ends, and blinks again whenever it is back over the current colour.
struct ArrowCase {
  const char* name;
  char letter;
  std::uint8_t ColourSet::*field;
  std::uint8_t value;
  const char* moves;
  int start, end;
};
class ArrowTest : public ColourMenuTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, MovesAndWraps) {
  const ArrowCase& c = GetParam();
  state.Colours.NonscheduledDay = 3;  // light grey free for the backgrounds
  state.Colours.*c.field = c.value;
  Run(std::string(1, c.letter) + Look + c.moves + Look + "<Esc>");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(ArrowColumn(shots[0]), c.start);
  EXPECT_EQ(shots[0].Attr(c.start, 2), Attr(1, 15) | 0x80);
  EXPECT_EQ(ArrowColumn(shots[1]), c.end);
  EXPECT_EQ(shots[1].Attr(c.end, 2), c.end == c.start ? Attr(1, 15) | 0x80 : Attr(1, 15));
  EXPECT_EQ(Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, ArrowTest,
    ::testing::Values(
        ArrowCase{"ForegroundRightFromWhite", 'c', &ColourSet::CurrentDay, 15, "<Right>", 78, 3},
        ArrowCase{"ForegroundLeftFromBlack", 'c', &ColourSet::CurrentDay, 0, "<Left>", 3, 78},
        ArrowCase{"ForegroundTwoSteps", 's', &ColourSet::ScheduledDay, 13, "<Left><Left>", 68, 58},
        ArrowCase{"ForegroundBackOverTheCurrent", 'n', &ColourSet::NonscheduledDay, 3,
                  "<Right><Left>", 18, 18},
        ArrowCase{"BackgroundLeftFromBlack", 'h', &ColourSet::HelpBackground, 0, "<Left>", 5, 75},
        ArrowCase{"BackgroundRightFromLightGrey", 'h', &ColourSet::HelpBackground, 7, "<Right>", 75,
                  5},
        ArrowCase{"BackgroundOneStep", 'w', &ColourSet::WindowBackground, 4, "<Right>", 45, 55}),
    [](const ::testing::TestParamInfo<ArrowCase>& test) { return std::string(test.param.name); });

// The foreground picker: the month the Event section shows, sixteen bars of five blocks, the
// names downwards under their bars, and the prompt pop-up with its key hints.
TEST_F(ColourMenuTest, ForegroundPickerScreen) {
  section.Selected.Month = 9;
  section.Selected.Year = 2050;
  Run(std::string("c") + Look + "<Esc>");
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Find(1, "September 2050"), 33);
  EXPECT_EQ(s.Attr(33, 1), Attr(1, 15));
  for (int row : {3, 4}) {
    for (int i = 0; i < 16; ++i) {
      for (int col = 5 * i + 1; col <= 5 * i + 5; ++col) {
        EXPECT_EQ(s.Char(col, row), 0xDB) << col;
        EXPECT_EQ(s.Attr(col, row), Attr(1, i)) << col;
      }
    }
  }
  EXPECT_EQ(Downwards(s, 3, 5, 6), "Black ");
  EXPECT_EQ(Downwards(s, 38, 5, 11), "Light Gray ");
  EXPECT_EQ(Downwards(s, 68, 5, 13), "Light Magenta");
  EXPECT_EQ(Downwards(s, 78, 5, 6), "White ");
  EXPECT_EQ(s.Attr(68, 17), Attr(1, 15));
  EXPECT_EQ(s.Char(7, 18), 0xD5);
  EXPECT_EQ(s.Attr(7, 18), Attr(4, 15));
  EXPECT_EQ(s.Find(18, " Current Day Color "), 32);
  EXPECT_EQ(s.Text(8, 19, 66), std::string(66, ' '));
  EXPECT_EQ(s.Text(8, 20, 66),
            " Press ENTER when arrow is over the desired color (→ ← Esc-Exits) ");
  EXPECT_EQ(s.Attr(14, 20), Attr(4, 15));
  for (int col = 15; col <= 19; ++col) EXPECT_EQ(s.Attr(col, 20), Attr(4, 11)) << col;
  EXPECT_EQ(s.Attr(20, 20), Attr(4, 15));
  for (int col = 59; col <= 65; ++col) EXPECT_EQ(s.Attr(col, 20), Attr(4, 11)) << col;
  EXPECT_EQ(s.Attr(66, 20), Attr(4, 15));
}

// The background picker: eight bars of ten blanks in their own backgrounds, names under them.
TEST_F(ColourMenuTest, BackgroundPickerScreen) {
  Run(std::string("w") + Look + "<Esc>");
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Find(1, "January 1990"), 34);
  for (int row : {3, 4}) {
    for (int i = 0; i < 8; ++i) {
      for (int col = 10 * i + 1; col <= 10 * i + 10; ++col) {
        EXPECT_EQ(s.Char(col, row), ' ') << col;
        EXPECT_EQ((s.Attr(col, row) >> 4) & 7, i) << col;
      }
    }
  }
  EXPECT_EQ(Downwards(s, 5, 5, 6), "Black ");
  EXPECT_EQ(Downwards(s, 45, 5, 4), "Red ");
  EXPECT_EQ(Downwards(s, 75, 5, 11), "Light Gray ");
  EXPECT_EQ(s.Attr(75, 5), Attr(1, 15));
  EXPECT_EQ(s.Char(3, 5), ' ');  // not in the columns of the text colours
  EXPECT_EQ(s.Find(18, " Window Background Color "), 29);
}

// F1 shows the arrow's help over the picker; the arrow goes on in its own row afterwards.
TEST_F(ColourMenuTest, HelpInThePicker) {
  Run(std::string("c<F1>") + Look + "x<Right>" + Look + "<Enter>");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(shots[0].Shows(" Help "));
  EXPECT_EQ(ArrowColumn(shots[1]), 3);
  EXPECT_FALSE(shots[1].Shows(" Help "));
  EXPECT_EQ(Downwards(shots[1], 38, 5, 10), "Light Gray");
  EXPECT_EQ(state.Colours.CurrentDay, 0);
  EXPECT_EQ(Beeps(), 0);
}

// From the calendar, by its Alt-key or the menu letter: the month comes back drawn in full in the
// new background, and the next pop-up is in the new colours.
struct CalendarCase {
  const char* name;
  const char* command;
};
class FromTheCalendarTest : public ColourMenuTest,
                            public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(FromTheCalendarTest, MonthInTheNewBackground) {
  SetEvents({testkit::EventOn(19900110, "Dentist")});
  pc.Type(std::string(GetParam().command) + "b<Right><Enter>" + Look + "<F2>" + Look +
          "<Esc><Esc>y");
  StartEventSection(state, section);
  RunMonthLoop(state, section, MonthRequest::kToday);
  ASSERT_EQ(shots.size(), 2u);
  const Shot& month = shots[0];
  EXPECT_EQ(month.Find(2, "Sunday     Monday"), 5);
  EXPECT_EQ(month.Attr(5, 2), Attr(2, 15));
  EXPECT_EQ(month.Find(1, "January 1990"), 34);
  EXPECT_EQ(month.Attr(34, 1), Attr(2, 15));
  EXPECT_EQ(month.Attr(2, 4), Attr(2, 7));  // the grid line
  EXPECT_FALSE(month.Shows("Background Color"));
  EXPECT_FALSE(month.Shows(" Color Menu "));
  const Shot& menu = shots[1];
  EXPECT_TRUE(menu.Shows(" Special Options Menu "));
  EXPECT_EQ(menu.Attr(21, 5), Attr(4, 15));
  EXPECT_EQ(menu.Attr(22, 6), Attr(2, 3));  // the highlighted line on the background
  EXPECT_EQ(pc.ReadFile("VRN_COL.DAT"), FileOf({7, 15, 13, 2, 4, 99, 5, 1}));
  EXPECT_EQ(Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, FromTheCalendarTest,
                         ::testing::Values(CalendarCase{"AltKey", "<Alt-A>"},
                                           CalendarCase{"MenuLetter", "<F2>a"}),
                         [](const ::testing::TestParamInfo<CalendarCase>& test) {
                           return std::string(test.param.name);
                         });

// From a list display the colour menu goes back to the display it was started from, drawn afresh
// in the new background; F2 there brings the menu in the new colours.
struct ListCase {
  const char* name;
  char display;
  const char* start;  // the keys that show the display from the text display
  const char* shows;
};
class FromAListTest : public ColourMenuTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FromAListTest, BackToTheDisplayInTheNewBackground) {
  const ListCase& c = GetParam();
  AddCategory("HOL", "Holidays");
  SetEvents(
      {testkit::EventOn(19900210, "Party").Category("HOL"), testkit::EventOn(19900211, "Dentist")});
  ASSERT_TRUE(SaveEventTable(state));
  pc.WriteFile("VRN_OLD.DAT",
               EncodeRecordFile(std::vector<EventRecord>{testkit::EventOn(19891224, "Old one")}));
  pc.Type(std::string(c.start) + "<Alt-A>b<Right><Enter>" + Look + "<F2>" + Look + "c");
  RunMenuCommand(state, section, 'T');
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 2u);
  const Shot& list = shots[0];
  EXPECT_EQ(list.view, c.display);
  EXPECT_EQ(list.depth, 1);
  EXPECT_EQ(list.Text(1, 2, 6), " #  Re");
  EXPECT_EQ(list.Attr(1, 2) >> 4, 2);
  EXPECT_TRUE(list.Shows(c.shows));
  EXPECT_FALSE(list.Shows("Background Color"));
  const Shot& menu = shots[1];
  EXPECT_TRUE(menu.Shows(" Special Options Menu "));
  EXPECT_EQ(menu.Attr(21, 5), Attr(4, 15));
  EXPECT_EQ(state.Colours.Background, 2);
  EXPECT_FALSE(state.View != SectionView::kCalendar);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Party", "Dentist"}));
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, FromAListTest,
                         ::testing::Values(ListCase{"TextDisplay", 'T', "", "Dentist"},
                                           ListCase{"CategoryDisplay", 'D', "<Alt-D>hol<Enter>",
                                                    " Category = Holidays "},
                                           ListCase{"PastList", 'V', "<Alt-V>", "Old one"}),
                         [](const ::testing::TestParamInfo<ListCase>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
}  // namespace vrn
