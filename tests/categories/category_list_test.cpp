/*
 * Checks the category list window and the helpers around category codes: the F9 key in a field,
 * the test for a valid code, its normal form and the lookup in the table. The window tests share a
 * fixture with a simulated PC, a window stack and a table filled through Add. Keys come from a
 * script, and a tick in that script takes a picture of the screen while a window is still open.
 * The normalising and lookup tests need no screen and work on plain strings and tables.
 */
#include "categories/category_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/side_records.h"
#include "testkit/case_names.h"
#include "testkit/harness.h"
#include "testkit/screens.h"
#include "testkit/test_pc.h"
#include "ui/input_field.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn {
namespace {

class CategoryListTest : public ::testing::Test {
 protected:
  CategoryListTest() {
    testkit::PrepareUi(ui, {.repetition_menu = false});
    pc.con().SetTextAttr(0x1F);
    // A <Tick:1> in a key script runs this handler, so the number of shots tells how often a
    // window was open at that point.
    pc.machine().SetTickHandler([this] { shots.push_back(pc.Shot()); });
  }
  // Slots count from 1, so the count goes up first and then names the new slot. " = " and the
  // description are filled or cut to 27 characters, which leaves 24 for the description.
  void Add(std::string_view code, std::string_view description) {
    ++categories.Count;
    categories.Slot(categories.Count).CategoryCode.Assign(code);
    std::string text = " = " + std::string(description);
    text.resize(27, ' ');
    categories.Slot(categories.Count).CategoryText.Assign(text);
  }

  testkit::TestPc pc;
  WindowStack stack;
  ColourSet colours;
  // Members are built in the order of their declaration, so pc, stack and colours must stay above
  // ui, which is made from them.
  Ui ui{pc.machine(), stack, colours};
  CategoryTable categories;
  std::vector<testkit::ScreenShot> shots;
};

TEST_F(CategoryListTest, FifteenCategoriesSpanRowsThreeToTwentyTwo) {
  // Two blanks are put before the letter, giving codes from "  A" to "  O" that fill all three
  // characters.
  for (int i = 1; i <= 15; ++i) {
    Add(std::string(1, static_cast<char>('A' + i - 1)).insert(0, "  "),
        "Description " + std::to_string(i));
  }
  // Read before the list opens, from the column just right of its border, to show later that no
  // shadow was drawn there.
  const std::uint8_t outside = pc.Attr(62, 10);
  ShowCategoryList(ui, categories);
  // With n categories the outer frame starts on row 3, the inner box on row 4, category i is on
  // row 4 + i, the box closes on row n + 5, row n + 6 is free and the frame ends on row n + 7. For
  // 15 that gives 19, 20, 21 and 22.
  EXPECT_EQ(pc.Char(20, 3), 0xD5);
  EXPECT_EQ(pc.Char(61, 3), 0xB8);
  EXPECT_EQ(pc.Char(20, 22), 0xD4);
  EXPECT_EQ(pc.Char(61, 22), 0xBE);
  EXPECT_EQ(pc.Text(34, 3, 15), " Category List ");
  EXPECT_EQ(pc.Text(21, 4, 40), "   ┌────────────────────────────────┐   ");
  // Code and stored description side by side; column 56 stays blank before the box's side.
  EXPECT_EQ(pc.Text(21, 5, 40), "   │   A = Description 1" + std::string(11, ' ') + " │   ");
  EXPECT_EQ(pc.Text(21, 19, 40), "   │   O = Description 15" + std::string(10, ' ') + " │   ");
  EXPECT_EQ(pc.Text(21, 20, 40), "   └────────────────────────────────┘   ");
  EXPECT_EQ(pc.Text(21, 21, 40), std::string(40, ' '));
  // Shown in the current foreground on the window background; no shadow.
  EXPECT_EQ(pc.Attr(26, 5), 0x4F);
  EXPECT_EQ(pc.Attr(62, 10), outside);
  // The pop-up stays open; the cursor waits at the start of the free row.
  EXPECT_EQ(stack.Depth, 1);
  EXPECT_EQ(pc.con().WhereX(), 1);
  // The cursor is counted inside the window, whose first row is screen row 4: the free row 21 is
  // 21 - 3 = 18.
  EXPECT_EQ(pc.con().WhereY(), 18);
}

TEST_F(CategoryListTest, EmptyTableShowsAnEmptyBox) {
  ShowCategoryList(ui, categories);
  // With no category the frame ends on row 0 + 7, and the free row 6 is row 3 of the window.
  EXPECT_EQ(pc.Char(20, 7), 0xD4);
  EXPECT_EQ(pc.Text(21, 4, 40), "   ┌────────────────────────────────┐   ");
  EXPECT_EQ(pc.Text(21, 5, 40), "   └────────────────────────────────┘   ");
  EXPECT_EQ(pc.con().WhereY(), 3);
}

// F9 in a category field: the list until a key, then the field is asked again with an empty
// answer.
TEST_F(CategoryListTest, F9InAFieldShowsTheListUntilAKey) {
  Add("MSC", "Miscellaneous");
  pc.con().GotoXY(1, 10);
  pc.con().Write(" Enter category (F9-Category list) ");
  // F9 opens the list, the tick takes its picture, x closes it and is not typed into the field,
  // and "hol" answers the second question.
  pc.Type("<F9><Tick:1>xhol<Enter>");
  const platform::VideoImage before = pc.machine().video().Snapshot();
  int asked = 0;
  FieldAnswer answer;
  do {
    ++asked;
    answer = InputField(ui, 36, 10, 3, HelpTopic::kCategoryCode, CharRange(' ', '~'));
    CategoryListOnF9(ui, answer, categories);
  } while (answer.Text == " ");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(answer, (FieldAnswer{FieldEnd::kEntered, "hol", 0}));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots.at(0).Bytes(21, 5, 24), "   \xB3 MSC = Miscellaneous");
  // With one category the free row is 1 + 6 = 7, where ShowCategoryList leaves the cursor and the
  // prompt is then written.
  EXPECT_EQ(shots.at(0).Bytes(21, 7, 31), " Press any key to continue ... ");
  EXPECT_EQ(stack.Depth, 0);
  EXPECT_EQ(pc.Text(1, 10, 35), " Enter category (F9-Category list) ");
  EXPECT_EQ(pc.Char(21, 5), before[platform::CellOffset(21, 5)]);
}

