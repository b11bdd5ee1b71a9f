/*
 * Tests the list displays by typing scripted keys and reading back the simulated screen. ListKeys
 * takes a key, moves the top index or runs an operation, and tells its caller to stay in the list
 * or go to the menu; DrawList then paints from that index, guided by the scroll hint left in the
 * section. Both are tested alone first, then together through ShowTextView, which keeps the top
 * index between visits. The last tests draw the list header without any event table.
 */
#include "events/text_display.h"

#include <gtest/gtest.h>

#include <string>

#include "core/side_records.h"
#include "lists_fixture.h"
#include "testkit/case_names.h"
#include "tests/ui/ui_fixture.h"

namespace vrn::liststest {
namespace {

// The index of the first event shown is given before and after the key. For a refused key both are
// equal.
struct PagingCase {
  int count;
  int top;
  const char* key;
  int new_top;
  bool refused;
};
class PagingTest : public ListsTest, public ::testing::WithParamInterface<PagingCase> {};

// The list pages by 17 and its last page starts at Count - 17 (or at 1). A refused key beeps
// and waits for the next one (F2 here).
TEST_P(PagingTest, TopIndexAfterTheKey) {
  const PagingCase& c = GetParam();
  SetEvents(Numbered(c.count));
  state.View = SectionView::kText;
  // F2 is there for the refused keys: ListKeys goes on waiting after the beep and needs a key that
  // ends it. After an accepted key it returns at once with kStay, so the result also tells which
  // of the two happened.
  pc.Type(std::string(c.key) + "<F2>");
  // ListKeys changes the index through a reference to a 16-bit integer, so an int from the case
  // cannot be passed directly.
  std::int16_t top = static_cast<std::int16_t>(c.top);
  const ListEnd end = ListKeys(state, section, top);
  EXPECT_EQ(top, c.new_top);
  EXPECT_EQ(end, c.refused ? ListEnd::kToMenu : ListEnd::kStay);
  EXPECT_EQ(Beeps(), c.refused ? 1 : 0);
}

// A page shows 18 rows but moves by 17, so one event stays in sight. With 40 events, PgDn from 18
// would reach 35 and is held at 40 - 17 = 23; PgUp from 6 would reach -11 and is held at 1. A key
// that would leave the index where it is counts as refused, also on an empty list, where the index
// stays 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, PagingTest,
    ::testing::Values(
        // 19 events: the second page starts at 2.
        PagingCase{19, 1, "<Down>", 2, false}, PagingCase{19, 2, "<Down>", 2, true},
        PagingCase{19, 1, "<End>", 2, false}, PagingCase{19, 1, "<PgDn>", 2, false},
        PagingCase{19, 2, "<PgDn>", 2, true}, PagingCase{19, 2, "<PgUp>", 1, false},
        PagingCase{19, 2, "<Up>", 1, false}, PagingCase{19, 2, "<Home>", 1, false},
        // 40 events: 1, 18, 23 forward and 23, 6, 1 back.
        PagingCase{40, 1, "<PgDn>", 18, false}, PagingCase{40, 18, "<PgDn>", 23, false},
        PagingCase{40, 23, "<PgDn>", 23, true}, PagingCase{40, 23, "<PgUp>", 6, false},
        PagingCase{40, 6, "<PgUp>", 1, false}, PagingCase{40, 1, "<PgUp>", 1, true},
        PagingCase{40, 1, "<End>", 23, false}, PagingCase{40, 23, "<End>", 23, true},
        PagingCase{40, 22, "<Down>", 23, false}, PagingCase{40, 1, "<Up>", 1, true},
        PagingCase{40, 1, "<Home>", 1, true},
        // 18 events fit on one page.
        PagingCase{18, 1, "<Down>", 1, true}, PagingCase{18, 1, "<PgDn>", 1, true},
        PagingCase{18, 1, "<End>", 1, true},
        // No events.
        PagingCase{0, 1, "<Down>", 1, true}, PagingCase{0, 1, "<PgDn>", 1, true},
        PagingCase{0, 1, "<PgUp>", 1, true}, PagingCase{0, 1, "<End>", 1, true},
        // Keys the list has no use for.
        PagingCase{40, 5, "<Left>", 5, true}, PagingCase{40, 5, "<F3>", 5, true},
        PagingCase{40, 5, "<Alt-Z>", 5, true}, PagingCase{40, 5, "x", 5, true}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores, so a key such as "<Down>" goes
      // through CaseName first. Count, top and key together keep the names unique.
      return "Events" + std::to_string(test.param.count) + "_Top" + std::to_string(test.param.top) +
             "_" + testkit::CaseName(test.param.key);
    });

// The same index runs through all three calls: 5, 4, 5, then 5 + 17 = 22. PgDn has to reset the
// scroll request left by Down, or the next drawing would shift the old rows by one line instead of
// painting the new page.
TEST_F(ListsTest, UpAndDownAskForTheOneLineScroll) {
  SetEvents(Numbered(40));
  state.View = SectionView::kText;
  std::int16_t top = 5;
  pc.Type("<Up>");
  ListKeys(state, section, top);
  EXPECT_EQ(section.Scrolled, ListScroll::kOneLineUp);
  pc.Type("<Down>");
  ListKeys(state, section, top);
  EXPECT_EQ(section.Scrolled, ListScroll::kOneLineDown);
  pc.Type("<PgDn>");
  ListKeys(state, section, top);
  EXPECT_EQ(section.Scrolled, ListScroll::kNone);
  EXPECT_EQ(top, 22);
}

// Up and Down move 17 list rows with one block copy and write only the line that comes in: a
// mark put into the list moves with it, and the list then reads as if drawn afresh.
TEST_F(ListsTest, OneLineScrollMovesTheRowsAndWritesOneLine) {
  // Both pages are first drawn in full to serve as references. The screen then shows the page from
  // 2, which is where the scroll up to 1 has to start.
  SetEvents(Numbered(40));
  DrawList(state, 1, ListScroll::kNone);
  std::vector<std::string> fresh_at_1, fresh_at_2;
  for (int r = 4; r <= 21; ++r) fresh_at_1.push_back(pc.Row(r));
  DrawList(state, 2, ListScroll::kNone);
  for (int r = 4; r <= 21; ++r) fresh_at_2.push_back(pc.Row(r));

  // Column 2 is a blank within the event number for numbers below 100. A star there survives only
  // if the row is copied and not rewritten, and putting the blank back afterwards makes the row
  // comparable with the reference.
  pc.machine().video().PutChar(2, 10, '*');
  // Scrolling up lowers the top index, so the rows move down the screen: the mark goes from row 10
  // to 11 and event 1 comes in at row 4.
  DrawList(state, 1, ListScroll::kOneLineUp);
  EXPECT_EQ(pc.Char(2, 11), '*');
  pc.machine().video().PutChar(2, 11, ' ');
  for (int r = 4; r <= 21; ++r) EXPECT_EQ(pc.Row(r), fresh_at_1[r - 4]) << "row " << r;

  pc.machine().video().PutChar(2, 10, '*');
  DrawList(state, 2, ListScroll::kOneLineDown);
  EXPECT_EQ(pc.Char(2, 9), '*');
  pc.machine().video().PutChar(2, 9, ' ');
  for (int r = 4; r <= 21; ++r) EXPECT_EQ(pc.Row(r), fresh_at_2[r - 4]) << "row " << r;
  // The line that came in is at the bottom: row 21 is the 18th list row, and 2 + 17 = 19.
  EXPECT_EQ(pc.Text(1, 21, 4), "  19");
}

TEST_F(ListsTest, ListLineLayout) {
  std::vector<EventRecord> events = {
      EventOn(19900105, "Meet Bob").Repeats('W'),
      EventOn(19900321, std::string(50, 'x')).Repeats('Q'),  // an unknown code shows as a blank
      EventOn(20501231, "Last day").Repeats('5')};
  SetEvents(events);
  // Whatever stood in the list rows before is covered.
  for (int c = 1; c <= 80; ++c) pc.machine().video().PutChar(c, 4, '#');
  // A line fills all 80 columns: the number in 1-4, the code in 6, the description padded to 50 in
  // 8-57, the weekday from 60, the date right-aligned up to 79 and a closing blank. The 8 letters
  // of "Meet Bob" therefore need 42 blanks after them. Comparing whole rows also proves that no
  // '#' is left.
  DrawList(state, 1, ListScroll::kNone);
  EXPECT_EQ(pc.Row(4), "   1 W Meet Bob" + std::string(42, ' ') + "  Friday     1- 5-1990 ");
  EXPECT_EQ(pc.Row(5), "   2   " + std::string(50, 'x') + "  Wednesday  3-21-1990 ");
  EXPECT_EQ(pc.Row(6), "   3 5 Last day" + std::string(42, ' ') + "  Saturday  12-31-2050 ");
  for (int c : {1, 8, 58, 59, 70, 80}) EXPECT_EQ(pc.Attr(c, 4), 0x1F) << "column " << c;
  EXPECT_EQ(pc.Row(7), std::string(80, ' '));
}

TEST_F(ListsTest, EmptyListSaysSo) {
  // One mark in each of the 18 list rows shows that an empty list clears them all, not just the
  // row that takes the message.
  for (int r = 4; r <= 21; ++r) pc.machine().video().PutChar(40, r, '#');
  DrawList(state, 1, ListScroll::kNone);
  EXPECT_EQ(pc.Row(4), " There are no events to display." + std::string(48, ' '));
  for (int r = 5; r <= 21; ++r) EXPECT_EQ(pc.Row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(pc.Text(5, 23, 27), "Add F1-Help F2-Opt Esc-Exit");
  // The cursor is left at the top of the screen.
  EXPECT_EQ(pc.con().WhereX(), 1);
  EXPECT_EQ(pc.con().WhereY(), 1);
}

// The hint depends on the number of events, the top index and whether the list is the archive. The
// text is given without its padding.
struct HintCase {
  int count;
  int top;
  bool past;
  const char* hint;
};
class ListHintLineTest : public ListsTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ListHintLineTest, Items) {
  const HintCase& c = GetParam();
  SetEvents(Numbered(c.count));
  // The marks run one column past the hint area, so the test sees both that old text is covered
  // and that the drawing stops at column 76.
  for (int col = 5; col <= 77; ++col) pc.machine().video().PutChar(col, 23, 'x');
  state.View = c.past ? SectionView::kArchive : SectionView::kText;
  DrawList(state, c.top, ListScroll::kNone);
  std::string expected = c.hint;
  std::string shown = pc.Text(5, 23, 72);
  // The items, then blanks up to column 76; column 77 is left alone.
  std::size_t width = 0;
  // The screen text comes back as UTF-8, where an arrow takes three bytes but one column. Bytes of
  // the form 10xxxxxx continue a character and are not counted, so the arrow adds 1 and the
  // padding comes out in columns; size() would leave it two blanks short for each arrow.
  for (unsigned char ch : expected) width += (ch & 0xC0) != 0x80;  // UTF-8 characters
  expected.append(72 - width, ' ');
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(pc.Char(77, 23), 'x');
}

// Down keys are offered only when events follow the page and up keys only when some precede it: 19
// events from 1 offer the former, from 2 the latter, and 40 from 6 both. At 725 events Add and
// Copy disappear from the live list. The archive offers just Delete and Copy, even at 725, whose
// last page starts at 725 - 17 = 708.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListHintLineTest,
    ::testing::Values(
        HintCase{0, 1, false, "Add F1-Help F2-Opt Esc-Exit"},
        HintCase{0, 1, true, "F1-Help F2-Opt Esc-Exit"},
        HintCase{18, 1, false, "Add Delete Edit Copy Move F1-Help F2-Opt Esc-Exit"},
        HintCase{19, 1, false, "Add Delete Edit Copy Move ↓ PgDn End F1-Help F2-Opt Esc-Exit"},
        HintCase{19, 2, false, "Add Delete Edit Copy Move ↑ PgUp Home F1-Help F2-Opt Esc-Exit"},
        HintCase{40, 6, false,
                 "Add Delete Edit Copy Move ↑ ↓ PgUp PgDn Home End F1-Help F2-Opt Esc-Exit"},
        HintCase{725, 1, false, "Delete Edit Move ↓ PgDn End F1-Help F2-Opt Esc-Exit"},
        HintCase{5, 1, true, "Delete Copy F1-Help F2-Opt Esc-Exit"},
        HintCase{725, 708, true, "Delete Copy ↑ PgUp Home F1-Help F2-Opt Esc-Exit"}),
    [](const auto& test) {
      return "Events" + std::to_string(test.param.count) + "_Top" + std::to_string(test.param.top) +
             (test.param.past ? "_Past" : "");
    });

