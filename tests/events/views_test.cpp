#include "events/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/store.h"
#include "events/options_menu.h"
#include "events/text_display.h"
#include "lists_fixture.h"
#include "program/event_file.h"
#include "program/park.h"

namespace vrn::liststest {
namespace {

class CategoryViewTest : public ListsTest {
 protected:
  CategoryViewTest() {
    AddCategory("HOL", "Holidays");
    AddCategory("  H", "Home");
    SetEvents({EventOn(19900210, "Party").Category("HOL"), EventOn(19900211, "Dentist"),
               EventOn(19900212, "Carnival").Category("HOL"),
               EventOn(19900213, "Paint fence").Category("  H"), EventOn(19900214, "Taxes")});
    before = Descriptions();
  }
  std::vector<std::string> before;
};

// The other categories wait in VRN_TMP.DAT while the view runs; when it ends the table is whole
// (and sorted) again and VRN_TMP.DAT is gone.
TEST_F(CategoryViewTest, ParksTheOtherCategoriesAndMergesThemBack) {
  pc.Type(std::string("hol<Enter>") + Look + "<F2>");
  RunMenuCommand(state, section, 'D');
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_TRUE(s.park_file);
  EXPECT_EQ(s.view, 'D');
  EXPECT_EQ(s.Text(27, 1, 21), " Category = Holidays ");
  EXPECT_EQ(s.Text(1, 4, 16), "   1   Party    ");
  EXPECT_EQ(s.Text(1, 5, 16), "   2   Carnival ");
  EXPECT_EQ(s.Row(6), std::string(80, ' '));
  EXPECT_NE(s.Row(24).find("Alt:  C-Cal T-Txt D-Cat V-Old U-Upd"), std::string::npos);
  EXPECT_EQ(Descriptions(), before);
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
  EXPECT_EQ(state.View, SectionView::kCategory);  // until the menu's next command
  EXPECT_FALSE(section.DisplayedCategory.ShowNext);
  EXPECT_EQ(section.DisplayedCategory.ShownLast, "HOL");
  // The day counts were taken from the whole table.
  EXPECT_FALSE(DayCountIsFull(state.DayCounts, 1990, 2, 11));
  EXPECT_EQ(state.DayCounts.PairCount, 5);
}

TEST_F(CategoryViewTest, OneLetterCodeFindsTheCategoryStoredRightAligned) {
  pc.Type(std::string("h<Enter>") + Look + "<Alt-C>");
  RunMenuCommand(state, section, 'D');
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Text(27, 1, 17), " Category = Home ");
  EXPECT_EQ(shots[0].Text(1, 4, 19), "   1   Paint fence ");
  EXPECT_NE(state.View, SectionView::kCategory);
  EXPECT_EQ(Descriptions(), before);
}

// F2 from the view, Esc in the menu: the prompt again; Esc there shows the same category.
TEST_F(CategoryViewTest, EscAtThePromptShowsTheLastCategoryAgain) {
  pc.Type(std::string("hol<Enter><F2><Esc>") + Look + "<Esc>" + Look + "<F2>c");
  RunMenuCommand(state, section, 'D');
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(shots[0].Shows(" Enter category (Esc-Exits)"));
  EXPECT_TRUE(shots[0].Shows("│ HOL = Holidays"));
  EXPECT_EQ(shots[1].Text(27, 1, 21), " Category = Holidays ");
  EXPECT_EQ(shots[1].Text(1, 5, 16), "   2   Carnival ");
  EXPECT_EQ(shots[1].view, 'D');
  EXPECT_NE(state.View, SectionView::kCategory);
  EXPECT_EQ(Descriptions(), before);
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
}

// Esc at the first prompt: no view, and the category list stays for the caller to close.
TEST_F(CategoryViewTest, EscAtTheFirstPromptShowsNothing) {
  pc.Type("<Esc>");
  RunMenuCommand(state, section, 'D');
  EXPECT_NE(state.View, SectionView::kCategory);
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
  EXPECT_EQ(Descriptions(), before);
}

struct RefusalCase {
  const char* name;
  const char* keys;     // at the category prompt
  const char* message;  // shown in a message window
};
class CategoryRefusalTest : public CategoryViewTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CategoryRefusalTest, MessageAndNoView) {
  const RefusalCase& c = GetParam();
  AddCategory("EMP", "Nothing in it");
  pc.Type(std::string(c.keys) + "<Wait:100>" + Look + "x");
  ShowCategoryView(state, section);
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(LastShot().Shows(c.message)) << LastShot().Row(6);
  EXPECT_NE(state.View, SectionView::kCategory);
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
  EXPECT_EQ(Descriptions(), before);
  EXPECT_TRUE(pc.io().ScriptEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, CategoryRefusalTest,
    ::testing::Values(RefusalCase{"Unknown", "zz<Enter>", "Category  ZZ does not exist!"},
                      RefusalCase{"NoEvents", "emp<Enter>",
                                  "There are no events in category EMP!"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A number is refused with its message and asked again; blanks and F-keys are asked again
// silently.
TEST_F(CategoryViewTest, NumbersAndBlanksAreAskedAgain) {
  pc.Type(std::string("12<Enter>") + Look + "x<Enter>  <Enter><F3>hol<Enter>" + Look + "<F2>");
  ShowCategoryView(state, section);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(shots[0].Shows("The category code must contain at least one letter"));
  EXPECT_EQ(shots[1].view, 'D');
  EXPECT_EQ(shots[1].Text(27, 1, 21), " Category = Holidays ");
}

TEST_F(ListsTest, NoCategoriesToDisplay) {
  state.Categories.Count = 0;
  pc.Type(std::string(Look) + "x");
  ShowCategoryView(state, section);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0].Shows("There are no categories to display!"));
  EXPECT_EQ(state.Windows.Depth, 0);
}

// From the text display: the message closes back to the list (no pop-up lies over it).
TEST_F(ListsTest, NoCategoriesFromTheTextDisplayGoesBackToIt) {
  state.Categories.Count = 0;
  SetEvents(Numbered(2));
  pc.Type(std::string("<Alt-D>x") + Look + "<Alt-C>");
  RunMenuCommand(state, section, 'T');
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].view, 'T');
  EXPECT_EQ(shots[0].depth, 1);
  EXPECT_EQ(shots[0].Text(1, 4, 15), "   1   Event 1 ");
}

