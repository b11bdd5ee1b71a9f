#include <gtest/gtest.h>

#include <string>

#include "core/store.h"
#include "events/options_menu.h"
#include "events/text_display.h"
#include "lists_fixture.h"
#include "program/event_file.h"

namespace vrn::liststest {
namespace {

// The pop-up spans columns 21 to 60 and rows 5 to 19; menu line n is screen row 5 + n, its
// letter in column 24; the prompt is row 18 with the underscore in column 43.
constexpr int kLetterColumn = 24;
constexpr int kPromptRow = 18;
constexpr int kUnderscoreColumn = 43;
int RowOf(int line) {
  return 5 + line;
}

struct ContextCase {
  const char* name;
  MenuContext context;
  const char* shown;  // lines 1..12
};

class MenuLinesTest : public ::testing::TestWithParam<ContextCase> {};

// The hidden lines of each display and date; the highlight visits exactly the shown lines, in
// order with Down and backwards with Up, wrapping at both ends; the letters of the hidden lines
// are refused.
TEST_P(MenuLinesTest, HiddenLinesHighlightAndLetters) {
  const ContextCase& c = GetParam();
  std::string shown, valid, expected_valid;
  std::vector<int> visible;
  for (int line = 1; line <= 12; ++line) {
    shown.push_back(MenuLineShown(c.context, line) ? '1' : '0');
    if (c.shown[line - 1] == '1') {
      visible.push_back(line);
      expected_valid.push_back(MenuLetter(line));
    }
  }
  EXPECT_EQ(shown, c.shown);
  for (char letter : std::string("CTDVJFBRUAPEXYZ0 ")) {
    if (MenuLetterValid(c.context, letter)) valid.push_back(letter);
  }
  EXPECT_EQ(valid, expected_valid);
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const int next = visible[(i + 1) % visible.size()];
    const int previous = visible[(i + visible.size() - 1) % visible.size()];
    EXPECT_EQ(MenuLineBelow(c.context, visible[i]), next) << "Down from " << visible[i];
    EXPECT_EQ(MenuLineAbove(c.context, visible[i]), previous) << "Up from " << visible[i];
  }
}

MenuContext Calendar(int month, int year, bool mono = false) {
  return MenuContext{false, false, mono, month, year};
}
MenuContext List(bool past, bool mono, int month = 1, int year = 1990) {
  return MenuContext{true, past, mono, month, year};
}

INSTANTIATE_TEST_SUITE_P(
    Displays, MenuLinesTest,
    ::testing::Values(ContextCase{"Calendar", Calendar(1, 1990), "111111111111"},
                      ContextCase{"December2050", Calendar(12, 2050), "111110111111"},
                      ContextCase{"January1989", Calendar(1, 1989), "111111011111"},
                      ContextCase{"Monochrome", Calendar(6, 1995, true), "111111111011"},
                      ContextCase{"MonochromeJanuary1989", Calendar(1, 1989, true), "111111011011"},
                      ContextCase{"ListDisplay", List(false, false), "111100001111"},
                      ContextCase{"ListInDecember2050", List(false, false, 12, 2050),
                                  "111100001111"},
                      ContextCase{"ListMonochrome", List(false, true), "111100001011"},
                      ContextCase{"PastList", List(true, false), "111100000111"},
                      ContextCase{"PastListMonochrome", List(true, true), "111100000011"}),
    [](const ::testing::TestParamInfo<ContextCase>& test) { return std::string(test.param.name); });

class MenuScreenTest : public ListsTest {
 protected:
  explicit MenuScreenTest(testkit::PcOptions options = On(1990, 1, 8)) : ListsTest(options) {}
};

TEST_F(MenuScreenTest, LinesColoursAndBlinkingUnderscore) {
  section.Selected.Month = 12;
  section.Selected.Year = 2050;
  pc.Type(std::string(Look) + "<Down><Down><Down><Down>" + Look + "<Down>" + Look + "<Esc>");
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 3u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Text(21, 5, 40), "╒════════ Special Options Menu ════════╕");
  EXPECT_EQ(s.Text(22, RowOf(1), 38), "  Calendar display                    ");
  EXPECT_EQ(s.Text(22, RowOf(5), 38), "  Jump to a different month           ");
  EXPECT_EQ(s.Text(22, RowOf(6), 38), std::string(38, ' '));  // forward: hidden in Dec 2050
  EXPECT_EQ(s.Text(22, RowOf(8), 38), "  Repetition display              OFF ");
  EXPECT_EQ(s.Text(22, RowOf(12), 38), "  Exit to DOS                         ");
  EXPECT_EQ(s.Text(22, kPromptRow, 22), " Enter choice or ↑ ↓ _");
  // Line 1 carries the highlight on the background colour (1), the others the window
  // background (4): blanks in cyan, the letter in the key colour, the rest white.
  EXPECT_EQ(s.Attr(22, RowOf(1)), 0x13);
  EXPECT_EQ(s.Attr(kLetterColumn, RowOf(1)), 0x1F);
  EXPECT_EQ(s.Attr(kLetterColumn + 1, RowOf(1)), 0x1F);
  EXPECT_EQ(s.Attr(22, RowOf(2)), 0x43);
  EXPECT_EQ(s.Attr(kLetterColumn, RowOf(2)), 0x4B);
  EXPECT_EQ(s.Attr(kLetterColumn + 1, RowOf(2)), 0x4F);
  EXPECT_EQ(s.Attr(39, kPromptRow), 0x4B);  // the up arrow
  EXPECT_EQ(s.Attr(kUnderscoreColumn, kPromptRow), 0xCF);
  // Four Downs reach line 5; the next one skips the hidden line 6.
  EXPECT_EQ(shots[1].Attr(kLetterColumn, RowOf(5)), 0x1F);
  EXPECT_EQ(shots[1].Attr(kLetterColumn, RowOf(1)), 0x4B);
  EXPECT_EQ(shots[2].Attr(kLetterColumn, RowOf(7)), 0x1F);
  EXPECT_EQ(shots[2].Attr(kLetterColumn, RowOf(5)), 0x4B);
  // Esc is echoed at the underscore and returns to the calendar.
  EXPECT_EQ(pc.Text(kUnderscoreColumn, kPromptRow, 3), "Esc");
  EXPECT_EQ(Beeps(), 0);
}