TEST_F(ListsTest, HintKeysInTheKeyColourAndTheRestYellow) {
  SetEvents(Numbered(40));
  DrawList(state, 6, ListScroll::kNone);
  // The column is searched for, so the checks do not depend on where earlier items end. The
  // trailing blank in items such as "Add " gives a place to check just after the word.
  auto attr_at = [&](std::string_view item, int offset) {
    const int col = pc.Find(23, item);
    EXPECT_GT(col, 0) << item;
    return pc.Attr(col + offset, 23);
  };
  EXPECT_EQ(attr_at("Add ", 0), 0x1B);
  EXPECT_EQ(attr_at("Add ", 1), 0x1E);
  // In PgUp and End the whole word is the key, so its last letter still has the key colour; in Add
  // only the first letter has it.
  EXPECT_EQ(attr_at("PgUp ", 3), 0x1B);
  EXPECT_EQ(attr_at("PgUp ", 4), 0x1E);
  EXPECT_EQ(attr_at("End ", 2), 0x1B);
  EXPECT_EQ(attr_at("F1-Help", 1), 0x1B);
  EXPECT_EQ(attr_at("F1-Help", 2), 0x1E);
  EXPECT_EQ(attr_at("Esc-Exit", 2), 0x1B);
  EXPECT_EQ(attr_at("Esc-Exit", 3), 0x1E);
}

