/*
 * Runs text entry fields on scripted keys and checks the answers they return, the beeps and what
 * stands on the screen. Tables of cases cover InputField and EditDescription, while separate tests
 * follow the repetition hint, the repetition menu and the help through their stages. The script is
 * queued before the field is called, and each Look in it adds a screen shot to shots at that
 * point, so the shots are in script order. ParseDate and ParseMonthYear work on strings alone and
 * need no keyboard or screen.
 */
#include "ui/input_field.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

const CharSet kYesNo = Chars("YNyn");
const CharSet kPrintable = CharRange(' ', '~');
const CharSet kDigits = CharRange('0', '9');
const CharSet kNumberAndSign = CharRange('0', '9') | Chars("+-");
// Includes the characters 0 and Esc, yet Esc still ends such a field as an escape and does not
// come back as text.
const CharSet kAnyKey = CharSet().set();

struct FieldCase {
  const char* name;
  // A plain field of length 1 ends on the first allowed key; a longer one waits for Enter, Esc or
  // a function key.
  int max_length;
  HelpRef help;
  FieldKind kind;
  CharSet allowed;
  const char* keys;
  FieldAnswer answer;
  // Refused keys are counted exactly, so a key that is silently ignored differs from one that is
  // refused.
  int beeps;
};
class InputFieldTest : public UiTest, public ::testing::WithParamInterface<FieldCase> {};

// The keys are queued first, because InputField returns only when a key ends the field. The two
// checks at the end catch a field that stops too early and leaves keys behind.
TEST_P(InputFieldTest, Answer) {
  const FieldCase& c = GetParam();
  pc.Type(c.keys);
  const FieldAnswer answer = InputField(ui, 5, 3, c.max_length, c.help, c.allowed, c.kind);
  EXPECT_EQ(answer.End, c.answer.End);
  EXPECT_EQ(answer.Text, c.answer.Text);
  EXPECT_EQ(answer.FunctionKey, c.answer.FunctionKey);
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_TRUE(pc.io().ScriptEmpty());  // the field ended on the last key
  EXPECT_FALSE(pc.machine().keyboard().HasKey());
}

FieldAnswer Typed(std::string text) {
  return FieldAnswer{FieldEnd::kEntered, std::move(text), 0};
}
// The text is empty whatever was typed before: "ab<Esc>" gives the same answer as "<Esc>" alone.
const FieldAnswer kEscaped{FieldEnd::kEsc, "", 0};
// The scan code is the only thing such an answer carries; "ab<F5>" ends with 0x3F and drops the
// "ab".
FieldAnswer FunctionKey(std::uint8_t scan) {
  return FieldAnswer{FieldEnd::kFunctionKey, "", scan};
}

constexpr FieldKind kPlain = FieldKind::kPlain;
constexpr FieldKind kNumberOrScroll = FieldKind::kNumberOrScroll;
constexpr HelpRef kEventNumberOnTheFullScreen{HelpTopic::kEventNumber, AskedFrom::kFullScreen};
constexpr HelpRef kMissingFileOnTheFullScreen{HelpTopic::kMissingDataFile, AskedFrom::kFullScreen};

