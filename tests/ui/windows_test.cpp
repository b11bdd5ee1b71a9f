/*
 * Checks the window stack: drawing frames and shadows, saving what lies under a pop-up, and
 * putting it back in reverse order. Opening a pop-up takes a slot that holds the covered screen
 * and the cursor, then makes its inside the text window; closing restores the slot and chooses
 * between the whole screen and the pop-up below. Many tests fill video memory with a pattern
 * first, so that a byte restored wrongly or not at all shows up. Limits are covered too: a partial
 * save area, a full stack, a maximum depth and a close with nothing open.
 */
#include "ui/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/video.h"
#include "testkit/case_names.h"
#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

using platform::CellOffset;

// Each cell is a character byte at an even offset and an attribute byte after it, 160 bytes to a
// row. The area therefore runs from the attribute of column 1 to the character of column 68 in row
// 1, and from the attribute of column 1 in row 2 to the attribute of column 78 in row 22 (3515 =
// 21 * 160 + 155). Rows 23 to 25 and the end of row 1 lie outside it.
bool InSavedArea(std::size_t offset) {
  return (offset >= 1 && offset <= 134) || (offset >= 161 && offset <= 3515);
}

struct PopUpCase {
  const char* name;
  int x1, y1, x2, y2;
  WindowStyle style;
};

class SavedAreaTest : public UiTest, public ::testing::WithParamInterface<PopUpCase> {};

