#include "categories/category_update.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "events/options_menu.h"
#include "program/park.h"
#include "tests/events/lists_fixture.h"

namespace vrn::liststest {
namespace {

using Categories = std::vector<std::pair<std::string, std::string>>;

// The bytes VRN_CAT.DAT must hold for these slots (code, description); count is the number of
// categories in use, the slots behind it are what the table left there.
std::string CategoryImage(const Categories& slots, int count) {
  CategoryTable table;
  int i = 0;
  for (const auto& [code, description] : slots) {
    CategoryRecord& r = table.Slot(++i);
    r.CategoryCode.Assign(code);
    std::string text = " = " + description;
    text.resize(27, ' ');
    r.CategoryText.Assign(text);
  }
  table.Count = static_cast<std::int16_t>(count);
  const auto bytes = table.Encode();
  return std::string(bytes.begin(), bytes.end());
}

class CategoryUpdateTest : public ListsTest {
 protected:
  CategoryUpdateTest() {
    AddCategory("ABC", "Alphabet");
    AddCategory("XYZ", "Last letters");
    SetEvents({EventOn(19900110, "Dentist"), EventOn(19900111, "Party").Category("HOL"),
               EventOn(19900112, "Lesson").Category("ABC"), EventOn(19900113, "Lunch"),
               EventOn(19900114, "Spelling").Category("ABC")});
  }

  CategoryUpdateResult Update(const std::string& keys, std::string_view displayed = "") {
    pc.Type(keys);
    const CategoryUpdateResult result = CategoryUpdateMenu(state, displayed);
    EXPECT_TRUE(pc.io().ScriptEmpty()) << keys;
    return result;
  }

  std::vector<std::string> Codes() const {
    std::vector<std::string> out;
    for (int i = 1; i <= state.Categories.Count; ++i) {
      out.push_back(state.Categories.Slot(i).CategoryCode.Text());
    }
    return out;
  }
  std::vector<std::string> EventCodes() const { return EventCodes(*state.Events); }
  static std::vector<std::string> EventCodes(const EventTable& table) {
    std::vector<std::string> out;
    for (int i = 1; i <= table.Count; ++i) out.push_back(table.Slot(i).CategoryCode.Text());
    return out;
  }
  static std::vector<std::string> EventCodes(const std::vector<EventRecord>& events) {
    std::vector<std::string> out;
    for (const EventRecord& e : events) out.push_back(e.CategoryCode.Text());
    return out;
  }
  bool AnyShotShows(std::string_view text) const {
    for (const Shot& s : shots) {
      if (s.Shows(text)) return true;
    }
    return false;
  }