// The key is given in either case, as the list takes both.
struct LetterCase {
  const char* name;
  int count;
  bool past;
  const char* key;
  bool refused;
};
class LetterKeyTest : public ListsTest, public ::testing::WithParamInterface<LetterCase> {};

// A refused letter beeps and the list waits on (F2 ends it here); an accepted one runs its
// operation, which Esc leaves at its first question (or the key that closes its message).
TEST_P(LetterKeyTest, RefusedOrRun) {
  const LetterCase& c = GetParam();
  SetEvents(Numbered(c.count));
  state.View = c.past ? SectionView::kArchive : SectionView::kText;
  // The second key suits the outcome: a refused letter needs F2 to end the waiting, an accepted
  // one needs Esc to give up its operation.
  pc.Type(std::string(c.key) + (c.refused ? "<F2>" : "<Esc>"));
  std::int16_t top = 1;
  EXPECT_EQ(ListKeys(state, section, top), c.refused ? ListEnd::kToMenu : ListEnd::kStay);
  EXPECT_EQ(Beeps(), c.refused ? 1 : 0);
  // Giving up an operation at its first question must leave the table as it was.
  EXPECT_EQ(state.Events->Count, c.count);
}

// Delete, Edit, Copy and Move need at least one event, and Add needs room, so it is refused at
// 725. On a full table Copy is still accepted although the hint line leaves it out, and the count
// stays at 725. The archive refuses Add, Edit and Move.
INSTANTIATE_TEST_SUITE_P(
    Letters, LetterKeyTest,
    ::testing::Values(
        LetterCase{"DeleteEmpty", 0, false, "d", true},
        LetterCase{"EditEmpty", 0, false, "e", true}, LetterCase{"CopyEmpty", 0, false, "c", true},
        LetterCase{"MoveEmpty", 0, false, "M", true}, LetterCase{"AddEmpty", 0, false, "a", false},
        LetterCase{"AddFull", 725, false, "A", true}, LetterCase{"AddPast", 3, true, "a", true},
        LetterCase{"EditPast", 3, true, "e", true}, LetterCase{"MovePast", 3, true, "m", true},
        LetterCase{"DeletePast", 3, true, "d", false}, LetterCase{"CopyPast", 3, true, "c", false},
        LetterCase{"Delete", 3, false, "D", false}, LetterCase{"Edit", 3, false, "e", false},
        LetterCase{"CopyFull", 725, false, "c", false}, LetterCase{"Move", 3, false, "m", false},
        LetterCase{"Other", 3, false, "q", true}),
    [](const ::testing::TestParamInfo<LetterCase>& test) { return std::string(test.param.name); });