// Closing puts back exactly the saved area; every byte outside it keeps what the pop-up drew.
TEST_P(SavedAreaTest, CloseRestoresTheSavedAreaAndNothingElse) {
  const PopUpCase& c = GetParam();
  FillPattern();
  const platform::VideoImage before = pc.machine().video().Snapshot();
  OpenWindow(ui, c.x1, c.y1, c.x2, c.y2, 2, c.style, " Title ");
  pc.con().Write("text inside the pop-up");
  // Bytes outside the saved area are compared with this copy, so it must be taken after the last
  // write into the pop-up and before the close.
  const platform::VideoImage open = pc.machine().video().Snapshot();
  CloseWindow(ui, AfterClose::kPopUpBelow);
  const platform::VideoImage after = pc.machine().video().Snapshot();
  for (std::size_t i = 0; i < platform::kVideoBufferSize; ++i) {
    if (InSavedArea(i)) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    } else {
      ASSERT_EQ(after[i], open[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(stack.Depth, 0);
}

// The first three cases reach past the saved area. The shadow of the first falls on row 23, the
// second covers the end of row 1, and the third covers rows 23 to 25 as well.
INSTANTIATE_TEST_SUITE_P(
    PopUps, SavedAreaTest,
    ::testing::Values(PopUpCase{"OverTheKeyBar", 10, 20, 40, 22, WindowStyle::kShadowed},
                      PopUpCase{"OverTheClockRow", 60, 1, 79, 4, WindowStyle::kShadowed},
                      PopUpCase{"WholeScreen", 1, 1, 80, 25, WindowStyle::kFramed},
                      PopUpCase{"Unframed", 5, 5, 30, 10, WindowStyle::kBare}),
    [](const auto& test) { return std::string(test.param.name); });

// The frame ends at row 22, the last saved row, so its shadow lies in row 23 and the close does
// not bring the old attributes back. Code that draws a pop-up this low has to repaint that row
// itself.
TEST_F(UiTest, ShadowCellsBelowRow22StayDarkAfterTheClose) {
  OpenWindow(ui, 10, 20, 40, 22, 4, WindowStyle::kShadowed, "");
  CloseWindow(ui, AfterClose::kWholeScreen);
  for (int col = 11; col <= 41; ++col) EXPECT_EQ(pc.Attr(col, 23), 0x08) << "column " << col;
  EXPECT_EQ(pc.Attr(10, 23), 0x07);  // left of the shadow
}

// The shadow becomes 0x08, dark grey on black, and an attribute above 0x80 keeps its blinking bit
// and becomes 0x88. Exactly 0x80 still counts as not blinking, which is why 0x80 and 0x81 are
// separate cases.
struct ShadowCase {
  std::uint8_t before, after;
};
class ShadowTest : public UiTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, DarkensOnlyTheAttribute) {
  auto& video = pc.machine().video();
  // Both cells are set before the frame is drawn, because the shadow is worked out from the
  // attribute it finds there.
  video.PutCell(31, 15, 'Q', GetParam().before);  // right of the frame
  video.PutCell(15, 16, 'R', GetParam().before);  // below the frame
  DrawFrame(ui, 10, 10, 30, 15, 1, WindowStyle::kShadowed, "");
  EXPECT_EQ(pc.Attr(31, 15), GetParam().after);
  EXPECT_EQ(pc.Attr(15, 16), GetParam().after);
  EXPECT_EQ(pc.Char(31, 15), 'Q');
  EXPECT_EQ(pc.Char(15, 16), 'R');
}

INSTANTIATE_TEST_SUITE_P(Attributes, ShadowTest,
                         ::testing::Values(ShadowCase{0x00, 0x08}, ShadowCase{0x1F, 0x08},
                                           ShadowCase{0x80, 0x08}, ShadowCase{0x81, 0x88},
                                           ShadowCase{0xFF, 0x88}),
                         [](const auto& test) {
                           static constexpr char kHex[] = "0123456789ABCDEF";
                           return std::string("Attribute") + kHex[test.param.before >> 4] +
                                  kHex[test.param.before & 0x0F];
                         });

// The shadow is one cell wide and shifted one cell right and down: for a frame of 10 to 30 by 10
// to 15 it covers column 31 in rows 11 to 16 and row 16 from column 11.
TEST_F(UiTest, ShadowCoversTheRightColumnAndTheRowBelowOnly) {
  DrawFrame(ui, 10, 10, 30, 15, 1, WindowStyle::kShadowed, "");
  EXPECT_EQ(pc.Attr(31, 10), 0x07);  // the top row casts no shadow
  for (int row = 11; row <= 16; ++row) EXPECT_EQ(pc.Attr(31, row), 0x08) << "row " << row;
  EXPECT_EQ(pc.Attr(10, 16), 0x07);
  EXPECT_EQ(pc.Attr(11, 16), 0x08);
  EXPECT_EQ(pc.Attr(32, 16), 0x07);
}

TEST_F(UiTest, ShadowAtTheScreenEdgeStaysOnTheScreen) {
  DrawFrame(ui, 50, 20, 80, 25, 1, WindowStyle::kShadowed, "");
  // The corner sits in the last cell of the screen; had drawing it scrolled the screen, it would
  // no longer be here.
  EXPECT_EQ(pc.Char(80, 25), 0xBE);
  EXPECT_EQ(pc.Attr(1, 21), 0x07);  // column 81 of row 20 would be column 1 of row 21
}

// The title starts at x1 + (x2 - x1 - length) / 2 + 1, rounded down: 25 + (30 - 14) / 2 + 1 = 34.
// "ABC" exactly fills the three columns inside 10 to 14. For the empty title the column is not
// used.
struct TitleCase {
  int x1, x2;
  const char* title;
  int title_column;
};
class TitleTest : public UiTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TitleIsCentredInTheTopLine) {
  const TitleCase& c = GetParam();
  DrawFrame(ui, c.x1, 9, c.x2, 11, 4, WindowStyle::kFramed, c.title);
  const std::string title = c.title;
  EXPECT_EQ(pc.Char(c.x1, 9), 0xD5);
  EXPECT_EQ(pc.Char(c.x2, 9), 0xB8);
  // The loop visits each column between the corners, so it also proves that the double line goes
  // on right up to both ends of the title.
  for (int col = c.x1 + 1; col < c.x2; ++col) {
    const int i = col - c.title_column;
    if (i >= 0 && i < static_cast<int>(title.size())) {
      EXPECT_EQ(pc.Char(col, 9), static_cast<std::uint8_t>(title[i])) << "column " << col;
    } else {
      EXPECT_EQ(pc.Char(col, 9), 0xCD) << "column " << col;
    }
    EXPECT_EQ(pc.Attr(col, 9), 0x4F);
  }
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleTest,
                         ::testing::Values(TitleCase{25, 55, " Confirmation ", 34},
                                           TitleCase{11, 69, " Help ", 38},
                                           TitleCase{25, 55, "", 0}, TitleCase{10, 14, "ABC", 11}),
                         [](const auto& test) {
                           std::string_view title = test.param.title;
                           while (title.starts_with(' ')) title.remove_prefix(1);
                           while (title.ends_with(' ')) title.remove_suffix(1);
                           // The columns are part of the name because test names must be unique
                           // and free of blanks, and an empty title has no text to offer.
                           return "From" + std::to_string(test.param.x1) + "To" +
                                  std::to_string(test.param.x2) + "_" +
                                  (title.empty() ? std::string("NoTitle")
                                                 : testkit::CaseName(title));
                         });

TEST_F(UiTest, FrameClearsTheInsideAndBecomesTheTextWindow) {
  // The pattern makes the blanks below meaningful: they can only come from the frame clearing its
  // inside.
  FillPattern();
  DrawFrame(ui, 25, 9, 55, 12, 4, WindowStyle::kFramed, "");
  EXPECT_EQ(pc.Char(25, 10), 0xB3);
  EXPECT_EQ(pc.Char(55, 11), 0xB3);
  EXPECT_EQ(pc.Text(26, 10, 29), std::string(29, ' '));
  EXPECT_EQ(pc.Attr(40, 11), 0x4F);
  EXPECT_EQ(pc.Char(25, 12), 0xD4);
  EXPECT_EQ(pc.Char(40, 12), 0xCD);
  EXPECT_EQ(pc.Char(55, 12), 0xBE);
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{26, 10, 54, 11}));
}

