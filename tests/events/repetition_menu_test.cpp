/*
 * Runs the repetition menu on scripted keys and checks what it leaves behind. The menu edits the
 * repetition code and the description in place, so each test sets both beforehand and compares
 * them, the beeps or a screen copy afterwards. The parameterised cases cover the choice logic, and
 * the screen tests cover the layout for a new and for an existing repetition. The last test covers
 * the line that shows a code beside its description.
 */
#include "events/repetition_menu.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/primitives.h"

namespace vrn::uitest {
namespace {

// The keys must end with one the menu accepts, because the test expects the script to be used up
// when the menu returns.
struct MenuCase {
  const char* name;
  char code_before;
  const char* keys;
  char code_after;
  bool description_emptied;
  int beeps;
};
class RepetitionMenuTest : public UiTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(RepetitionMenuTest, Choice) {
  const MenuCase& c = GetParam();
  char code = c.code_before;
  // The marker text shows whether the menu touched the description: of the cases here, only those
  // ended by Esc empty it.
  std::string description = "kept";
  pc.Type(c.keys);
  RepetitionMenu(ui, code, description);
  EXPECT_EQ(code, c.code_after);
  EXPECT_EQ(description, c.description_emptied ? "" : "kept");
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_EQ(stack.Depth, 0);
  EXPECT_TRUE(pc.io().ScriptEmpty());
}

// In "xQ<F5>m" the first three keys each beep and leave the menu waiting, then m is stored as 'M',
// hence 3 beeps. Return needs a code to keep: a blank or a slash counts as none, so it beeps once
// and the next letter decides.
INSTANTIATE_TEST_SUITE_P(
    Choices, RepetitionMenuTest,
    ::testing::Values(MenuCase{"LetterInUpperCase", ' ', "w", 'W', false, 0},
                      MenuCase{"FiveDay", ' ', "5", '5', false, 0},
                      MenuCase{"OtherKeysBeep", ' ', "xQ<F5>m", 'M', false, 3},
                      MenuCase{"ReturnIsRefusedForANewRepetition", ' ', "<Enter>d", 'D', false, 1},
                      MenuCase{"ReturnIsRefusedAfterSlash", '/', "<Enter>a", 'A', false, 1},
                      MenuCase{"ReturnKeepsAnExistingCode", 'M', "<Enter>", 'M', false, 0},
                      MenuCase{"AnotherCodeReplacesIt", 'M', "b", 'B', false, 0},
                      MenuCase{"EscRemovesTheRepetition", 'M', "<Esc>", ' ', true, 0},
                      MenuCase{"EscOnANewRepetition", ' ', "<Esc>", ' ', true, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, RepetitionMenuScreen) {
  char code = ' ';
  std::string description;
  pc.Type(std::string(Look) + "d");
  RepetitionMenu(ui, code, description);
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Char(15, 5), 0xD5);
  EXPECT_EQ(s.Char(65, 19), 0xBE);
  EXPECT_EQ(s.Bytes(32, 5, 17), " Repetition Menu ");
  EXPECT_EQ(s.Bytes(16, 7, 49), " You have selected this event to be repetitious. ");
  EXPECT_EQ(s.Bytes(16, 8, 32), " Please choose which repetition.");
  const char* choices[] = {
      "Daily    - Occurs every day every week.",
      "5-day    - Occurs Monday - Friday every week.",
      "Weekly   - Occurs on the SAME DAY every week.",
      "Biweekly - Occurs SAME DAY every other week.",
      "Monthly  - Occurs on the SAME DAY every month.",
      "Annually - Occurs on the SAME DATE every year.",
  };
  for (int i = 0; i < 6; ++i) {
    const std::string choice = choices[i];
    EXPECT_EQ(s.Bytes(18, 10 + i, static_cast<int>(choice.size())), choice);
    EXPECT_EQ(s.Attr(18, 10 + i), 0x4B) << i;  // the letter in the key colour
    EXPECT_EQ(s.Attr(19, 10 + i), 0x4F) << i;
  }
  // The text starts at column 17, so its 14th character, the bracket, stands at column 30 and the
  // D at 31.
  EXPECT_EQ(s.Bytes(17, 17, 46), "Enter choice (D/5/W/B/M/A F1-Help Esc-Exits)  ");
  EXPECT_EQ(s.Attr(30, 17), 0x4F);  // (
  EXPECT_EQ(s.Attr(31, 17), 0x4B);  // D
  EXPECT_EQ(s.Attr(32, 17), 0x4F);  // /
  EXPECT_EQ(s.Attr(41, 17), 0x4B);  // A
  EXPECT_EQ(s.Attr(43, 17), 0x4B);  // F of F1-Help
  EXPECT_EQ(s.Attr(44, 17), 0x4B);
  EXPECT_EQ(s.Attr(45, 17), 0x4F);
  EXPECT_EQ(s.Bytes(17, 18, 40), std::string(40, ' '));
}

TEST_F(UiTest, RepetitionMenuForAnEventThatRepeats) {
  char code = 'A';
  std::string description;
  pc.Type(std::string(Look) + "<Enter>");
  RepetitionMenu(ui, code, description);
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Bytes(17, 17, 46), "Enter choice (D/5/W/B/M/A F1-Help)            ");
  EXPECT_EQ(s.Bytes(17, 18, 45), "Esc - Deletes repetition factor   RETURN = A ");
  // 0xCB is the key colour 0x4B with the blink bit 0x80 added.
  EXPECT_EQ(s.Attr(17, 18), 0xCB);  // "Esc" blinks in the key colour
  EXPECT_EQ(s.Attr(20, 18), 0x4F);
  EXPECT_EQ(s.Attr(51, 18), 0x4B);  // RETURN
  EXPECT_EQ(s.Attr(57, 18), 0x4F);
  EXPECT_EQ(code, 'A');
}

// A blank code drops the "Rep=" part, while the unknown code X keeps it and shows a blank in its
// place. Each call ends its line, so the next one starts at column 1 a row lower.
TEST_F(UiTest, ShowRepAndDescription) {
  const std::pair<char, const char*> cases[] = {
      {'W', "Rep= W, Desc= Lunch "}, {' ', "Lunch "}, {'X', "Rep=  , Desc= Lunch "}};
  int row = 1;
  for (const auto& [code, line] : cases) {
    ShowRepAndDescription(ui, code, "Lunch");
    const std::string expected = line;
    EXPECT_EQ(pc.Text(1, row, static_cast<int>(expected.size())), expected);
    ++row;
    EXPECT_EQ(pc.con().WhereY(), row);
    EXPECT_EQ(pc.con().WhereX(), 1);
  }
}

}  // namespace
}  // namespace vrn::uitest