class MidnightViewTest : public ListsTest {
 protected:
  MidnightViewTest() : ListsTest(BeforeMidnight()) {
    AddCategory("HOL", "Holidays");
    SetEvents({EventOn(19900210, "Party").Category("HOL")});
  }
};

// The date line that changes at midnight and the title of the view share row 1: both stay.
TEST_F(MidnightViewTest, CategoryTitleStaysWhenTheDateChanges) {
  pc.Type(std::string("hol<Enter><Wait:2500>") + Look + "<F2>");
  ShowCategoryView(state, section);
  EXPECT_EQ(LastShot().Text(6, 1, 16), " January 9, 1990");
  EXPECT_EQ(LastShot().Text(27, 1, 21), " Category = Holidays ");
}

TEST_F(MidnightViewTest, PastTitleStaysWhenTheDateChanges) {
  pc.WriteFile("VRN_OLD.DAT",
               EncodeRecordFile(std::vector<EventRecord>{EventOn(19891224, "Old one")}));
  pc.Type(std::string("<Wait:2500>") + Look + "<Alt-C>");
  ShowPastView(state, section);
  EXPECT_EQ(LastShot().Text(6, 1, 16), " January 9, 1990");
  EXPECT_EQ(LastShot().Text(31, 1, 18), " Past Events List ");
  EXPECT_EQ(section.PendingLetter, 'C');
}

class PastViewTest : public ListsTest {
 protected:
  PastViewTest() {
    SetEvents({EventOn(19900210, "Live one"), EventOn(19900301, "Live two")});
    archive = {EventOn(19891201, "Oldest"), EventOn(19891224, "Middle"),
               EventOn(19900105, "Newest")};
    pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(archive));
  }
  std::vector<EventRecord> archive;
};