TEST_F(UiTest, BlinkingBackgroundSetsBit7OfTheFrameOnly) {
  OpenWindow(ui, 25, 9, 55, 11, 4 + 8, WindowStyle::kShadowed, " Confirmation ");
  EXPECT_EQ(pc.Attr(25, 9), 0xCF);
  EXPECT_EQ(pc.con().TextAttr() & 0xF0, 0x40);  // the text inside is on plain red
  // The stack keeps the background as it was given, 12 with the blinking part, while the console
  // writes on 4. Code that takes the colour from the stack has to allow for values above 7.
  EXPECT_EQ(stack.Background, 12);
}

TEST_F(UiTest, OpenSetsTheWindowCursorAndBackground) {
  pc.con().GotoXY(7, 3);
  OpenWindow(ui, 10, 5, 50, 15, 2, WindowStyle::kFramed, "");
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{11, 6, 49, 14}));
  EXPECT_EQ(pc.con().WhereX(), 1);
  EXPECT_EQ(pc.con().WhereY(), 1);
  EXPECT_EQ((pc.con().TextAttr() >> 4) & 7, 2);
  // The slot keeps the cursor from before the open, counted in the text window of that moment.
  // Slots are numbered from 1.
  EXPECT_EQ(stack.Slot(1).SavedCursorX, 7);
  EXPECT_EQ(stack.Slot(1).SavedCursorY, 3);
  EXPECT_EQ(stack.CurrentWindow.X1, 11);
  EXPECT_EQ(stack.CurrentWindow.Y2, 14);

  OpenWindow(ui, 20, 8, 40, 12, 3, WindowStyle::kBare, "");  // unframed: the rectangle itself
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{20, 8, 40, 12}));
  EXPECT_EQ(stack.Depth, 2);
}

// Closing the inner of two pop-ups without keeping its window gives the whole screen and the
// main background, while CurrentWindow names the outer pop-up; the cursor goes back to where
// it stood in the outer pop-up, counted in the window now set.
TEST_F(UiTest, NestedCloseWithAndWithoutKeepingTheWindow) {
  OpenWindow(ui, 10, 5, 50, 15, 2, WindowStyle::kFramed, "");
  pc.con().GotoXY(3, 4);
  OpenWindow(ui, 20, 8, 40, 12, 3, WindowStyle::kFramed, "");
  CloseWindow(ui, AfterClose::kWholeScreen);
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{1, 1, 80, 25}));
  EXPECT_EQ((pc.con().TextAttr() >> 4) & 7, colours.Background);
  EXPECT_EQ(stack.CurrentWindow.X1, 11);
  EXPECT_EQ(stack.CurrentWindow.Y1, 6);
  EXPECT_EQ(stack.Background, 2);
  // The saved position is relative: 3, 4 stood at screen column 13, row 9 inside the outer pop-up,
  // but with the whole screen set it now means column 3, row 4.
  EXPECT_EQ(pc.con().WhereX(), 3);
  EXPECT_EQ(pc.con().WhereY(), 4);
  EXPECT_EQ(stack.Depth, 1);

  OpenWindow(ui, 20, 8, 40, 12, 3, WindowStyle::kFramed, "");
  CloseWindow(ui, AfterClose::kPopUpBelow);
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{11, 6, 49, 14}));
  EXPECT_EQ((pc.con().TextAttr() >> 4) & 7, 2);
  // The cursor noted at (3, 4) of the whole screen comes back at (3, 4) of the outer pop-up.
  EXPECT_EQ(pc.con().CursorCol(), 13);
  // The outer inside starts at column 11, row 6, so 3, 4 becomes 11 + 3 - 1 = 13 and 6 + 4 - 1 =
  // 9.
  EXPECT_EQ(pc.con().CursorRow(), 9);

  // With no pop-up left below, kPopUpBelow gives the whole screen too.
  CloseWindow(ui, AfterClose::kPopUpBelow);
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{1, 1, 80, 25}));
  EXPECT_EQ(stack.Depth, 0);
}