// The letter is the command expected to be handed on to the menu, which can differ from the key:
// Alt-X hands on 'E', just as Alt-E does.
struct AltCase {
  const char* name;
  char display;  // 'T', 'D' or 'V'
  bool monochrome;
  const char* key;
  char letter;  // 0: barred
};
class AltKeyTest : public ListsTest, public ::testing::WithParamInterface<AltCase> {};

TEST_P(AltKeyTest, BarredOrPending) {
  const AltCase& c = GetParam();
  state.View = c.display == 'T'   ? SectionView::kText
               : c.display == 'D' ? SectionView::kCategory
               : c.display == 'V' ? SectionView::kArchive
                                  : SectionView::kCalendar;
  // Alt-A is barred when this is 0, as there are no colours to adjust.
  state.Colours.IsColour = c.monochrome ? 0 : 1;
  pc.Type(c.key);
  std::int16_t top = 1;
  // No F2 follows the key here. A barred Alt key beeps and returns kStay at once, unlike a refused
  // letter, after which the list waits for another key.
  const ListEnd end = ListKeys(state, section, top);
  if (c.letter == 0) {
    EXPECT_EQ(end, ListEnd::kStay);
    EXPECT_FALSE(section.PendingLetter);
    EXPECT_EQ(Beeps(), 1);
  } else {
    EXPECT_EQ(end, ListEnd::kToMenu);
    EXPECT_EQ(section.PendingLetter, c.letter);
    EXPECT_EQ(Beeps(), 0);
  }
}

