/*
 * Types answers into the month prompt and checks what comes back. All keys are queued first,
 * because JumpMenu asks again within one call after a refused answer. An accepted month replaces
 * the selected date, while Esc leaves it alone.
 */
#include "events/jump_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "lists_fixture.h"

namespace vrn::liststest {
namespace {

struct JumpCase {
  const char* name;
  const char* keys;
  bool jumped;
  // Compared only when jumped is true; refused cases leave both at 0.
  int month;  // of the typed month
  int year;
};
class JumpTest : public ListsTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, AcceptedAndRefusedMonths) {
  const JumpCase& c = GetParam();
  // No accepted case shares this month, day or year, so a field left unset shows up.
  section.Selected.Month = 5;
  section.Selected.Day = 17;
  section.Selected.Year = 1995;
  pc.Type(std::string(Look) + c.keys);
  const MonthRequest request = JumpMenu(state, section);
  EXPECT_TRUE(pc.io().ScriptEmpty());  // every refused answer was asked again
  EXPECT_TRUE(shots.at(0).Shows(" Enter new month and year (mm-ccyy, Esc-Exits)"));
  // The corner takes three bytes in UTF-8, so substr keeps one character.
  EXPECT_EQ(shots.at(0).Text(12, 11, 58).substr(0, 3), "╒");
  // The month loop is asked to build the typed month, from its first day.
  EXPECT_EQ(request, c.jumped ? MonthRequest::kRedraw : MonthRequest::kStay);
  if (c.jumped) {
    EXPECT_EQ(section.Selected.Month, c.month);
    EXPECT_EQ(section.Selected.Year, c.year);
    EXPECT_EQ(section.Selected.Day, 1);
  } else {
    EXPECT_EQ(section.Selected.Month, 5);
    EXPECT_EQ(section.Selected.Day, 17);
    EXPECT_EQ(section.Selected.Year, 1995);
  }
}

// January 1989 and December 2050 are accepted, the months just outside refused; 50 becomes 2050
// but 99 becomes 1999.
INSTANTIATE_TEST_SUITE_P(
    Months, JumpTest,
    ::testing::Values(
        JumpCase{"TwoDigitYear50", "2-50<Enter>", true, 2, 2050},
        JumpCase{"Slash", "1/1989<Enter>", true, 1, 1989},
        JumpCase{"Blank", "12 2050<Enter>", true, 12, 2050},
        JumpCase{"TwoDigitYear99", "7-99<Enter>", true, 7, 1999},
        JumpCase{"MonthThirteenAskedAgain", "13<Enter>13-1990<Enter>3-1990<Enter>", true, 3, 1990},
        JumpCase{"Before1989AskedAgain", "12-1988<Enter><Esc>", false, 0, 0},
        JumpCase{"After2050AskedAgain", "1-2051<Enter>0-1990<Enter><Esc>", false, 0, 0},
        JumpCase{"FunctionKeyAskedAgain", "<F5><Esc>", false, 0, 0},
        JumpCase{"Esc", "<Esc>", false, 0, 0}),
    [](const ::testing::TestParamInfo<JumpCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrn::liststest
