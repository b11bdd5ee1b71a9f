#include "events/category_view.h"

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

// An edit that takes an event out of the displayed category parks its new form; a run that ends
// in the view then (killed, the power gone) must bring back the new form once and the old one
// not at all. The files as the run left them are loaded as the next start-up would.
TEST_F(CategoryViewTest, AnEventEditedIntoAnotherCategoryComesBackOnceAfterAKill) {
  ASSERT_EQ(pc.Run([&] { ASSERT_TRUE(SaveEventTable(state)); }), 0);
  std::string vrn_dat, parked;
  pc.machine().SetTickHandler([&] {
    if (pc.io().ScriptEmpty()) return;
    vrn_dat = pc.ReadFile("VRN.DAT");
    parked = pc.Exists("VRN_TMP.DAT") ? pc.ReadFile("VRN_TMP.DAT") : "";
  });
  pc.Type(std::string("hol<Enter>e1<Enter>y<Enter><Enter>msc<Enter>") + Look + "<F2>");
  RunMenuCommand(state, section, 'D');
  ASSERT_FALSE(parked.empty());

  pc.WriteFile("VRN.DAT", vrn_dat);
  pc.WriteFile("VRN_TMP.DAT", parked);
  state.Events->Count = 0;
  ASSERT_EQ(pc.Run([&] { ASSERT_TRUE(LoadEventTable(state)); }), 0);
  std::vector<std::string> events;
  for (int i = 1; i <= state.Events->Count; ++i) {
    const EventRecord& e = state.Events->Slot(i);
    std::string d = e.Description.Text();
    d.erase(d.find_last_not_of(' ') + 1);
    events.push_back(d + " " + e.CategoryCode.Text());
  }
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"Carnival HOL", "Dentist MSC", "Paint fence   H",
                                              "Party MSC", "Taxes MSC"}));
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
    [](const ::testing::TestParamInfo<RefusalCase>& test) { return std::string(test.param.name); });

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

// The date line that changes at midnight and the title of the view share row 1: both stay.
TEST_F(MidnightViewTest, CategoryTitleStaysWhenTheDateChanges) {
  pc.Type(std::string("hol<Enter><Wait:2500>") + Look + "<F2>");
  ShowCategoryView(state, section);
  EXPECT_EQ(LastShot().Text(6, 1, 16), " January 9, 1990");
  EXPECT_EQ(LastShot().Text(27, 1, 21), " Category = Holidays ");
}

}  // namespace
}  // namespace vrn::liststest