// The text list bars its own Alt-T and the archive its own Alt-V, but the category list accepts
// Alt-D again. The month commands J, F and B and the toggle R are barred in the text list.
INSTANTIATE_TEST_SUITE_P(
    Displays, AltKeyTest,
    ::testing::Values(
        AltCase{"TextT", 'T', false, "<Alt-T>", 0}, AltCase{"TextJ", 'T', false, "<Alt-J>", 0},
        AltCase{"TextF", 'T', false, "<Alt-F>", 0}, AltCase{"TextB", 'T', false, "<Alt-B>", 0},
        AltCase{"TextR", 'T', false, "<Alt-R>", 0}, AltCase{"TextC", 'T', false, "<Alt-C>", 'C'},
        AltCase{"TextD", 'T', false, "<Alt-D>", 'D'}, AltCase{"TextV", 'T', false, "<Alt-V>", 'V'},
        AltCase{"TextU", 'T', false, "<Alt-U>", 'U'}, AltCase{"TextP", 'T', false, "<Alt-P>", 'P'},
        AltCase{"TextX", 'T', false, "<Alt-X>", 'E'}, AltCase{"TextE", 'T', false, "<Alt-E>", 'E'},
        AltCase{"TextA", 'T', false, "<Alt-A>", 'A'},
        AltCase{"TextAMonochrome", 'T', true, "<Alt-A>", 0},
        AltCase{"CategoryT", 'D', false, "<Alt-T>", 'T'},
        AltCase{"CategoryD", 'D', false, "<Alt-D>", 'D'},
        AltCase{"CategoryJ", 'D', false, "<Alt-J>", 0},
        AltCase{"CategoryAMonochrome", 'D', true, "<Alt-A>", 0},
        AltCase{"PastV", 'V', false, "<Alt-V>", 0}, AltCase{"PastU", 'V', false, "<Alt-U>", 0},
        AltCase{"PastR", 'V', false, "<Alt-R>", 0}, AltCase{"PastT", 'V', false, "<Alt-T>", 'T'},
        AltCase{"PastC", 'V', false, "<Alt-C>", 'C'}),
    [](const ::testing::TestParamInfo<AltCase>& test) { return std::string(test.param.name); });

TEST_F(ListsTest, TextViewScreenAndExit) {
  SetEvents(Numbered(3));
  // Esc answered no stays in the display, which takes the second Esc.
  pc.Type(std::string(Look) + "<Esc>n<Esc>y");
  const MonthRequest request = ShowTextView(state, section);
  ASSERT_FALSE(shots.empty());
  {
    // This is the copy taken before the first Esc, while the list was waiting undisturbed.
    const Shot& s = shots.front();
    EXPECT_EQ(s.Text(6, 1, 16), " January 8, 1990");
    EXPECT_EQ(s.Text(1, 2, 79),
              " #  Rep                Description of Event             Day of Week  mm-dd-ccyy");
    std::string rule;
    for (int i = 0; i < 80; ++i) rule += "─";
    EXPECT_EQ(s.Row(3), rule);
    EXPECT_EQ(s.Text(1, 4, 15), "   1   Event 1 ");
    EXPECT_EQ(s.Text(5, 24, 6), "Alt:  ");
    EXPECT_NE(s.Row(24).find("C-Cal D-Cat V-Old U-Upd A-Col P-Prt E-Exit"), std::string::npos);
    EXPECT_EQ(s.depth, 1);
    EXPECT_EQ(s.view, 'T');
  }
  // The confirmed exit comes back as a request to leave, and the view mark is already taken down
  // by then.
  EXPECT_EQ(request, MonthRequest::kLeave);
  EXPECT_NE(state.View, SectionView::kText);
}