// A sign ends a number-or-scroll field at once and is kept as its last character, so "12+" gives
// "12+". When the field is already full the sign still ends it but has no room: "123+" at length 3
// gives "123" and one beep. In a one-key field Enter is ignored without a beep, unless the kind is
// kKeyOrReturn, where it is an answer of its own.
INSTANTIATE_TEST_SUITE_P(
    Fields, InputFieldTest,
    ::testing::Values(FieldCase{"YesEndsAtOnce", 1, HelpTopic::kYesNo, kPlain, kYesNo, "y",
                                Typed("y"), 0},
                      FieldCase{"ReturnIsIgnoredInAOneKeyField", 1, HelpTopic::kYesNo, kPlain,
                                kYesNo, "<Enter>N", Typed("N"), 0},
                      FieldCase{"EscInAOneKeyField", 1, kMissingFileOnTheFullScreen, kPlain, kYesNo,
                                "<Esc>", kEscaped, 0},
                      FieldCase{"RefusedKeysBeep", 1, HelpTopic::kYesNo, kPlain, kYesNo,
                                "x<Left><Bksp>n", Typed("n"), 3},
                      FieldCase{"F5BeepsInAOneKeyField", 1, HelpTopic::kCategoryUpdateMenu, kPlain,
                                Chars("ADEMadem"), "<F5>e", Typed("e"), 1},
                      FieldCase{"ReturnEndsAKeyOrReturnField", 1, HelpTopic::kRepetitionMenu,
                                FieldKind::kKeyOrReturn, Chars("D5WBMAd5wbma"), "<Enter>",
                                FieldAnswer{FieldEnd::kReturn, "", 0}, 0},
                      FieldCase{"FourthLetterBeeps", 3, HelpTopic::kCategoryCode, kPlain,
                                kPrintable, "abcd<Enter>", Typed("abc"), 1},
                      FieldCase{"F5EndsAWiderField", 3, HelpTopic::kCategoryCode, kPlain,
                                kPrintable, "ab<F5>", FunctionKey(0x3F), 0},
                      FieldCase{"F2AndF9", 2, HelpTopic::kNotifyDays, kPlain, kDigits, "<F9>",
                                FunctionKey(0x43), 0},
                      FieldCase{"F10IsNoFunctionKeyResult", 2, HelpTopic::kNotifyDays, kPlain,
                                kDigits, "<F10>4<Enter>", Typed("4"), 1},
                      FieldCase{"EscDropsTheText", 3, HelpTopic::kCategoryCode, kPlain, kPrintable,
                                "ab<Esc>", kEscaped, 0},
                      FieldCase{"Backspace", 3, HelpTopic::kCategoryCode, kPlain, kPrintable,
                                "<Bksp>ab<Bksp><Bksp>c<Enter>", Typed("c"), 1},
                      FieldCase{"EmptyReturn", 2, HelpTopic::kNotifyDays, kPlain, kDigits,
                                "<Enter>", Typed(""), 0},
                      FieldCase{"DigitsOnly", 2, HelpTopic::kNotifyDays, kPlain, kDigits,
                                "x5 <Enter>", Typed("5"), 2},
                      FieldCase{"SignEndsAnEventNumber", 3, kEventNumberOnTheFullScreen,
                                kNumberOrScroll, kNumberAndSign, "12+", Typed("12+"), 0},
                      FieldCase{"MinusEndsAnEventNumber", 3, HelpTopic::kEventNumber,
                                kNumberOrScroll, kNumberAndSign, "-", Typed("-"), 0},
                      FieldCase{"SignEndsAFullField", 3, HelpTopic::kEventNumber, kNumberOrScroll,
                                kNumberAndSign, "123+", Typed("123"), 1},
                      FieldCase{"SignEndsOnlyANumberOrScrollField", 3, HelpTopic::kCategoryCode,
                                kPlain, kPrintable, "a+<Enter>", Typed("a+"), 0},
                      // An extended key in the any-key field is the character 0; its scan code
                      // never reaches a later read.
                      FieldCase{"AnyKeyTakesAnExtendedKey", 1, HelpTopic::kFileNotFound, kPlain,
                                kAnyKey, "<F1>", Typed(std::string(1, '\0')), 0},
                      FieldCase{"AnyKeyTakesEsc", 1, HelpTopic::kFileNotFound, kPlain, kAnyKey,
                                "<Esc>", kEscaped, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, NothingTypedOverflowsTheField) {
  pc.Type(std::string(60, 'x') + "<Enter>");
  const FieldAnswer answer =
      InputField(ui, 7, 19, 50, HelpTopic::kDescription, kPrintable, FieldKind::kMenuDescription);
  EXPECT_EQ(answer.Text, std::string(50, 'x'));
  // 60 keys for 50 places: each of the last ten is refused with its own beep, and the field stays
  // open for Enter.
  EXPECT_EQ(Beeps(), 10);
}

// Positions given to InputField are relative to the text window: column 3, row 1 in a window
// starting at 11, 6 is screen column 13, row 6.
TEST_F(UiTest, FieldEchoesAtItsPositionInTheTextWindow) {
  pc.con().Window(11, 6, 60, 15);
  pc.con().GotoXY(1, 1);
  // The filler shows exactly which cells the field touches. The shots start one cell before it, so
  // "#", five field cells and "##" must appear.
  pc.con().Write(std::string(20, '#'));
  pc.Type(std::string("ab") + Look + "<Bksp>" + Look + "<Enter>");
  InputField(ui, 3, 1, 5, HelpTopic::kCategoryCode, kPrintable);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].Bytes(12, 6, 8), "#ab   ##");  // the field is cleared to its width first
  EXPECT_EQ(shots[1].Bytes(12, 6, 8), "#a    ##");
}