// The archive replaces the table, newest first, while the live events wait in VRN.DAT; leaving
// the view writes the archive back (oldest first) and reads VRN.DAT back.
TEST_F(PastViewTest, SwapsTheArchiveInAndBack) {
  pc.Type(std::string(Look) + "<F2>" + Look + "c");
  RunMenuCommand(state, section, 'V');
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 2u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.view, 'V');
  EXPECT_EQ(s.Text(31, 1, 18), " Past Events List ");
  EXPECT_EQ(s.Attr(31, 1), 0x4F);
  EXPECT_EQ(s.Text(1, 4, 14), "   1   Newest ");
  EXPECT_EQ(s.Text(1, 6, 14), "   3   Oldest ");
  EXPECT_EQ(s.Text(5, 23, 35), "Delete Copy F1-Help F2-Opt Esc-Exit");
  EXPECT_NE(s.Row(24).find("Alt:  C-Cal T-Txt D-Cat A-Col P-Prt E-Exit"), std::string::npos);
  // The menu of the past list has no update line.
  EXPECT_EQ(shots[1].Text(22, 14, 38), std::string(38, ' '));
  EXPECT_EQ(shots[1].Text(22, 15, 15), "  Adjust colors");

  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two"}));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events, archive);
  EXPECT_EQ(pc.ReadFile("VRN_OLD.DAT").substr(0, 2), std::string("\x01"
                                                                 "3",
                                                                 2));
  EventTable on_disk;
  const std::string image = pc.ReadFile("VRN.DAT");
  on_disk.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  EXPECT_EQ(on_disk.Count, 2);
}

// Events parked while the past view ran (a copy to a date of today or later) join the live
// table when the view ends.
TEST_F(PastViewTest, ParkedEventsJoinTheLiveTable) {
  pc.Type("<Alt-T><F2>c");
  ShowPastView(state, section);
  ASSERT_EQ(section.PendingLetter, 'T');
  ASSERT_EQ(state.View, SectionView::kArchive);
  EXPECT_TRUE(ParkEvent(state, EventOn(19900601, "Copied")));
  RunMenuCommand(state, section, *section.PendingLetter);
  SpecialOptionsMenu(state, section);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two", "Copied"}));
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events, archive);
}

// What the view removed from the archive table (the delete of the list) is gone from
// VRN_OLD.DAT once the view ends; the live table is back as it was.
TEST_F(PastViewTest, ArchiveIsWrittenBackAsTheViewLeftIt) {
  pc.Type("<Alt-C>");
  ShowPastView(state, section);
  ASSERT_EQ(section.PendingLetter, 'C');
  ASSERT_EQ(state.View, SectionView::kArchive);
  ASSERT_EQ(Descriptions(), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));
  int slot = 2;
  DeleteEvent(*state.Events, slot);
  RunMenuCommand(state, section, *section.PendingLetter);
  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two"}));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events,
            (std::vector<EventRecord>{archive[0], archive[2]}));
}

TEST_F(PastViewTest, ExitFromTheViewLeavesIt) {
  pc.Type("<Esc>y");
  EXPECT_EQ(RunMenuCommand(state, section, 'V'), MonthRequest::kLeave);
  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two"}));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events, archive);
}

TEST_F(ListsTest, NoPastEvents) {
  SetEvents(Numbered(2));
  pc.Type(std::string(Look) + "x");
  const std::optional<MonthRequest> shown = ShowPastView(state, section);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0].Shows("There are no past events."));
  EXPECT_FALSE(shown);  // nothing shown: the menu goes on as after Esc
  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Event 1", "Event 2"}));
}

struct JumpCase {
  const char* name;
  const char* keys;
  bool jumped;
  int month;  // of the typed month
  int year;
};
class JumpTest : public ListsTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, AcceptedAndRefusedMonths) {
  const JumpCase& c = GetParam();
  section.Selected.Month = 5;
  section.Selected.Day = 17;
  section.Selected.Year = 1995;
  pc.Type(std::string(Look) + c.keys);
  const MonthRequest request = JumpMenu(state, section);
  EXPECT_TRUE(pc.io().ScriptEmpty());  // every refused answer was asked again
  EXPECT_TRUE(shots.at(0).Shows(" Enter new month and year (mm-ccyy, Esc-Exits)"));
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
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrn::liststest