class MonochromeMenuTest : public MenuScreenTest {
 protected:
  MonochromeMenuTest() : MenuScreenTest(On(1990, 1, 8, true)) {}
};

TEST_F(MonochromeMenuTest, NoColourLineAndTheHighlightInLightBlue) {
  pc.Type(std::string(Look) + "a<Up><Up><Up>" + Look + "<Esc>");
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].Text(22, RowOf(10), 38), std::string(38, ' '));
  EXPECT_EQ(shots[0].Attr(kLetterColumn, RowOf(1)), 0x0F);  // background 0: letter white
  EXPECT_EQ(shots[0].Attr(kLetterColumn + 1, RowOf(1)), 0x09);
  EXPECT_EQ(shots[0].Attr(kLetterColumn, RowOf(2)), 0x49);  // key colour 9
  // Up from 1 wraps to 12, then 11, then skips the hidden line 10.
  EXPECT_EQ(shots[1].Attr(kLetterColumn, RowOf(9)), 0x0F);
  EXPECT_EQ(Beeps(), 1);  // A is refused on a monochrome screen
}

TEST_F(MenuScreenTest, RepetitionLineShowsTheFlagAndRTogglesIt) {
  state.RepeatDisplay = true;
  pc.Type(std::string(Look) + "r");
  SpecialOptionsMenu(state, section);
  EXPECT_EQ(shots.at(0).Text(22, RowOf(8), 38), "  Repetition display              ON  ");
  EXPECT_FALSE(state.RepeatDisplay);
  EXPECT_EQ(state.Colours.PaintedBackground, kRepaintBackground);
  EXPECT_EQ(pc.Text(kUnderscoreColumn, kPromptRow, 1), "R");
}