struct HintCase {
  FieldKind kind;
  int column;
  // Screen column of the 26-character hint, which stands in the row above the field.
  int hint_column;
  // What the field writes in front of itself once repetition D has been chosen.
  std::string prefix;
  int field_column;  // after the prefix
};
class DescriptionHintTest : public UiTest, public ::testing::WithParamInterface<HintCase> {};

// Three shots follow the hint: shown while the field is empty, gone after "a", back after
// Backspace. Enter on the empty field must then clear it from the screen as well.
TEST_P(DescriptionHintTest, HintComesAndGoesWithTheEmptyField) {
  const HintCase& c = GetParam();
  const std::string hint = "(Enter a / for repetition)";
  pc.Type(std::string(Look) + "a" + Look + "<Bksp>" + Look + "<Enter>");
  EXPECT_EQ(InputField(ui, c.column, 19, 50, HelpTopic::kDescription, kPrintable, c.kind).Text, "");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].Bytes(c.hint_column, 18, 26), hint);
  // The mask keeps the blink bit and the foreground and ignores the background: 0x8B is 0x80 for
  // blinking plus colour 11. The slash is the tenth character of the hint, hence + 9.
  EXPECT_EQ(shots[0].Attr(c.hint_column + 9, 18) & 0x8F, 0x8B);  // "/" blinks in light cyan
  EXPECT_EQ(shots[0].Attr(c.hint_column + 10, 18) & 0x8F, 15);
  EXPECT_EQ(shots[1].Bytes(c.hint_column, 18, 26), std::string(26, ' '));
  EXPECT_EQ(shots[2].Bytes(c.hint_column, 18, 26), hint);  // re-armed at the starting column
  EXPECT_EQ(pc.Text(c.hint_column, 18, 26), std::string(26, ' '));
  EXPECT_EQ(stack.LastRepetitionCode, ' ');
}

TEST_P(DescriptionHintTest, SlashOpensTheRepetitionMenu) {
  const HintCase& c = GetParam();
  // The "d" is taken by the menu. The "x<Bksp>" then empties the field again, which would bring
  // the hint back if it were still armed.
  pc.Type(std::string("/") + Look + "d" + "x<Bksp>" + Look + "Lunch" + "<Enter>");
  // A value the menu does not produce here, so the 'D' found afterwards must come from the key
  // "d", stored in upper case.
  stack.LastRepetitionCode = 'Q';
  EXPECT_EQ(InputField(ui, c.column, 19, 50, HelpTopic::kDescription, kPrintable, c.kind).Text,
            "Lunch");
  EXPECT_EQ(stack.LastRepetitionCode, 'D');
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].Bytes(16, 5, 50).find(" Repetition Menu "), std::string::npos);
  // The hint stays away: the field no longer starts at its starting column.
  EXPECT_EQ(shots[1].Bytes(c.hint_column, 18, 26), std::string(26, ' '));
  EXPECT_EQ(pc.Text(c.column, 19, static_cast<int>(c.prefix.size()) + 5), c.prefix + "Lunch");
  // Ties the columns of the table together: 7 + 12 = 19 and 20 + 14 = 34.
  EXPECT_EQ(c.column + static_cast<int>(c.prefix.size()), c.field_column);
  EXPECT_EQ(pc.Char(c.hint_column + 9, 18), ' ');
}

// The two kinds differ in the blanks of their prefix as well as in the hint's column. The test
// names are built from the starting column, so a further case needs a column of its own.
INSTANTIATE_TEST_SUITE_P(
    Columns, DescriptionHintTest,
    ::testing::Values(HintCase{FieldKind::kMenuDescription, 7, 29, "Rep=D, Desc=", 19},
                      HintCase{FieldKind::kDescription, 20, 45, "Rep= D, Desc= ", 34}),
    [](const auto& test) { return "Column" + std::to_string(test.param.column); });

