/*
 * Runs scripted keystrokes through the single-line text entry, the description editor and the date
 * parsers, and checks what comes back. For the entry tests a script goes to pc before the call,
 * which then uses up its keys until one ends the field; beeps, returned text and screen are
 * compared afterwards. A Look in a script stores a picture of the screen in shots while the call
 * is still waiting, so passing states can be checked too. The chosen repetition code is passed
 * through stack or a reference argument. The parser tests need no screen and fill a ParsedDate
 * directly.
 */
#include "ui/input_field.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

const CharSet kYesNo = Chars("YNyn");
// Space to tilde, so control characters and the character 0 of an extended key are outside the
// set.
const CharSet kPrintable = CharRange(' ', '~');
const CharSet kDigits = CharRange('0', '9');
const CharSet kNumberAndSign = CharRange('0', '9') | Chars("+-");
// Has every member set, including character 0 and Esc, which the two AnyKey rows need.
const CharSet kAnyKey = CharSet().set();

struct FieldCase {
  const char* name;
  int max_length;
  // The topic also steers the keys. In a one-key field Enter is ignored with topic 4 but returned
  // as "\r" with topic 20; a sign ends the field with topics 1 and -1 but is plain text with topic
  // 9.
  int help_topic;
  CharSet allowed;
  const char* keys;
  std::string result;
  int beeps;
};
class InputFieldTest : public UiTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(InputFieldTest, Result) {
  const FieldCase& c = GetParam();
  pc.Type(c.keys);
  EXPECT_EQ(InputField(ui, 5, 3, c.max_length, c.help_topic, c.allowed), c.result);
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_TRUE(pc.io().ScriptEmpty());  // the field ended on the last key
  // An extended key puts two bytes in the buffer, so the script can be used up while a scan code
  // still waits for the next reader.
  EXPECT_FALSE(pc.machine().keyboard().HasKey());
}

// Serves as the whole result after Esc and as the first character of a function key result, where
// the second is the scan code: F5 is 0x3F, written "?", and F9 is 0x43, written "C".
const std::string kEsc(1, kEscChar);

// A beep marks a refused key and leaves the text as it was. In "x<Left><Bksp>n" the first three
// are refused, the backspace because the field is empty, which gives "n" and 3 beeps. In "123+"
// the field is full at three digits, so the sign beeps and is not stored, yet it still ends the
// field with "123"; in "12+" there is room and the sign becomes part of the result.
INSTANTIATE_TEST_SUITE_P(
    Fields, InputFieldTest,
    ::testing::Values(
        FieldCase{"YesEndsAtOnce", 1, 4, kYesNo, "y", "y", 0},
        FieldCase{"ReturnIsIgnoredInAOneKeyField", 1, 4, kYesNo, "<Enter>N", "N", 0},
        FieldCase{"EscInAOneKeyField", 1, -27, kYesNo, "<Esc>", kEsc, 0},
        FieldCase{"RefusedKeysBeep", 1, 4, kYesNo, "x<Left><Bksp>n", "n", 3},
        FieldCase{"F5BeepsInAOneKeyField", 1, 22, Chars("ADEMadem"), "<F5>e", "e", 1},
        FieldCase{"ReturnWithTopic20", 1, 20, Chars("D5WBMAd5wbma"), "<Enter>", "\r", 0},
        FieldCase{"FourthLetterBeeps", 3, 9, kPrintable, "abcd<Enter>", "abc", 1},
        FieldCase{"F5EndsAWiderField", 3, 9, kPrintable, "ab<F5>", kEsc + "?", 0},
        FieldCase{"F2AndF9", 2, 8, kDigits, "<F9>", kEsc + "C", 0},
        FieldCase{"F10IsNoFunctionKeyResult", 2, 8, kDigits, "<F10>4<Enter>", "4", 1},
        FieldCase{"EscDropsTheText", 3, 9, kPrintable, "ab<Esc>", kEsc, 0},
        FieldCase{"Backspace", 3, 9, kPrintable, "<Bksp>ab<Bksp><Bksp>c<Enter>", "c", 1},
        FieldCase{"EmptyReturn", 2, 8, kDigits, "<Enter>", "", 0},
        FieldCase{"DigitsOnly", 2, 8, kDigits, "x5 <Enter>", "5", 2},
        FieldCase{"SignEndsAnEventNumber", 3, -1, kNumberAndSign, "12+", "12+", 0},
        FieldCase{"MinusEndsAnEventNumber", 3, 1, kNumberAndSign, "-", "-", 0},
        FieldCase{"SignEndsAFullField", 3, 1, kNumberAndSign, "123+", "123", 1},
        FieldCase{"SignEndsOnlyTopics1And4", 3, 9, kPrintable, "a+<Enter>", "a+", 0},
        // An extended key in the any-key field is the character 0; its scan code never
        // reaches a later read.
        FieldCase{"AnyKeyTakesAnExtendedKey", 1, 26, kAnyKey, "<F1>", std::string(1, '\0'), 0},
        FieldCase{"AnyKeyTakesEsc", 1, 26, kAnyKey, "<Esc>", kEsc, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NothingTypedOverflowsTheField) {
  pc.Type(std::string(60, 'x') + "<Enter>");
  const std::string result = InputField(ui, 7, 19, 50, 6, kPrintable);
  EXPECT_EQ(result, std::string(50, 'x'));
  // 60 typed characters minus the 50 that fit leave 10 refused ones, with one beep for each.
  EXPECT_EQ(Beeps(), 10);
}

// Field coordinates count from the text window: column 3 in a window starting at 11 is screen
// column 13, and row 1 is screen row 6. The picture starts at column 12, so it holds one "#"
// before the five field columns and two after them.
TEST_F(UiTest, FieldEchoesAtItsPositionInTheTextWindow) {
  pc.con().Window(11, 6, 60, 15);
  pc.con().GotoXY(1, 1);
  pc.con().Write(std::string(20, '#'));
  pc.Type(std::string("ab") + Look + "<Bksp>" + Look + "<Enter>");
  InputField(ui, 3, 1, 5, 9, kPrintable);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].Bytes(12, 6, 8), "#ab   ##");  // the field is cleared to its width first
  EXPECT_EQ(shots[1].Bytes(12, 6, 8), "#a    ##");
}