  const Categories kStart = {
      {"MSC", "Miscellaneous"}, {"HOL", "Holidays"}, {"ABC", "Alphabet"}, {"XYZ", "Last letters"}};
  const std::vector<std::string> kStartEvents = {"MSC", "HOL", "ABC", "MSC", "ABC"};
};

// The menu line offers what the table allows.
struct MenuLineCase {
  const char* name;
  int categories;
  const char* line;
};
class MenuLineTest : public CategoryUpdateTest,
                     public ::testing::WithParamInterface<MenuLineCase> {};

TEST_P(MenuLineTest, OffersWhatTheTableAllows) {
  const MenuLineCase& c = GetParam();
  state.Categories.Count = 0;
  for (int i = 1; i <= c.categories; ++i) AddCategory("  " + std::string(1, 'A' + i - 1), "Any");
  Update(std::string(Look) + "<Esc>");
  ASSERT_FALSE(shots.empty());
  const Shot& s = shots.front();
  EXPECT_TRUE(s.Shows(" Category List ")) << s.Screen();
  EXPECT_EQ(s.Text(21, c.categories + 6, 40).substr(0, std::string(c.line).size()), c.line);
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
  EXPECT_EQ(state.Categories.Count, c.categories);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MenuLineTest,
    ::testing::Values(MenuLineCase{"Empty", 0, "  Add Esc-Exits "},
                      MenuLineCase{"One", 1, "  Add Delete Edit Esc-Exits "},
                      MenuLineCase{"Two", 2, "  Add Delete Edit Move Esc-Exits "},
                      MenuLineCase{"Fourteen", 14, "  Add Delete Edit Move Esc-Exits "},
                      MenuLineCase{"Full", 15, "  Delete Edit Move Esc-Exits "}),
    [](const ::testing::TestParamInfo<MenuLineCase>& test) {
      return std::string(test.param.name);
    });

// A full table takes no A: it is asked again without a beep, and the next answer counts.
TEST_F(CategoryUpdateTest, FullTableAsksAgainSilentlyOnA) {
  for (int i = 5; i <= 15; ++i) AddCategory("  " + std::string(1, 'A' + i), "Any");
  Update(std::string("a") + Look + "<Esc>");
  EXPECT_EQ(Beeps(), 0);
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back().depth, 1);  // still the list alone, no Add window
  EXPECT_EQ(state.Categories.Count, 15);
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
}

// With a single category M is still taken (the menu line does not offer it); the only target is
// the category itself, which changes nothing.
TEST_F(CategoryUpdateTest, MoveIsTakenWithASingleCategory) {
  state.Categories.Count = 1;
  Update(std::string("m") + Look + "msc<Enter>y" + Look + "msc<Enter>" + Look + "y");
  ASSERT_GE(shots.size(), 3u);
  EXPECT_TRUE(shots[0].Shows(" Enter category to Move (Esc-Exits) "));
  EXPECT_TRUE(shots[2].Shows(" to the existing category.  Ok to continue (Y/N)"));
  EXPECT_EQ(EventCodes(), kStartEvents);
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
}

TEST_F(CategoryUpdateTest, AddAppendsTheCategoryAndWritesTheFile) {
  Update(std::string("a") + Look + "wrk<Enter>" + Look + "Work<Enter>");
  ASSERT_GE(shots.size(), 2u);
  // The window from column 10, row 6 to column 70, row 11.
  EXPECT_EQ(shots[0].Char(10, 6), 0xD5);
  EXPECT_EQ(shots[0].Text(11, 7, 32), " Enter new category (Esc-Exits) ");
  EXPECT_EQ(shots[1].Text(11, 7, 35), " Enter new category (Esc-Exits) WRK");
  EXPECT_EQ(shots[1].Text(11, 8, 57), " Enter description for WRK (24 characters max, Esc-Exits)");
  Categories expected = kStart;
  expected.push_back({"WRK", "Work"});
  EXPECT_EQ(pc.ReadFile("VRN_CAT.DAT"), CategoryImage(expected, 5));
  EXPECT_EQ(state.Categories.Slot(5).CategoryText.Text(), " = Work                    ");
}

// What Add asks again, and what ends it without a change.
struct AddCase {
  const char* name;
  const char* keys;     // after the choice
  const char* message;  // in a message window, or ""
};
class AddRefusalTest : public CategoryUpdateTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddRefusalTest, NothingChanges) {
  const AddCase& c = GetParam();
  Update(std::string("a") + c.keys);
  if (*c.message != '\0') {
    EXPECT_TRUE(AnyShotShows(c.message));
  }
  EXPECT_EQ(state.Categories.Count, 4);
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AddRefusalTest,
    ::testing::Values(
        AddCase{"Exists", "msc<Enter><Tick:1>x", "Category MSC already exists!"},
        AddCase{"ExistsInLowerCase", "Hol<Enter><Tick:1>x", "Category HOL already exists!"},
        AddCase{"EscAtTheCode", "<Esc>", ""},
        AddCase{"NumberThenEsc", "12<Enter><Tick:1>x<Esc>",
                "The category code must contain at least one letter"},
        AddCase{"BlanksThenEscAtTheDescription", "new<Enter>   <Enter><F3><Esc>", ""}),
    [](const ::testing::TestParamInfo<AddCase>& test) { return std::string(test.param.name); });