TEST_F(UiTest, CloseAllWindowsDropsAnEmptyTopSlotWithoutTouchingTheScreen) {
  OpenWindow(ui, 10, 5, 50, 15, 2, WindowStyle::kFramed, "");
  // A slot marked empty has nothing to put back. The text is written afterwards, so a restore of
  // the old screen would wipe it and show up in the comparison.
  MarkBaseEmpty(ui);
  pc.con().Write("drawn after");
  const platform::VideoImage before = pc.machine().video().Snapshot();
  CloseAllWindows(ui, false);
  EXPECT_EQ(stack.Depth, 0);
  EXPECT_EQ(pc.machine().video().Snapshot(), before);
}

TEST_F(UiTest, CloseAllWindowsClosesEveryPopUpOrKeepsTheListViewsSlot) {
  FillPattern();
  const platform::VideoImage before = pc.machine().video().Snapshot();
  for (int i = 0; i < 3; ++i) OpenWindow(ui, 10 + i, 5 + i, 50, 15, 2, WindowStyle::kShadowed, "");
  // With true the lowest slot stays open, and the second call then closes that one. The bytes come
  // back right only if the slots are restored from the top down, as each holds the screen with the
  // pop-ups below it.
  CloseAllWindows(ui, true);
  EXPECT_EQ(stack.Depth, 1);
  CloseAllWindows(ui, false);
  EXPECT_EQ(stack.Depth, 0);
  const platform::VideoImage after = pc.machine().video().Snapshot();
  for (std::size_t i = 0; i < platform::kVideoBufferSize; ++i) {
    if (InSavedArea(i)) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{1, 1, 80, 25}));
}

TEST_F(UiTest, CloseWindowsDownToALevel) {
  for (int i = 0; i < 4; ++i) OpenWindow(ui, 10, 5, 50, 15, 2, WindowStyle::kFramed, "");
  CloseWindowsDownTo(ui, 2);
  EXPECT_EQ(stack.Depth, 2);
  // The stack is already at the level asked for, so the call must not close another window.
  CloseWindowsDownTo(ui, 2);
  EXPECT_EQ(stack.Depth, 2);
}

// Even kWholeScreen must leave the text window alone here, since there is no slot to close.
TEST_F(UiTest, CloseWithNothingOpenDoesNothing) {
  pc.con().Window(5, 5, 20, 20);
  CloseWindow(ui, AfterClose::kWholeScreen);
  EXPECT_EQ(stack.Depth, 0);
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{5, 5, 20, 20}));
}

// The extra pop-up takes no slot, so its close has to be matched with it and must not use up the
// top slot; otherwise Depth would drop while a saved pop-up is still on the screen.
TEST_F(UiTest, AFullStackDrawsWithoutSavingAndTheMatchingCloseRestoresNothing) {
  for (int i = 0; i < WindowStack::kSlots; ++i)
    OpenWindow(ui, 2 + i, 2, 70, 20, 1, WindowStyle::kFramed, "");
  ASSERT_EQ(stack.Depth, WindowStack::kSlots);
  pc.con().GotoXY(4, 5);
  OpenWindow(ui, 30, 8, 60, 12, 3, WindowStyle::kFramed, " Extra ");
  EXPECT_EQ(stack.Depth, WindowStack::kSlots);
  EXPECT_EQ(pc.Char(30, 8), 0xD5);
  const platform::VideoImage extra = pc.machine().video().Snapshot();
  CloseWindow(ui, AfterClose::kPopUpBelow);
  EXPECT_EQ(pc.machine().video().Snapshot(), extra);  // nothing was saved under it
  EXPECT_EQ(stack.Depth, WindowStack::kSlots);
  // This is the inside of the last saved frame, whose left edge is 9 = 2 + 7, so the expected
  // value holds for eight slots and changes with kSlots.
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{10, 3, 69, 19}));
  EXPECT_EQ(pc.con().WhereX(), 4);
  EXPECT_EQ(pc.con().WhereY(), 5);
  EXPECT_EQ(stack.Background, 1);
  CloseAllWindows(ui, false);
  EXPECT_EQ(stack.Depth, 0);
}