struct HintCase {
  int column;
  int hint_column;
  std::string prefix;
  // Column of the first typed character once a repetition is chosen: 7 + 12 characters of prefix =
  // 19, and 20 + 14 = 34.
  int field_column;  // after the prefix
};
class DescriptionHintTest : public UiTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(DescriptionHintTest, HintComesAndGoesWithTheEmptyField) {
  const HintCase& c = GetParam();
  const std::string hint = "(Enter a / for repetition)";
  // Three pictures: before the first key, with one character typed, and after that character is
  // erased.
  pc.Type(std::string(Look) + "a" + Look + "<Bksp>" + Look + "<Enter>");
  EXPECT_EQ(InputField(ui, c.column, 19, 50, 6, kPrintable), "");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].Bytes(c.hint_column, 18, 26), hint);
  // The mask keeps the blink bit and the foreground and drops the background, so the check does
  // not depend on the window colour.
  EXPECT_EQ(shots[0].Attr(c.hint_column + 9, 18) & 0x8F, 0x8B);  // "/" blinks in light cyan
  EXPECT_EQ(shots[0].Attr(c.hint_column + 10, 18) & 0x8F, 15);
  EXPECT_EQ(shots[1].Bytes(c.hint_column, 18, 26), std::string(26, ' '));
  EXPECT_EQ(shots[2].Bytes(c.hint_column, 18, 26), hint);  // re-armed at the starting column
  // Read from the live screen after the call: Enter also wipes a hint that was still showing.
  EXPECT_EQ(pc.Text(c.hint_column, 18, 26), std::string(26, ' '));
  EXPECT_EQ(stack.LastRepetitionCode, ' ');
}

TEST_P(DescriptionHintTest, SlashOpensTheRepetitionMenu) {
  const HintCase& c = GetParam();
  // The "d" answers the menu. Typing "x" and erasing it empties the field again, the state that
  // would bring the hint back if no repetition had been chosen.
  pc.Type(std::string("/") + Look + "d" + "x<Bksp>" + Look + "Lunch" + "<Enter>");
  // A value the menu answer cannot leave in place by accident, so the 'D' below must come from
  // this call.
  stack.LastRepetitionCode = 'Q';
  EXPECT_EQ(InputField(ui, c.column, 19, 50, 6, kPrintable), "Lunch");
  EXPECT_EQ(stack.LastRepetitionCode, 'D');
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].Bytes(16, 5, 50).find(" Repetition Menu "), std::string::npos);
  // The hint stays away: the field no longer starts at its starting column.
  EXPECT_EQ(shots[1].Bytes(c.hint_column, 18, 26), std::string(26, ' '));
  // The prefix is drawn in front of the text but is not part of the returned string.
  EXPECT_EQ(pc.Text(c.column, 19, static_cast<int>(c.prefix.size()) + 5), c.prefix + "Lunch");
  EXPECT_EQ(c.column + static_cast<int>(c.prefix.size()), c.field_column);
  EXPECT_EQ(pc.Char(c.hint_column + 9, 18), ' ');
}

INSTANTIATE_TEST_SUITE_P(Columns, DescriptionHintTest,
                         ::testing::Values(HintCase{7, 29, "Rep=D, Desc=", 19},
                                           HintCase{20, 45, "Rep= D, Desc= ", 34}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores and must differ
                           // within the suite; the column does both.
                           return "Column" + std::to_string(info.param.column);
                         });