// The banner over the list, the category shown behind the verb, the window of the question
// about the events.
TEST_F(CategoryUpdateTest, DeleteAsksInTheBannerThenAboutTheEvents) {
  Update(std::string("d") + Look + "abc<Enter>" + Look + "y" + Look + "<Esc>");
  ASSERT_GE(shots.size(), 3u);
  const Shot& banner = shots[0];
  EXPECT_EQ(banner.Char(16, 1), 0xD5);
  EXPECT_EQ(banner.Char(65, 4), 0xBE);
  EXPECT_EQ(banner.Text(17, 2, 36), " Enter category to delete (Esc-Exits");
  EXPECT_EQ(banner.Text(21, 10, 8), "  Add De");
  const Shot& confirm = shots[1];
  EXPECT_EQ(confirm.Text(17, 2, 41), " Enter category to delete (Esc-Exits) ABC");
  // The code and its stored description in the main background, between blanks.
  EXPECT_EQ(confirm.Text(17, 3, 46),
            " Delete  ABC = Alphabet" + std::string(16 + 2, ' ') + "(Y/N)");
  EXPECT_EQ(confirm.Attr(25, 3) >> 4, state.Colours.Background);
  EXPECT_EQ(confirm.Attr(24, 3) >> 4, state.Colours.WindowBackground);
  const Shot& question = shots[2];
  EXPECT_EQ(question.Char(10, 7), 0xD5);
  EXPECT_EQ(question.Text(11, 8, 56), " Deleting ABC category does not delete any of the events");
  EXPECT_EQ(question.Text(11, 9, 58), " in this category.  Do you want VRN to delete all of these");
  EXPECT_EQ(question.Text(11, 10, 27), " events? (Y/N) (Esc-Exits) ");
}

struct DeleteCase {
  const char* name;
  const char* answer;
  std::vector<std::string> codes;   // the categories afterwards
  std::vector<std::string> events;  // the events' categories afterwards
  bool written;
};
class DeleteTest : public CategoryUpdateTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, TheAnswerDecidesAboutTheEvents) {
  const DeleteCase& c = GetParam();
  const CategoryUpdateResult result = Update(std::string("dabc<Enter>y") + c.answer);
  EXPECT_EQ(Codes(), c.codes);
  EXPECT_EQ(EventCodes(), c.events);
  EXPECT_EQ(result.EventsRemoved, c.events.size() < kStartEvents.size());
  EXPECT_FALSE(result.CategoryViewEnded);
  EXPECT_EQ(pc.Exists("VRN_CAT.DAT"), c.written);
  if (c.written) {
    // XYZ moved up; its old slot stays behind the count.
    EXPECT_EQ(pc.ReadFile("VRN_CAT.DAT"),
              CategoryImage({kStart[0], kStart[1], kStart[3], kStart[3]}, 3));
    EXPECT_EQ(state.Colours.PaintedBackground, kRepaintBackground);
  } else {
    EXPECT_EQ(state.Colours.PaintedBackground, state.Colours.Background);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteTest,
    ::testing::Values(
        DeleteCase{"Yes", "Y", {"MSC", "HOL", "XYZ"}, {"MSC", "HOL", "MSC"}, true},
        DeleteCase{"No", "n", {"MSC", "HOL", "XYZ"}, {"MSC", "HOL", "ABC", "MSC", "ABC"}, true},
        DeleteCase{"Esc",
                   "<Esc>",
                   {"MSC", "HOL", "ABC", "XYZ"},
                   {"MSC", "HOL", "ABC", "MSC", "ABC"},
                   false}),
    [](const ::testing::TestParamInfo<DeleteCase>& test) { return std::string(test.param.name); });

// The last category may go: the file then holds count 0, and the menu offers only Add.
TEST_F(CategoryUpdateTest, DeletingTheLastCategoryLeavesAnEmptyTable) {
  state.Categories.Count = 1;
  Update("dmsc<Enter>yn");
  EXPECT_EQ(pc.ReadFile("VRN_CAT.DAT"), CategoryImage(kStart, 0));
  // D is taken and does nothing.
  Update(std::string(Look) + "d");
  EXPECT_EQ(shots.back().Text(21, 6, 16), "  Add Esc-Exits ");
  EXPECT_EQ(state.Categories.Count, 0);
}

TEST_F(CategoryUpdateTest, EditChangesTheCodeOfEveryEventAndTheDescription) {
  Update(std::string("e") + "abc<Enter>y" + Look + "new<Enter>" + Look + "y" + Look +
         "Letters<Enter>");
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots[0].Char(5, 7), 0xD5);
  EXPECT_EQ(shots[0].Text(6, 8, 33), " Enter new category (RETURN=ABC) ");
  EXPECT_EQ(shots[1].Text(6, 9, 59), " VRN will change all the events which have the old category");
  EXPECT_EQ(shots[1].Text(6, 10, 44), " to the new category.  Ok to continue (Y/N) ");
  EXPECT_EQ(shots.back().Text(6, 10, 47), " to the new category.  Ok to continue (Y/N) Yes");
  EXPECT_EQ(shots.back().Text(6, 11, 47), " Enter new description (24 characters max) ... ");
  EXPECT_EQ(shots.back().Text(6, 12, 34), " RETURN = Alphabet                ");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"MSC", "HOL", "NEW", "XYZ"}));
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"MSC", "HOL", "NEW", "MSC", "NEW"}));
  EXPECT_EQ(pc.ReadFile("VRN_CAT.DAT"),
            CategoryImage({kStart[0], kStart[1], {"NEW", "Letters"}, kStart[3]}, 4));
}