TEST_F(CategoryListTest, OtherAnswersAreLeftAlone) {
  for (FieldAnswer answer :
       {FieldAnswer{FieldEnd::kEntered, "hol", 0}, FieldAnswer{FieldEnd::kEsc, "", 0},
        FieldAnswer{FieldEnd::kFunctionKey, "", 0x44}, FieldAnswer{FieldEnd::kEntered, "", 0}}) {
    // A copy from before the call, since CategoryListOnF9 may change the answer it is given.
    const FieldAnswer kept = answer;
    CategoryListOnF9(ui, answer, categories);  // no key in the script: it must not wait
    EXPECT_EQ(answer, kept);
  }
  EXPECT_EQ(stack.Depth, 0);
}

struct CodeCase {
  const char* typed;
  bool valid;
  bool message;
};
class CodeValidityTest : public CategoryListTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeValidityTest, AcceptedUnlessEmptyBlankOrANumber) {
  const CodeCase& c = GetParam();
  // A key is scripted only where a message is expected. The tick before it takes the picture that
  // the check on the number of shots relies on.
  if (c.message) pc.Type("<Tick:1>x");
  EXPECT_EQ(IsValidCategoryCode(ui, c.typed), c.valid) << "'" << c.typed << "'";
  EXPECT_EQ(shots.size(), c.message ? 1u : 0u);
  if (c.message) {
    EXPECT_NE(shots[0].Bytes(1, 6, 80).find("The category code must contain at least one letter"),
              std::string::npos);
  }
  EXPECT_EQ(stack.Depth, 0);
}

// Blank codes are refused without a message, numbers with one. Leading blanks, a sign and hex
// digits after $ still make a number, but a trailing blank does not, so "12 " passes. So do a lone
// "$" or "+", although they contain no letter.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeValidityTest,
    ::testing::Values(
        CodeCase{"", false, false}, CodeCase{" ", false, false}, CodeCase{"  ", false, false},
        CodeCase{"   ", false, false}, CodeCase{"12", false, true}, CodeCase{"$1F", false, true},
        CodeCase{" -3", false, true}, CodeCase{"+7", false, true}, CodeCase{"1A", true, false},
        CodeCase{"12 ", true, false}, CodeCase{"$", true, false}, CodeCase{"+", true, false},
        CodeCase{"$1G", true, false}, CodeCase{"hol", true, false}, CodeCase{"\x1B", true, false}),
    [](const auto& test) { return testkit::CaseName(test.param.typed); });

struct NormalCase {
  const char* typed;
  const char* stored;
};
class NormaliseTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormaliseTest, RightAlignedUpperCase) {
  // A copy of its own, because NormaliseCategoryCode changes the string in place.
  std::string text = GetParam().typed;
  NormaliseCategoryCode(text);
  EXPECT_EQ(text, GetParam().stored);
}

// The result is three characters wide, filled from the left. A typed trailing blank counts as a
// character, so "a " becomes " A " and not "  A", while an empty code stays empty.
INSTANTIATE_TEST_SUITE_P(Codes, NormaliseTest,
                         ::testing::Values(NormalCase{"b", "  B"}, NormalCase{" b", "  B"},
                                           NormalCase{"a ", " A "}, NormalCase{"1a", " 1A"},
                                           NormalCase{"Ab", " AB"}, NormalCase{"hol", "HOL"},
                                           NormalCase{"x-1", "X-1"}, NormalCase{"", ""}),
                         [](const auto& test) { return testkit::CaseName(test.param.typed); });

struct LookupCase {
  const char* code;
  bool exists;
  int index;
};
class LookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, ExactCodesInTableOrder) {
  CategoryTable table;
  // HOL is in slots 2 and 5, and the lookup must give 2, the first match.
  for (const char* code : {"MSC", "HOL", "  H", " A ", "HOL"}) {
    table.Slot(++table.Count).CategoryCode.Assign(code);
  }
  const LookupCase& c = GetParam();
  EXPECT_EQ(CategoryExists(c.code, table), c.exists);
  // A miss gives the last index, 5, which is also a real slot. The index alone does not tell a hit
  // from a miss, so a caller has to ask CategoryExists as well.
  EXPECT_EQ(FindCategory(c.code, table), c.index);
}

INSTANTIATE_TEST_SUITE_P(Codes, LookupTest,
                         ::testing::Values(LookupCase{"MSC", true, 1}, LookupCase{"HOL", true, 2},
                                           LookupCase{"  H", true, 3}, LookupCase{" A ", true, 4},
                                           // Not normalised, or not there: the last index.
                                           LookupCase{"H", false, 5}, LookupCase{"  A", false, 5},
                                           LookupCase{"hol", false, 5},
                                           LookupCase{"XYZ", false, 5}),
                         [](const auto& test) { return testkit::CaseName(test.param.code); });

TEST(FindCategoryTest, EmptyTableGivesZero) {
  const CategoryTable table;
  EXPECT_FALSE(CategoryExists("MSC", table));
  // The last index of an empty table is 0, which is no slot, as they count from 1.
  EXPECT_EQ(FindCategory("MSC", table), 0);
}

}  // namespace
}  // namespace vrn