// Leaving the menu without a choice draws no prefix, so the text still begins at column 20 and the
// hint returns.
TEST_F(UiTest, RepetitionMenuLeftWithEscKeepsTheHintArmed) {
  pc.Type(std::string("/<Esc>") + Look + "abc<Enter>");
  EXPECT_EQ(InputField(ui, 20, 19, 50, 6, kPrintable), "abc");
  EXPECT_EQ(stack.LastRepetitionCode, ' ');
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(45, 18, 26), "(Enter a / for repetition)");
  EXPECT_EQ(pc.Text(20, 19, 5), "abc  ");
}

// The slash opens the menu as the first character of a description; after "a" it is stored like
// other text.
TEST_F(UiTest, SlashLaterInADescriptionIsAPlainCharacter) {
  pc.Type("a/b<Enter>");
  EXPECT_EQ(InputField(ui, 20, 19, 50, 6, kPrintable), "a/b");
  pc.Type("/<Enter>");  // not a description field: no menu
  EXPECT_EQ(InputField(ui, 20, 10, 10, 2, Chars("/-0123456789 ")), "/");
}

// The field is on the window's first row, so the hint's row would be screen row 9, outside the
// window.
TEST_F(UiTest, HintAboveTheWindowIsNotWritten) {
  pc.con().Window(1, 10, 80, 20);
  pc.Type("ab<Enter>");
  EXPECT_EQ(InputField(ui, 7, 1, 50, 6, kPrintable), "ab");
  EXPECT_EQ(pc.Text(1, 10, 9), "      ab ");  // nothing of the hint landed in the field's row
  EXPECT_EQ(pc.Text(29, 9, 26), std::string(26, ' '));
}

// The "x" closes the help window and is not passed on to the field, so "a", F1, "x", "b" gives
// "ab".
TEST_F(UiTest, F1OpensTheHelpWithTheFieldsTopicAndTheFieldGoesOn) {
  pc.Type(std::string("a<F1>") + Look + "x" + "b<Enter>");
  EXPECT_EQ(InputField(ui, 5, 3, 5, 9, kPrintable), "ab");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(38, 3, 6), " Help ");
  EXPECT_EQ(shots[0].Bytes(12, 6, 41), "             Cannot find file VRN_HLP.MSG");
  EXPECT_EQ(pc.Text(38, 3, 6), "      ");  // closed again
}

TEST(IsFunctionKeyResult, F2ToF9Only) {
  for (int scan = 0x3C; scan <= 0x43; ++scan) {
    // Braces build a string of these two characters; parentheses would select the
    // count-and-character constructor.
    EXPECT_TRUE(IsFunctionKeyResult(std::string{kEscChar, static_cast<char>(scan)})) << scan;
  }
  EXPECT_FALSE(IsFunctionKeyResult(std::string{kEscChar, '\x3B'}));
  EXPECT_FALSE(IsFunctionKeyResult(std::string{kEscChar, '\x44'}));
  EXPECT_FALSE(IsFunctionKeyResult(std::string(1, kEscChar)));
  // "=" is 0x3D and lies in the accepted range, so this fails on the first character alone.
  EXPECT_FALSE(IsFunctionKeyResult("<="));
  EXPECT_FALSE(IsFunctionKeyResult(std::string{kEscChar, '?', '?'}));
}

// When ok is false, date still holds the parts converted before the bad one, with zeros for the
// rest.
struct DateCase {
  std::string text;
  bool ok;
  ParsedDate date;
};

TEST(ParseDate, Cases) {
  const DateCase cases[] = {
      {"1/2/90", true, {1, 2, 90, false}},
      {"12-25-1990", true, {12, 25, 1990, false}},
      {"12 25 2050", true, {12, 25, 2050, false}},
      {"12-25", false, {12, 25, 0, false}},
      {"ab-1-1990", false, {0, 0, 0, false}},
      {"1-xx-1990", false, {1, 0, 0, false}},
      {"1-2-3-4", false, {1, 2, 0, false}},  // the third part is "3-4"
      // Parts are converted whole, so a mistyped year is not cut to 1990 (the date check
      // then refuses it).
      {"12345-1-90", true, {12345, 1, 90, false}},
      {"1-2-19901", true, {1, 2, 19901, false}},
      {"-1-1990", false, {0, 0, 0, false}},
      {"", false, {0, 0, 0, false}},
      {std::string(1, kEscChar), true, {1, 1, 1989, true}},
  };
  for (const DateCase& c : cases) {
    // Starts with values no row expects, which shows that each field is overwritten even when
    // parsing fails. Esc counts as success with a fixed date, so a caller has to look at Escaped
    // as well as the return value.
    ParsedDate d{7, 7, 7, true};
    EXPECT_EQ(ParseDate(c.text, d), c.ok) << c.text;
    EXPECT_EQ(d.Month, c.date.Month) << c.text;
    EXPECT_EQ(d.Day, c.date.Day) << c.text;
    EXPECT_EQ(d.Year, c.date.Year) << c.text;
    EXPECT_EQ(d.Escaped, c.date.Escaped) << c.text;
  }
}