struct KeyCase {
  const char* name;
  const char* keys;
  const char* echo;  // at the underscore when the menu has returned
  int beeps;
};
class MenuKeysTest : public MenuScreenTest, public ::testing::WithParamInterface<KeyCase> {};

// In the calendar of January 1989: refused letters beep, a blank is ignored silently, Enter
// takes the highlighted line, 0 closes the menu without a command.
TEST_P(MenuKeysTest, ChoiceInTheCalendar) {
  const KeyCase& c = GetParam();
  section.Selected.Month = 1;
  section.Selected.Year = 1989;
  pc.Type(c.keys);
  const MonthRequest request = SpecialOptionsMenu(state, section);
  EXPECT_EQ(pc.Text(kUnderscoreColumn, kPromptRow, 3), c.echo);
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_NE(request, MonthRequest::kLeave);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    ::testing::Values(KeyCase{"BlankIgnoredSilently", "  <Esc>", "Esc", 0},
                      KeyCase{"UnknownLetterBeeps", "xq<Esc>", "Esc", 2},
                      KeyCase{"BackwardRefusedInJanuary1989", "b<Esc>", "Esc", 1},
                      KeyCase{"OtherKeysBeep", "<F3><Left><Tab><Esc>", "Esc", 3},
                      KeyCase{"EnterTakesTheHighlight", "<Enter>", "C  ", 0},
                      KeyCase{"EnterAfterMovingTheHighlight", "<Up><Enter>n", "E  ", 0},
                      KeyCase{"DigitZeroRunsNothing", "0", "0  ", 0},
                      KeyCase{"HelpThenWaitsOn", "<F1>x<Esc>", "Esc", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& test) { return std::string(test.param.name); });

// The return rules after a command, with the category update menu and the colour menu left with
// Esc and the printout of the text left at its first prompt: P, A and U go back to the list
// display they were started from, and so do Esc and E answered no. From the display by category
// the way back is its category prompt, where Esc shows the same category again.
struct ReturnCase {
  const char* name;
  char display;      // 'T', 'D' or 'V'
  const char* menu;  // the keys typed into the menu opened with F2 from the display
  int beeps;
};
class MenuReturnTest : public ListsTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturnTest, BackToTheDisplay) {
  const ReturnCase& c = GetParam();
  AddCategory("HOL", "Holidays");
  SetEvents({EventOn(19900210, "Party").Category("HOL"), EventOn(19900211, "Dentist")});
  ASSERT_TRUE(SaveEventTable(state));
  pc.WriteFile("VRN_OLD.DAT",
               EncodeRecordFile(std::vector<EventRecord>{EventOn(19891224, "Old one")}));
  std::string keys;
  if (c.display == 'D') keys += "hol<Enter>";
  keys += "<F2>";
  keys += c.menu;
  if (c.display == 'D') keys += "<Esc>";  // the category prompt again: the same category
  keys += std::string(Look) + "<F2>c";
  pc.Type(keys);
  const MonthRequest from_display = RunMenuCommand(state, section, c.display);
  const MonthRequest from_menu = SpecialOptionsMenu(state, section);
  // The last copy is the look (the exit question's pause comes before it).
  const Shot& s = LastShot();
  EXPECT_EQ(s.view, c.display);
  EXPECT_EQ(s.depth, 1);  // the list with no pop-up over it
  EXPECT_EQ(s.Text(1, 2, 6), " #  Re");
  if (c.display == 'D') {
    EXPECT_TRUE(s.Shows(" Category = Holidays "));
    EXPECT_TRUE(s.Shows("Party"));
  }
  if (c.display == 'V') {
    EXPECT_TRUE(s.Shows(" Past Events List "));
  }
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_FALSE(state.View != SectionView::kCalendar);
  EXPECT_NE(from_display, MonthRequest::kLeave);
  EXPECT_NE(from_menu, MonthRequest::kLeave);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Party", "Dentist"}));
}