// Return at the code keeps it; a description of all 24 characters is stored in full.
TEST_F(CategoryUpdateTest, EditOfTheDescriptionAlone) {
  Update("exyz<Enter>y<Enter>abcdefghijklmnopqrstuvwx<Enter>");
  EXPECT_EQ(state.Categories.Slot(4).CategoryText.Text(), " = abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(EventCodes(), kStartEvents);
  EXPECT_EQ(
      pc.ReadFile("VRN_CAT.DAT"),
      CategoryImage({kStart[0], kStart[1], kStart[2], {"XYZ", "abcdefghijklmnopqrstuvwx"}}, 4));
}

// Ways out of an edit that leave the categories, the events and the file as they were.
struct EditCase {
  const char* name;
  const char* keys;     // after "e"
  const char* message;  // in a message window, or ""
};
class EditCancelTest : public CategoryUpdateTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCancelTest, NothingChanges) {
  const EditCase& c = GetParam();
  Update(std::string("e") + c.keys);
  if (*c.message != '\0') {
    EXPECT_TRUE(AnyShotShows(c.message));
  }
  EXPECT_EQ(Codes(), (std::vector<std::string>{"MSC", "HOL", "ABC", "XYZ"}));
  EXPECT_EQ(state.Categories.Slot(3).CategoryText.Text(), " = Alphabet                ");
  EXPECT_EQ(EventCodes(), kStartEvents);
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EditCancelTest,
    ::testing::Values(EditCase{"EscAtTheDescriptionDropsTheNewCode", "abc<Enter>ynew<Enter>y<Esc>",
                               ""},
                      EditCase{"EscAtTheCode", "abc<Enter>y<Esc>", ""},
                      EditCase{"NoAtTheOkQuestion", "abc<Enter>ynew<Enter>n", ""},
                      EditCase{"NoInTheBanner", "abc<Enter>n", ""},
                      EditCase{"ReturnAndReturn", "abc<Enter>y<Enter><Enter>", ""},
                      EditCase{"CodeExists", "abc<Enter>yhol<Enter><Tick:1>x",
                               "The category HOL already exists!"},
                      EditCase{"Unknown", "zz<Enter><Tick:1>x", "Category  ZZ does not exist!"},
                      EditCase{"NumberRefusedThenEsc", "abc<Enter>y12<Enter><Tick:1>x<Esc>",
                               "The category code must contain at least one letter"}),
    [](const ::testing::TestParamInfo<EditCase>& test) { return std::string(test.param.name); });

TEST_F(CategoryUpdateTest, MoveGivesTheEventsTheOtherCategoryAndKeepsTheOldOne) {
  Update(std::string("mabc<Enter>y") + Look + "<F9>" + Look + "x" + Look + "xyz<Enter>" + Look +
         "y");
  ASSERT_GE(shots.size(), 4u);
  EXPECT_EQ(shots[0].Text(6, 8, 44), " Enter existing category (F9-Category List) ");
  EXPECT_TRUE(shots[1].Shows("│ XYZ = Last letters"));  // the list over the window
  EXPECT_EQ(shots[1].depth, 2);
  EXPECT_EQ(shots[2].depth, 1);  // the list is gone again
  EXPECT_EQ(shots[3].Text(6, 9, 57), " VRN will move all the events which have the old category");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"MSC", "HOL", "ABC", "XYZ"}));
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"MSC", "HOL", "XYZ", "MSC", "XYZ"}));
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
}