TEST(ParseMonthYear, Cases) {
  const DateCase cases[] = {
      {"12-1990", true, {12, 0, 1990, false}}, {"1/90", true, {1, 0, 90, false}},
      {"3 2001", true, {3, 0, 2001, false}},   {"13", false, {13, 0, 0, false}},
      {"1-2-90", false, {1, 0, 0, false}},  // the second part is "2-90"
      {"x-1990", false, {0, 0, 0, false}},     {std::string(1, kEscChar), true, {1, 0, 1989, true}},
  };
  for (const DateCase& c : cases) {
    ParsedDate d{7, 7, 7, true};
    EXPECT_EQ(ParseMonthYear(c.text, d), c.ok) << c.text;
    // Day is not compared here, so the zeros in its place in the table make no claim.
    EXPECT_EQ(d.Month, c.date.Month) << c.text;
    EXPECT_EQ(d.Year, c.date.Year) << c.text;
    EXPECT_EQ(d.Escaped, c.date.Escaped) << c.text;
  }
}

struct EditCase {
  const char* name;
  const char* keys;
  std::string result;
  int beeps;
};
class EditDescriptionTest : public UiTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditDescriptionTest, Keys) {
  const EditCase& c = GetParam();
  pc.Type(c.keys);
  char code = ' ';
  EXPECT_EQ(EditDescription(ui, "Dentist", code, 20, 12), c.result);
  EXPECT_EQ(Beeps(), c.beeps);
  // The code is passed by reference and stays blank as long as no slash opens the menu.
  EXPECT_EQ(code, ' ');
  EXPECT_TRUE(pc.io().ScriptEmpty());
}

// The template is read at the position where the next character goes. After "Ma", End takes
// "Dentist" from its third letter on, "ntist", and the result is "Mantist".
INSTANTIATE_TEST_SUITE_P(
    Keys, EditDescriptionTest,
    ::testing::Values(
        EditCase{"RightTakesFromTheTemplate", "<Right><Right><Right><Enter>", "Den", 0},
        EditCase{"EndTakesTheRestWithoutBlanks", "<Right><Right><Right><End><Enter>", "Dentist", 0},
        EditCase{"TypedThenEnd", "Ma<End><Enter>", "Mantist", 0},
        EditCase{"HomeEmpties", "Den<Home>X<Enter>", "X", 0},
        EditCase{"LeftDropsTheLastCharacter", "ab<Left><Enter>", "a", 0},
        EditCase{"LeftOnEmptyBeeps", "<Left>a<Enter>", "a", 1},
        EditCase{"BackspaceOnEmptyBeeps", "<Bksp><Enter>", "", 1},
        EditCase{"OtherKeysBeep", "<Up><Key:1>a<Enter>", "a", 2},
        EditCase{"Esc", "abc<Esc>", std::string(1, kEscChar), 0},
        EditCase{"RightPastTheEndOfTheTemplateGivesBlanks", "<End><Right><Right><Enter>",
                 "Dentist  ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first Right adds a blank as character 50, since the template is shorter; the second Right
// and the "b" find the field full and beep.
TEST_F(UiTest, EditDescriptionStopsAt50) {
  pc.Type(std::string(49, 'a') + "<Right><Right>b<Enter>");
  char code = ' ';
  EXPECT_EQ(EditDescription(ui, "Dentist", code, 20, 12), std::string(49, 'a') + " ");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(UiTest, EditDescriptionHintAndRepetition) {
  // The first Enter answers the menu and keeps the offered W; the second ends the field.
  pc.Type(std::string(Look) + "/" + Look + "<Enter>" + "Lunch" + Look + "<Enter>");
  char code = 'W';
  EXPECT_EQ(EditDescription(ui, "Dentist", code, 20, 12), "Lunch");
  EXPECT_EQ(code, 'W');
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].Bytes(45, 11, 26), "(Enter a / for repetition)");
  EXPECT_EQ(shots[1].Bytes(17, 18, 45), "Esc - Deletes repetition factor   RETURN = W ");
  EXPECT_EQ(shots[2].Bytes(45, 11, 26), std::string(26, ' '));
  EXPECT_EQ(pc.Text(20, 12, 19), "Rep= W, Desc= Lunch");
  EXPECT_EQ(pc.Text(45, 11, 26), std::string(26, ' '));
}

}  // namespace
}  // namespace vrn::uitest
