#include "ui/pick_list.h"

#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

class PickListTest : public UiTest {
 protected:
  // n events in slots 1..n, listed in reverse slot order; slot k is "Event k", category "MSC",
  // notification days k % 29, repetition by turns none, W, D.
  void Fill(int n) {
    for (int k = 1; k <= n; ++k) {
      EventRecord& e = table->Slot(k);
      e.Date = 19900108;
      e.Description.Assign("Event " + std::to_string(k));
      e.CategoryCode.Assign("MSC");
      e.NotifyDays = static_cast<std::uint8_t>(k % 29);
      e.Repetition = static_cast<RepetitionCode>(" WD"[k % 3]);
      index.push_back(static_cast<std::int16_t>(n + 1 - k));
    }
    table->Count = static_cast<std::int16_t>(n);
  }

  void Open(int total) {
    first = 1;
    last = std::min(total, kPickLinesShown);
    OpenPickList(ui, total);
    DrawPickLines(ui, first, last, *table, index);
    DrawScrollMarks(ui, total, last, first);
  }

  // The slot numbers shown in the list lines of rows 4 onwards (columns 5..9), until a row
  // without one.
  std::vector<int> ShownSlots() const {
    std::vector<int> slots;
    for (int row = 4; row <= 25; ++row) {
      const std::string number = pc.Text(5, row, 5);
      if (number.find_first_not_of(' ') == std::string::npos) break;
      slots.push_back(std::stoi(number));
    }
    return slots;
  }

  std::string Bytes(int col, int row, int length) const {
    return pc.Shot().Bytes(col, row, length);
  }

  std::uint8_t Border(bool blink) const {
    return static_cast<std::uint8_t>(colours.WindowBackground * 16 + 15 + (blink ? 0x80 : 0));
  }

  std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
  std::vector<std::int16_t> index;
  int first = 1, last = 1;
};

TEST_F(PickListTest, ThreeEventsFitWithoutMarks) {
  Fill(3);
  Open(3);
  EXPECT_EQ(stack.Depth, 1);
  EXPECT_EQ(pc.Char(4, 3), 0xD5);
  EXPECT_EQ(pc.Char(76, 8), 0xBE);  // the pop-up spans rows 3 to 8
  EXPECT_EQ(pc.Char(76, 9), ' ');
  EXPECT_EQ(ShownSlots(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Bytes(5, 4, 26), "    3 = MSC\xB3 3\xB3 \xB3 Event 3 ");
  EXPECT_EQ(Bytes(5, 5, 26), "    2 = MSC\xB3 2\xB3\x44\xB3 Event 2 ");
  EXPECT_EQ(Bytes(5, 6, 20), "    1 = MSC\xB3 1\xB3W\xB3 Ev");
  // The column separators join the top border.
  EXPECT_EQ(pc.Char(16, 3), 0xD1);
  EXPECT_EQ(pc.Char(19, 3), 0xD1);
  EXPECT_EQ(pc.Char(21, 3), 0xD1);
  EXPECT_EQ(pc.Attr(16, 3), Border(false));
  for (int col = 37; col <= 42; ++col) {
    EXPECT_EQ(pc.Char(col, 3), 0xCD) << col;
    EXPECT_EQ(pc.Attr(col, 3), Border(false)) << col;
  }
  // The text window starts on the border row; the next line is the one under the list.
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{5, 3, 74, 8}));
  EXPECT_EQ(pc.con().WhereY(), 5);
}

TEST_F(PickListTest, TwentyEventsScrollByOneLine) {
  Fill(20);
  Open(20);
  EXPECT_EQ(pc.Char(76, 21), 0xBE);  // rows 3 to 21
  EXPECT_EQ(ShownSlots().size(), 16u);
  EXPECT_EQ(ShownSlots().front(), 20);
  EXPECT_EQ(pc.Text(37, 3, 3), " + ");
  EXPECT_EQ(pc.Attr(37, 3), Border(true));
  EXPECT_EQ(pc.Char(40, 3), 0xCD);
  for (int i = 0; i < 4; ++i) ScrollPickList(ui, '+', last, first, 20, *table, index);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 20);
  const std::vector<int> shown = ShownSlots();
  ASSERT_EQ(shown.size(), 16u);  // entries 5..20: slots 16 down to 1
  EXPECT_EQ(shown.front(), 16);
  EXPECT_EQ(shown.back(), 1);
  EXPECT_EQ(pc.Char(37, 3), 0xCD);
  EXPECT_EQ(pc.Attr(37, 3), Border(false));
  EXPECT_EQ(pc.Text(40, 3, 3), " - ");
  EXPECT_EQ(pc.Attr(40, 3), Border(true));
  EXPECT_EQ(pc.Char(76, 21), 0xBE);  // the lines stay inside the pop-up
}

TEST_F(PickListTest, ScrollingPastEitherEndChangesNothing) {
  Fill(20);
  Open(20);
  const platform::VideoImage before = pc.machine().video().Snapshot();
  ScrollPickList(ui, '-', last, first, 20, *table, index);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(pc.machine().video().Snapshot(), before);
  for (int i = 0; i < 6; ++i) ScrollPickList(ui, '+', last, first, 20, *table, index);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 20);
}

TEST_F(PickListTest, ANoticeGivenMarkIsNotShown) {
  Fill(1);
  table->Slot(1).NotifyDays = 37;
  Open(1);
  EXPECT_EQ(Bytes(16, 4, 4), "\xB3 7\xB3");
}

// The index has room for 64 entries: a longer count neither draws nor scrolls past them, and
// never more than 16 lines are drawn.
TEST_F(PickListTest, NeverPastSixtyFourEntries) {
  Fill(70);
  index.resize(64);
  Open(70);
  DrawPickLines(ui, 1, 70, *table, index);
  EXPECT_EQ(ShownSlots().size(), 16u);
  for (int i = 0; i < 60; ++i) ScrollPickList(ui, '+', last, first, 70, *table, index);
  EXPECT_EQ(last, 64);
  EXPECT_EQ(first, 49);
  EXPECT_EQ(ShownSlots().back(), 70 + 1 - 64);
  EXPECT_EQ(pc.Char(76, 21), 0xBE);
}

TEST_F(PickListTest, NoMarksWithoutAPopUp) {
  const platform::VideoImage before = pc.machine().video().Snapshot();
  DrawScrollMarks(ui, 20, 16, 1);
  EXPECT_EQ(pc.machine().video().Snapshot(), before);
}

}  // namespace
}  // namespace vrn::uitest