TEST_F(CategoryUpdateTest, MoveToACategoryThatIsNotThereChangesNothing) {
  Update(std::string("mabc<Enter>yqq<Enter>") + Look + "x");
  EXPECT_TRUE(shots.back().Shows("The category  QQ does not exist!"));
  EXPECT_EQ(EventCodes(), kStartEvents);
}

// The category the display by category shows: Delete refuses before its question in the banner,
// Edit and Move after it.
struct DisplayedCase {
  const char* name;
  const char* keys;
  const char* message;
};
class DisplayedCategoryTest : public CategoryUpdateTest,
                              public ::testing::WithParamInterface<DisplayedCase> {};

TEST_P(DisplayedCategoryTest, IsRefused) {
  const DisplayedCase& c = GetParam();
  Update(std::string(c.keys) + Look + "x", "ABC");
  EXPECT_TRUE(shots.back().Shows(c.message));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"MSC", "HOL", "ABC", "XYZ"}));
  EXPECT_EQ(EventCodes(), kStartEvents);
  EXPECT_FALSE(pc.Exists("VRN_CAT.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, DisplayedCategoryTest,
    ::testing::Values(DisplayedCase{"Delete", "dabc<Enter>",
                                    "You cannot delete a category that you are currently "
                                    "displaying."},
                      DisplayedCase{"Edit", "eabc<Enter>y",
                                    "You cannot edit a category that you are currently "
                                    "displaying."},
                      DisplayedCase{"Move", "mabc<Enter>y",
                                    "You cannot move a category that you are currently "
                                    "displaying."}),
    [](const ::testing::TestParamInfo<DisplayedCase>& test) {
      return std::string(test.param.name);
    });

// A category that cannot be written keeps the list as the file has it.
TEST_F(CategoryUpdateTest, AFailedWriteOfTheFileChangesNothing) {
  pc.WriteFile("VRN_CAT.DAT", CategoryImage(kStart, 4));
  ASSERT_EQ(pc.dos().SetAttr("VRN_CAT.DAT", platform::attr::kReadOnly), 0);
  Update(std::string("dabc<Enter>yy") + Look + "x");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"MSC", "HOL", "ABC", "XYZ"}));
  EXPECT_EQ(EventCodes(), kStartEvents);
  EXPECT_EQ(pc.ReadFile("VRN_CAT.DAT"), CategoryImage(kStart, 4));
  EXPECT_TRUE(LastShot().Shows("Disk is write protected!"));
}

// While HOL is displayed by category, the other categories' events wait in VRN_TMP.DAT; the
// changes reach them there, and the table has them once the view ends.
class ParkedEventsTest : public CategoryUpdateTest {
 protected:
  ParkedEventsTest() {
    SetEvents({EventOn(19900110, "Dentist"), EventOn(19900110, "Party").Category("HOL"),
               EventOn(19900112, "Lesson").Category("ABC"), EventOn(19900113, "Lunch"),
               EventOn(19900110, "Spelling").Category("ABC")});
    EXPECT_TRUE(ParkOtherCategories(state, "HOL"));
    state.View = SectionView::kCategory;
  }
  std::vector<std::string> ParkedCodes() const {
    return EventCodes(testkit::ReadRecordFile(pc, "VRN_TMP.DAT").events);
  }
  // The view ends: the parked events come back.
  std::vector<std::string> CodesAfterTheView() {
    MergeParkedEvents(state);
    return EventCodes();
  }
};

TEST_F(ParkedEventsTest, DeleteWithTheEventsReachesTheParkedOnes) {
  const CategoryUpdateResult result = Update("dabc<Enter>yy", "HOL");
  EXPECT_TRUE(result.EventsRemoved);
  EXPECT_FALSE(result.CategoryViewEnded);
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"HOL"}));
  EXPECT_EQ(ParkedCodes(), (std::vector<std::string>{"MSC", "MSC"}));
  // The day counts follow: 12 January has no event left, 10 January two instead of three.
  ASSERT_EQ(state.DayCounts.PairCount, 2);
  EXPECT_EQ(state.DayCounts.Pairs[0].Events, 2);
  EXPECT_EQ(CodesAfterTheView(), (std::vector<std::string>{"MSC", "HOL", "MSC"}));
}