INSTANTIATE_TEST_SUITE_P(Rules, MenuReturnTest,
                         ::testing::Values(ReturnCase{"TextPrint", 'T', "p<Esc>", 0},
                                           ReturnCase{"TextColours", 'T', "a<Esc>", 0},
                                           ReturnCase{"TextCategories", 'T', "u<Esc>", 0},
                                           ReturnCase{"TextEsc", 'T', "<Esc>", 0},
                                           ReturnCase{"TextExitAnsweredNo", 'T', "en", 0},
                                           ReturnCase{"CategoryPrint", 'D', "p<Esc>", 0},
                                           ReturnCase{"CategoryColours", 'D', "a<Esc>", 0},
                                           ReturnCase{"CategoryCategories", 'D', "u<Esc>", 0},
                                           ReturnCase{"CategoryEsc", 'D', "<Esc>", 0},
                                           ReturnCase{"CategoryExitAnsweredNo", 'D', "en", 0},
                                           ReturnCase{"PastPrint", 'V', "p<Esc>", 0},
                                           ReturnCase{"PastColours", 'V', "a<Esc>", 0},
                                           ReturnCase{"PastEsc", 'V', "<Esc>", 0},
                                           ReturnCase{"PastExitAnsweredNo", 'V', "en", 0}),
                         [](const ::testing::TestParamInfo<ReturnCase>& test) {
                           return std::string(test.param.name);
                         });

// From the calendar the same letters end the menu: the calendar comes back.
TEST_F(MenuScreenTest, CalendarCommandsEndTheMenu) {
  for (const char* keys : {"a<Esc>", "u<Esc>", "<Esc>", "en", "0"}) {
    pc.Type(keys);
    const MonthRequest request = SpecialOptionsMenu(state, section);
    EXPECT_TRUE(pc.io().ScriptEmpty()) << keys;
    EXPECT_NE(request, MonthRequest::kLeave) << keys;
  }
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(MenuScreenTest, ExitAnsweredYesLeavesTheSection) {
  pc.Type("<F2>ey");
  RunMenuCommand(state, section, 'T');
  EXPECT_EQ(SpecialOptionsMenu(state, section), MonthRequest::kLeave);
  EXPECT_NE(state.View, SectionView::kText);
}

// The digit 0 in a list display opens the menu again in place of the old one.
TEST_F(MenuScreenTest, ZeroInAListDisplayReopensTheMenu) {
  pc.Type(std::string("<F2>0000") + Look + "c");
  RunMenuCommand(state, section, 'T');
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].depth, 2);  // the list and one menu
  EXPECT_EQ(shots[0].Text(21, 5, 40), "╒════════ Special Options Menu ════════╕");
  EXPECT_NE(state.View, SectionView::kText);
}

// An Alt-key of a list display runs its command at once; Alt-C goes back to the calendar
// without the menu.
TEST_F(MenuScreenTest, AltKeyFromAListRunsItsCommandWithoutTheMenu) {
  // Alt-V without an archive: the message, then the text display again; Alt-C leaves it.
  pc.Type(std::string("<Alt-V>") + Look + "<Enter>" + Look + "<Alt-C>");
  RunMenuCommand(state, section, 'T');
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(shots[0].Shows("There are no past events."));
  EXPECT_EQ(shots[1].view, 'T');
  EXPECT_EQ(shots[1].depth, 1);
  EXPECT_NE(state.View, SectionView::kText);
  EXPECT_FALSE(section.PendingLetter);
  EXPECT_TRUE(pc.io().ScriptEmpty());
}

}  // namespace
}  // namespace vrn::liststest