// Leaving the menu without a choice writes no prefix: the text still starts at column 20, the code
// stays blank and the hint is shown again.
TEST_F(UiTest, RepetitionMenuLeftWithEscKeepsTheHintArmed) {
  pc.Type(std::string("/<Esc>") + Look + "abc<Enter>");
  EXPECT_EQ(
      InputField(ui, 20, 19, 50, HelpTopic::kDescription, kPrintable, FieldKind::kDescription).Text,
      "abc");
  EXPECT_EQ(stack.LastRepetitionCode, ' ');
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(45, 18, 26), "(Enter a / for repetition)");
  EXPECT_EQ(pc.Text(20, 19, 5), "abc  ");
}

// The menu opens only for a slash typed into an empty description; after "a" it is ordinary text.
TEST_F(UiTest, SlashLaterInADescriptionIsAPlainCharacter) {
  pc.Type("a/b<Enter>");
  EXPECT_EQ(
      InputField(ui, 20, 19, 50, HelpTopic::kDescription, kPrintable, FieldKind::kDescription).Text,
      "a/b");
  pc.Type("/<Enter>");  // not a description field: no menu
  EXPECT_EQ(InputField(ui, 20, 10, 10, HelpTopic::kDate, Chars("/-0123456789 ")).Text, "/");
}

// The kind of the field, not its width or its column, makes a description: a plain field of 50
// characters takes "/" as it is, and a description in a pop-up that starts at column 7 has its
// hint where the pop-ups have it.
TEST_F(UiTest, TheKindMakesTheDescription) {
  // Column and width match those of a description field, but the kind is left at its default.
  pc.Type("/<Enter>");
  EXPECT_EQ(InputField(ui, 20, 19, 50, HelpTopic::kDescription, kPrintable).Text, "/");
  EXPECT_EQ(stack.LastRepetitionCode, ' ');
  pc.Type(std::string(Look) + "a<Enter>");
  InputField(ui, 7, 19, 50, HelpTopic::kDescription, kPrintable, FieldKind::kDescription);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(45, 18, 26), "(Enter a / for repetition)");
  // Column 29 is where kMenuDescription puts its hint; starting at column 7 alone must not move it
  // there.
  EXPECT_EQ(shots[0].Bytes(29, 18, 9), std::string(9, ' '));
}

// The field is in the window's first row, screen row 10, so its hint would belong in row 0 of the
// window. It has to be left out, not moved into the field's own row.
TEST_F(UiTest, HintAboveTheWindowIsNotWritten) {
  pc.con().Window(1, 10, 80, 20);
  pc.Type("ab<Enter>");
  EXPECT_EQ(
      InputField(ui, 7, 1, 50, HelpTopic::kDescription, kPrintable, FieldKind::kMenuDescription)
          .Text,
      "ab");
  EXPECT_EQ(pc.Text(1, 10, 9), "      ab ");  // nothing of the hint landed in the field's row
  EXPECT_EQ(pc.Text(29, 9, 26), std::string(26, ' '));
}

TEST_F(UiTest, F1OpensTheHelpWithTheFieldsTopicAndTheFieldGoesOn) {
  // The "x" closes the help and must not reach the field, which holds "a" before the help and goes
  // on with "b" after it.
  pc.Type(std::string("a<F1>") + Look + "x" + "b<Enter>");
  EXPECT_EQ(InputField(ui, 5, 3, 5, HelpTopic::kCategoryCode, kPrintable).Text, "ab");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(38, 3, 6), " Help ");
  // No help file was written for this test, so the help shows its message about the missing file.
  EXPECT_EQ(shots[0].Bytes(12, 6, 41), "             Cannot find file VRN_HLP.MSG");
  EXPECT_EQ(pc.Text(38, 3, 6), "      ");  // closed again
}

// F2 to F9 end a field with their scan codes; F1 (the help) and F10 do not.
TEST_F(UiTest, FunctionKeysF2ToF9Only) {
  for (int n = 2; n <= 9; ++n) {
    pc.Type("<F" + std::to_string(n) + ">");
    EXPECT_EQ(InputField(ui, 5, 3, 2, HelpTopic::kNotifyDays, kDigits),
              FunctionKey(static_cast<std::uint8_t>(0x3A + n)))
        << n;
  }
  // The help opened by F1 swallows the "x"; in this digits-only field it would have cost a second
  // beep. The one beep counted is for F10.
  pc.Type("<F1>x<F10>4<Enter>");
  EXPECT_EQ(InputField(ui, 5, 3, 2, HelpTopic::kNotifyDays, kDigits), Typed("4"));
  EXPECT_EQ(Beeps(), 1);
}