TEST_F(UiTest, AFifthPopUpWhereFourAreAllowedHalts) {
  stack.MaxDepth = 4;
  // The opens run inside pc.Run because the fifth one ends the program. The exit code is 0, so the
  // message on the screen and the depth of 4 are what show that the window was refused.
  const int code = pc.Run([&] {
    for (int i = 0; i < 5; ++i) OpenWindow(ui, 10, 5, 50, 15, 2, WindowStyle::kFramed, "");
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(stack.Depth, 4);
  EXPECT_NE(pc.Screen().find("TOO MANY WINDOWS"), std::string::npos);
}

// The stack is put in use first so that the reset can be seen. The new background comes from the
// colour set, and the repetition code has to outlive the reset.
TEST_F(UiTest, InitEmptiesTheStackAndKeepsTheRepetitionCode) {
  OpenWindow(ui, 10, 5, 50, 15, 2, WindowStyle::kFramed, "");
  stack.LastRepetitionCode = 'W';
  colours.Background = 3;
  InitWindowStack(ui);
  EXPECT_EQ(stack.Depth, 0);
  EXPECT_TRUE(stack.Slot(1).Empty);
  EXPECT_EQ(stack.Background, 3);
  EXPECT_EQ(stack.LastRepetitionCode, 'W');
  EXPECT_EQ(stack.CurrentWindow.X2, 80);
}

TEST_F(UiTest, ScreenCopiesExceptTheClock) {
  FillPattern();
  const platform::VideoImage pattern = pc.machine().video().Snapshot();
  ScreenBuffer saved{};
  SaveScreenExceptClock(ui, saved);
  pc.machine().video().Fill(0, platform::kVideoBufferSize, 0);
  RestoreScreenExceptClock(ui, saved);
  for (std::size_t i = 0; i < platform::kVideoBytes; ++i) {
    // The bytes left out are the very first one and those from the attribute of column 65 to the
    // attribute of column 73 in row 1. They stay 0 from the fill, which shows that the restore did
    // not touch them.
    const bool left_out = i == 0 || (i >= 129 && i <= 145);
    ASSERT_EQ(pc.machine().video().Get(i), left_out ? 0 : pattern[i]) << "byte " << i;
  }

  ScreenBuffer whole{};
  SaveWholeScreen(ui, whole);
  pc.machine().video().Fill(0, platform::kVideoBufferSize, 0xEE);
  RestoreWholeScreen(ui, whole);
  // This loop runs to kVideoBufferSize and has no exceptions, so the bytes skipped by the first
  // pair must come back here.
  for (std::size_t i = 0; i < platform::kVideoBufferSize; ++i) {
    ASSERT_EQ(pc.machine().video().Get(i), whole[i]);
  }
}

TEST_F(UiTest, BannerFrameLeavesTheGapInItsBottomLine) {
  FillPattern();
  const std::uint8_t gap_char = pc.Char(40, 4);
  pc.con().TextColor(14);
  DrawBannerFrame(ui, 16, 1, 65, 4, 3);
  EXPECT_EQ(pc.Char(16, 1), 0xD5);
  EXPECT_EQ(pc.Char(17, 1), 0xCD);
  EXPECT_EQ(pc.Char(65, 1), 0xB8);
  EXPECT_EQ(pc.Char(16, 2), 0xB3);
  EXPECT_EQ(pc.Text(17, 3, 48), std::string(48, ' '));
  EXPECT_EQ(pc.Char(65, 3), 0xB3);
  EXPECT_EQ(pc.Char(16, 4), 0xD4);
  EXPECT_EQ(pc.Char(19, 4), 0xCD);
  EXPECT_EQ(pc.Char(20, 4), 0xB8);
  // The bottom line breaks off at column 20 and starts again at 61, with corners that turn
  // downwards at both ends; the cells between, 21 to 60, keep what was there.
  EXPECT_EQ(pc.Char(40, 4), gap_char);
  EXPECT_EQ(pc.Char(61, 4), 0xD5);
  EXPECT_EQ(pc.Char(64, 4), 0xCD);
  EXPECT_EQ(pc.Char(65, 4), 0xBE);
  EXPECT_EQ(pc.Attr(16, 1), 0x3E);  // the current foreground on the given background
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{17, 2, 64, 3}));
  // The banner is drawn without taking a slot, so nothing under it is saved and no close belongs
  // to it.
  EXPECT_EQ(stack.Depth, 0);
}

}  // namespace
}  // namespace vrn::uitest