TEST_F(ParkedEventsTest, EditOfTheCodeReachesTheParkedOnes) {
  const CategoryUpdateResult result = Update("eabc<Enter>ynew<Enter>y<Enter>", "HOL");
  EXPECT_FALSE(result.CategoryViewEnded);
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"HOL"}));
  EXPECT_EQ(ParkedCodes(), (std::vector<std::string>{"MSC", "NEW", "NEW", "MSC"}));
  EXPECT_EQ(CodesAfterTheView(), (std::vector<std::string>{"MSC", "HOL", "NEW", "NEW", "MSC"}));
}

// Events moved into the displayed category join the view.
TEST_F(ParkedEventsTest, MoveIntoTheDisplayedCategoryBringsTheEventsIntoTheView) {
  Update("mmsc<Enter>yhol<Enter>y", "HOL");
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"HOL", "HOL", "HOL"}));
  EXPECT_EQ(ParkedCodes(), (std::vector<std::string>{"ABC", "ABC"}));
}

// When the events cannot be parked again they all stay in the table, and the caller ends the
// view.
TEST_F(ParkedEventsTest, EventsThatCannotBeParkedAgainStayInTheTable) {
  ASSERT_EQ(pc.dos().SetAttr("VRN_TMP.DAT", platform::attr::kReadOnly), 0);
  // The merge cannot empty the file it cannot delete, and the parking cannot write it: two
  // messages.
  const CategoryUpdateResult result = Update(std::string("dabc<Enter>yyx") + Look + "x", "HOL");
  EXPECT_TRUE(result.CategoryViewEnded);
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"MSC", "HOL", "MSC"}));
  EXPECT_TRUE(LastShot().Shows("Disk is write protected!"));
}

// From the Event section: Alt-U in the display by category, and U in the month calendar.
class FromTheEventSectionTest : public CategoryUpdateTest {};

// The displayed category is refused, and the display comes back with the same category.
TEST_F(FromTheEventSectionTest, TheDisplayedCategoryIsRefusedAndTheViewComesBack) {
  pc.Type(std::string("abc<Enter><Alt-U>dabc<Enter>") + Look + "x" + Look + "<Alt-C>");
  RunMenuCommand(state, section, 'D');
  ASSERT_GE(shots.size(), 2u);
  EXPECT_TRUE(shots[0].Shows("You cannot delete a category that you are currently displaying."));
  EXPECT_EQ(shots.back().view, 'D');
  EXPECT_EQ(shots.back().Text(27, 1, 21), " Category = Alphabet ");
  EXPECT_TRUE(shots.back().park_file);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"MSC", "HOL", "ABC", "XYZ"}));
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"MSC", "HOL", "ABC", "MSC", "ABC"}));
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
}

// Another category deleted with its events from the display by category: gone from the table
// when the view ends, and counted no more on their dates while it runs.
TEST_F(FromTheEventSectionTest, ADeleteFromTheViewReachesEveryEvent) {
  pc.Type(std::string("abc<Enter><Alt-U>dmsc<Enter>yy") + Look + "<Alt-C>");
  RunMenuCommand(state, section, 'D');
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back().view, 'D');
  EXPECT_EQ(shots.back().Text(1, 4, 14), "   1   Lesson ");
  EXPECT_EQ(state.DayCounts.PairCount, 3);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"HOL", "ABC", "XYZ"}));
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"HOL", "ABC", "ABC"}));
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
}

// In the month calendar the month's display items are built again without the deleted events.
TEST_F(FromTheEventSectionTest, ADeleteFromTheCalendarRebuildsTheMonthsItems) {
  for (std::uint8_t day = 1; day <= 31; ++day) section.DayCells[day] = {day, 5};
  pc.Type("dmsc<Enter>yy");
  RunMenuCommand(state, section, 'U');
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(section.Items.ItemCount, 3);
  EXPECT_EQ(EventCodes(), (std::vector<std::string>{"HOL", "ABC", "ABC"}));
}

}  // namespace
}  // namespace vrn::liststest