// The top index is kept between visits, but never beyond the last page of the table as it is
// now.
TEST_F(ListsTest, KeptTopIndexFitsTheTable) {
  // With 40 events the kept 23 is just the last page and stays. With 20 events it lies beyond 20 -
  // 17 = 3, so the second visit starts at 3 and stores that value.
  SetEvents(Numbered(40));
  section.TextTop = 23;
  pc.Type(std::string(Look) + "<F2>");
  ShowTextView(state, section);
  EXPECT_EQ(shots.at(0).Text(1, 4, 4), "  23");
  SetEvents(Numbered(20));
  state.View = SectionView::kCalendar;
  pc.Type(std::string(Look) + "<F2>");
  ShowTextView(state, section);
  EXPECT_EQ(shots.at(1).Text(1, 4, 4), "   3");
  EXPECT_EQ(section.TextTop, 3);
}

// At midnight the waiting list renews today's date and its date line; the selected date stays.
class MidnightTest : public ListsTest {
 protected:
  MidnightTest() : ListsTest(BeforeMidnight()) {}
};

TEST_F(MidnightTest, DateLineChangesWhileTheListWaits) {
  SetEvents(Numbered(3));
  // The wait carries the clock past midnight while ListKeys has no key to handle, so the second
  // copy can show the new date only if the waiting itself renews the line.
  pc.Type(std::string(Look) + "<Wait:2500>" + Look + "<F2>");
  ShowTextView(state, section);
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.front().Text(6, 1, 16), " January 8, 1990");
  EXPECT_EQ(shots.back().Text(6, 1, 16), " January 9, 1990");
  EXPECT_EQ(state.Today.Packed, 19900109);
  EXPECT_EQ(section.Selected.Day, 8);
}

}  // namespace
}  // namespace vrn::liststest

// The header of the list displays, on the screen toolkit alone.
namespace vrn::uitest {
namespace {

// The title takes 9 columns for " Category", 12 for " = Education" and one blank, which makes 22:
// columns 27 to 48 carry the title colour. The padding of the stored text must not widen it.
TEST_F(UiTest, ListHeaderWithANineLetterCategory) {
  CategoryTable categories = DefaultCategoryTable();
  categories.Slot(2).CategoryText = " = Education               ";
  // Clearing in 0x1F gives the columns after the title a known colour. The same value is expected
  // at the end, so ListHeader has to restore the text colour it changed.
  pc.con().SetTextAttr(0x1F);
  pc.con().ClrScr();
  ListHeader(ui, 2, categories);
  EXPECT_EQ(pc.Text(27, 1, 23), " Category = Education  ");
  for (int col = 27; col <= 48; ++col) EXPECT_EQ(pc.Attr(col, 1), 0x4F) << col;
  for (int col = 49; col <= 66; ++col) EXPECT_EQ(pc.Attr(col, 1), 0x1F) << col;
  EXPECT_EQ(pc.Row(2),
            " #  Rep                Description of Event             Day of Week  mm-dd-ccyy ");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(pc.Char(col, 3), 0xC4) << col;
  EXPECT_EQ(pc.con().TextAttr(), 0x1F);
}

TEST_F(UiTest, ListHeaderWithAFullLengthCategoryAddsOneBlank) {
  CategoryTable categories = DefaultCategoryTable();
  // With no padding to cut, the title takes 9 + 27 + 1 = 37 columns, from 27 to 63.
  categories.Slot(1).CategoryText = " = ABCDEFGHIJKLMNOPQRSTUVWX";  // 27 characters
  ListHeader(ui, 1, categories);
  EXPECT_EQ(pc.Text(27, 1, 38), " Category = ABCDEFGHIJKLMNOPQRSTUVWX  ");
  EXPECT_EQ(pc.Attr(63, 1), 0x4F);
  EXPECT_EQ(pc.Attr(64, 1), 0x1F);
}

TEST_F(UiTest, ListHeaderWithoutCategoryLeavesTheFirstLine) {
  pc.con().GotoXY(30, 1);
  pc.con().Write("date line");
  ListHeader(ui, 0, DefaultCategoryTable());
  EXPECT_EQ(pc.Text(30, 1, 9), "date line");
  EXPECT_EQ(pc.Text(1, 2, 3), " # ");
}

}  // namespace
}  // namespace vrn::uitest