struct DateCase {
  std::string text;
  bool ok;
  // Compared for failures too: it holds the parts converted before the bad one, and zeros from
  // there on.
  ParsedDate date;
};

// Slash, hyphen and blank all separate the parts, and the last part is everything behind the
// second separator. Conversion stops at the first bad part, so "1-xx-1990" keeps month 1 but
// leaves the year 0. A lone Esc character counts as success, with a fixed date and Escaped set.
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
    // Starting from values that no case expects shows that the parser resets the whole result,
    // even for an empty string.
    ParsedDate d{7, 7, 7, true};
    EXPECT_EQ(ParseDate(c.text, d), c.ok) << c.text;
    EXPECT_EQ(d.Month, c.date.Month) << c.text;
    EXPECT_EQ(d.Day, c.date.Day) << c.text;
    EXPECT_EQ(d.Year, c.date.Year) << c.text;
    EXPECT_EQ(d.Escaped, c.date.Escaped) << c.text;
  }
}

// Same rules with two parts. The month's range is not checked here: "13" fails because the year is
// missing, yet 13 stays in Month. Day is not compared.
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
  // When set, the expected end is kEsc and the text is empty.
  bool escaped = false;
};
class EditDescriptionTest : public UiTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditDescriptionTest, Keys) {
  const EditCase& c = GetParam();
  pc.Type(c.keys);
  char code = ' ';
  // "Dentist" is the template that Right and End copy from; the field itself starts empty at
  // column 20, row 12.
  const FieldAnswer answer = EditDescription(ui, "Dentist", code, 20, 12);
  EXPECT_EQ(answer.End, c.escaped ? FieldEnd::kEsc : FieldEnd::kEntered);
  EXPECT_EQ(answer.Text, c.result);
  EXPECT_EQ(Beeps(), c.beeps);
  // None of these scripts opens the repetition menu, so the caller's code must come back
  // unchanged.
  EXPECT_EQ(code, ' ');
  EXPECT_TRUE(pc.io().ScriptEmpty());
}

// The template is read at the position where the typed text ends: after "Ma", End adds "ntist" and
// gives "Mantist". Beyond its seven characters each Right adds a blank. Left deletes like
// Backspace, and both beep when nothing is left.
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
        EditCase{"Esc", "abc<Esc>", "", 0, true},
        EditCase{"RightPastTheEndOfTheTemplateGivesBlanks", "<End><Right><Right><Enter>",
                 "Dentist  ", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The first Right fills place 50 with a blank, since the template is long used up. The second
// Right and the "b" find the field full and beep once each.
TEST_F(UiTest, EditDescriptionStopsAt50) {
  pc.Type(std::string(49, 'a') + "<Right><Right>b<Enter>");
  char code = ' ';
  EXPECT_EQ(EditDescription(ui, "Dentist", code, 20, 12).Text, std::string(49, 'a') + " ");
  EXPECT_EQ(Beeps(), 2);
}

// The code goes in and out through the caller's variable. The menu offers the current 'W' for
// Enter, and accepting it keeps 'W' and puts the prefix in front of the text.
TEST_F(UiTest, EditDescriptionHintAndRepetition) {
  pc.Type(std::string(Look) + "/" + Look + "<Enter>" + "Lunch" + Look + "<Enter>");
  char code = 'W';
  EXPECT_EQ(EditDescription(ui, "Dentist", code, 20, 12).Text, "Lunch");
  EXPECT_EQ(code, 'W');
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].Bytes(45, 11, 26), "(Enter a / for repetition)");
  EXPECT_EQ(shots[1].Bytes(17, 18, 45), "Esc - Deletes repetition factor   RETURN = W ");
  EXPECT_EQ(shots[2].Bytes(45, 11, 26), std::string(26, ' '));
  // The prefix takes 14 columns and "Lunch" 5, which makes the 19 read here.
  EXPECT_EQ(pc.Text(20, 12, 19), "Rep= W, Desc= Lunch");
  EXPECT_EQ(pc.Text(45, 11, 26), std::string(26, ' '));
}

}  // namespace
}  // namespace vrn::uitest
