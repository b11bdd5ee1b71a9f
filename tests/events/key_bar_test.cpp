/*
 * Checks the key bar's text, colours and final cursor position for each view, then separately the
 * box around it. The bar sits on row 24 from column 5, inside a box spanning columns 3 to 78 and
 * rows 22 to 25. The two are drawn by separate calls, so neither test depends on the other.
 */
#include "events/key_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/ui_fixture.h"

namespace vrn::uitest {
namespace {

struct KeyBarCase {
  const char* name;
  KeyBarView view;
  bool colour;
  const char* items;
};
class KeyBarViewTest : public UiTest, public ::testing::WithParamInterface<KeyBarCase> {};

TEST_P(KeyBarViewTest, ItemsOfTheView) {
  const KeyBarCase& c = GetParam();
  // Must be set before drawing: without colour the calendar's bar loses A-Col.
  colours.IsColour = c.colour ? 1 : 0;
  const std::string items = c.items;
  KeyBar(ui, c.view);
  // The extra column must be blank, which catches a bar longer than expected.
  EXPECT_EQ(pc.Text(5, 24, static_cast<int>(items.size()) + 1), items + " ");
  // Every item's first letter in the key colour, the rest in yellow.
  EXPECT_EQ(pc.Attr(5, 24) & 0x0F, kKeyColour);
  // "Alt" fills columns 5 to 7 in the key colour; the first item's letter comes at 5 + 6 = 11.
  EXPECT_EQ(pc.Attr(7, 24) & 0x0F, kKeyColour);
  EXPECT_EQ(pc.Attr(8, 24) & 0x0F, 14);
  EXPECT_EQ(pc.Attr(11, 24) & 0x0F, kKeyColour);
  EXPECT_EQ(pc.Attr(12, 24) & 0x0F, 14);
  EXPECT_EQ(pc.con().TextAttr() & 0x0F, 15);
  // The calendar's 72 characters leave the cursor at 77, just inside the border.
  EXPECT_EQ(pc.con().WhereX(), 5 + static_cast<int>(items.size()));
}

// J, F, B and R appear only in the calendar's bar.
INSTANTIATE_TEST_SUITE_P(
    Views, KeyBarViewTest,
    ::testing::Values(
        KeyBarCase{"Calendar", KeyBarView::kCalendar, true,
                   "Alt:  T-Txt D-Cat V-Old J-Jmp F-For B-Bac R-Rep U-Upd A-Col P-Prt E-Exit"},
        KeyBarCase{"CalendarMonochrome", KeyBarView::kCalendar, false,
                   "Alt:  T-Txt D-Cat V-Old J-Jmp F-For B-Bac R-Rep U-Upd P-Prt E-Exit"},
        KeyBarCase{"List", KeyBarView::kTextDisplay, true,
                   "Alt:  C-Cal D-Cat V-Old U-Upd A-Col P-Prt E-Exit"},
        KeyBarCase{"Category", KeyBarView::kCategoryDisplay, true,
                   "Alt:  C-Cal T-Txt D-Cat V-Old U-Upd A-Col P-Prt E-Exit"},
        KeyBarCase{"Past", KeyBarView::kPastList, true,
                   "Alt:  C-Cal T-Txt D-Cat A-Col P-Prt E-Exit"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, KeyBarBoxIsADoubleLineBox) {
  KeyBarBox(ui);
  EXPECT_EQ(pc.Char(3, 22), 0xC9);
  for (int col = 4; col <= 77; ++col) EXPECT_EQ(pc.Char(col, 22), 0xCD) << col;
  for (int col = 4; col <= 77; ++col) EXPECT_EQ(pc.Char(col, 25), 0xCD) << col;
  EXPECT_EQ(pc.Char(78, 22), 0xBB);
  EXPECT_EQ(pc.Char(3, 23), 0xBA);
  EXPECT_EQ(pc.Char(78, 24), 0xBA);
  EXPECT_EQ(pc.Char(40, 23), ' ');
  EXPECT_EQ(pc.Char(3, 25), 0xC8);
  EXPECT_EQ(pc.Char(78, 25), 0xBC);
  EXPECT_EQ(pc.Char(79, 25), ' ');
  EXPECT_EQ(pc.Attr(3, 22) & 0x0F, 15);
  // Row 25 is the bottom screen line, where a line end would scroll everything up.
  EXPECT_TRUE(pc.io().scrolled_rows().empty());
}

}  // namespace
}  // namespace vrn::uitest
