// Adding an event on the calendar and from the list displays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_add.h"
#include "events_fixture.h"

namespace vrn::events_test {
namespace {

// One run of the add dialogue and the state it must leave. An empty description means there is no
// new event to look up, so only the counts and the category file are checked.
struct AddCase {
  std::string name;
  std::vector<EventRecord> events;
  std::string keys;  // on the calendar of Monday 8 January 1990, today selected
  int count;         // events afterwards
  std::string description;
  char repetition = ' ';
  int notify = 0;
  std::string category = "MSC";
  int categories = 2;  // in VRN_CAT.DAT (0: the file is not written)
};

class AddOnCalendarTest : public ::testing::TestWithParam<AddCase> {};

// The keys go through the whole calendar section, so each case covers the key that opens the
// dialogue as well as its answers. The outcome is then read from the event table in memory and
// from the category file on the test PC.
TEST_P(AddOnCalendarTest, StoresTheDialoguesAnswers) {
  const AddCase& c = GetParam();
  Ops vrn;
  vrn.Add(c.events);
  vrn.RunSection(c.keys);
  // This stops the test on a wrong count, before the fields of an event that may not be there are
  // compared.
  ASSERT_EQ(vrn.state.Events->Count, c.count);
  if (c.categories > 0) {
    // The decoding happens in the same expression as the read, while the bytes of the file still
    // exist.
    const CategoryTable saved = CategoryTable::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(vrn.pc.ReadFile("VRN_CAT.DAT").data()),
                  CategoryTable::kSize));
    EXPECT_EQ(saved.Count, c.categories);
    // Equality of the whole table, not just its count, shows that the file holds what the program
    // has in memory.
    EXPECT_EQ(saved, vrn.state.Categories);
  } else {
    // The category file is expected only where a category was created; an event in a known
    // category, or a dialogue given up, must not write it.
    EXPECT_FALSE(vrn.pc.Exists("VRN_CAT.DAT"));
  }
  if (c.description.empty()) return;
  const EventRecord& e = vrn.EventNamed(c.description);
  // The stored description has its full width of 50 whatever was typed, here for the seven letters
  // of Dentist.
  EXPECT_EQ(e.Description.Size(), 50u);
  EXPECT_EQ(e.Date, 19900108);
  EXPECT_EQ(static_cast<char>(e.Repetition), c.repetition);
  EXPECT_EQ(e.NotifyDays, c.notify);
  // The code is compared at its width of three, in capitals and set to the right: msc gives "MSC",
  // and h gives two blanks and H.
  EXPECT_EQ(e.CategoryCode.Text(), c.category);
}

// An event already on the selected day makes the dialogue end with one more question, which the
// cases using this list answer with y or n.
const std::vector<EventRecord> kMeetingToday = {EventOn(19900108, "Meeting")};

// The answers come in a fixed order: description, days of notice, category. In
// "a/wDentist<Enter><Enter>MSC<Enter>" the a opens the dialogue, /w sets the weekly repetition,
// the second Enter leaves the notice at 0 and MSC is the category. After an unknown category, a
// creates it and asks for its description, r asks for another code and q gives up the event. A
// refused answer is asked again, so its case types a second one: 29 days is refused and 28 taken.
INSTANTIATE_TEST_SUITE_P(
    Dialogue, AddOnCalendarTest,
    ::testing::Values(
        AddCase{"EmptyNotificationGivesZero",
                {},
                "aDentist<Enter><Enter>msc<Enter>",
                1,
                "Dentist",
                ' ',
                0,
                "MSC",
                0},
        AddCase{"TwentyNineAskedAgain",
                {},
                "aDentist<Enter>29<Enter>28<Enter>MSC<Enter>",
                1,
                "Dentist",
                ' ',
                28,
                "MSC",
                0},
        AddCase{"BlankDescriptionAskedAgain",
                {},
                "a   <Enter>Dentist<Enter>3<Enter>MSC<Enter>",
                1,
                "Dentist",
                ' ',
                3,
                "MSC",
                0},
        AddCase{"LeadingBlanksMovedToTheEnd",
                {},
                "a  Dentist<Enter><Enter>MSC<Enter>",
                1,
                "Dentist",
                ' ',
                0,
                "MSC",
                0},
        AddCase{"SlashThenWStoresWeekly",
                {},
                "a/wDentist<Enter><Enter>MSC<Enter>",
                1,
                "Dentist",
                'W',
                0,
                "MSC",
                0},
        AddCase{"OneLetterCategoryCreated",
                {},
                "aDentist<Enter><Enter>h<Enter>aHealth<Enter>",
                1,
                "Dentist",
                ' ',
                0,
                "  H",
                3},
        // The same-day question declined: the event goes, the new category stays.
        AddCase{"NewCategoryKeptWhenTheEventIsNot", kMeetingToday,
                "aDentist<Enter><Enter>h<Enter>aHealth<Enter>n", 1, "", ' ', 0, "MSC", 3},
        AddCase{"ReEnterAsksAgain",
                {},
                "aDentist<Enter><Enter>h<Enter>rhol<Enter>",
                1,
                "Dentist",
                ' ',
                0,
                "HOL",
                0},
        AddCase{"QuitAtTheCategoryQuestion",
                {},
                "aDentist<Enter><Enter>zz<Enter>q",
                0,
                "",
                ' ',
                0,
                "MSC",
                0},
        AddCase{"EscInTheNewCategorysDescription",
                {},
                "aDentist<Enter><Enter>h<Enter>a<Esc>",
                0,
                "",
                ' ',
                0,
                "MSC",
                0},
        AddCase{"NumberAsCategoryAskedAgain",
                {},
                "aDentist<Enter><Enter>12<Enter> msc<Enter>",
                1,
                "Dentist",
                ' ',
                0,
                "MSC",
                0},
        AddCase{"EscInTheNotification", {}, "aDentist<Enter><Esc>", 0, "", ' ', 0, "MSC", 0},
        AddCase{"SameDayQuestionAccepted", kMeetingToday, "aDentist<Enter><Enter>MSC<Enter>y", 2,
                "Dentist", ' ', 0, "MSC", 0}),
    [](const auto& test) { return test.param.name; });

// With the category table full, the question about an unknown category must leave out adding one,
// and the key for it must be refused.
TEST(AddOnCalendar, FifteenCategoriesOfferNoAdd) {
  Ops vrn;
  CategoryTable& categories = vrn.state.Categories;
  while (categories.Count < CategoryTable::kMaxCategories) {
    // Slots are numbered from 1, so the count is raised first and then names the new slot. The
    // codes made from it differ from one another and none is H, which keeps the h typed below
    // unknown.
    CategoryRecord& r = categories.Slot(++categories.Count);
    r.CategoryCode.Assign("C" + std::to_string(categories.Count));
    r.CategoryText.Assign(" = Some                    ");
  }
  vrn.RunSection("aDentist<Enter><Enter>h<Enter>a");
  // Of the three blanks before H, one separates the words and two belong to the code.
  EXPECT_TRUE(vrn.ScreenHas(" The category   H does not exist."));
  EXPECT_TRUE(vrn.ScreenHas(" Do you want to Re-enter category, (ESC-Exits) "));
  EXPECT_EQ(vrn.pc.ErrorBeeps(), 1);  // A is not taken
}

// The first run stops for want of keys while the message is up, so the screen can be checked. The
// second types one more blank to get past the message, and only then is the stored event examined.
// The year 2000 is a leap year, so the day exists to be selected.
TEST(AddOnCalendar, AnnualOnFebruary29LosesItsRepetition) {
  Ops vrn(On(2000, 2, 29));
  vrn.RunSection("a/aLeap day<Enter><Enter>MSC<Enter>");
  EXPECT_TRUE(vrn.ScreenHas("February 29 cannot be an annual event, repetition is removed."));
  Ops after(On(2000, 2, 29));
  after.RunSection("a/aLeap day<Enter><Enter>MSC<Enter> ");
  ASSERT_EQ(after.state.Events->Count, 1);
  EXPECT_EQ(after.state.Events->Slot(1).Repetition, RepetitionCode::kNone);
}

TEST(AddOnCalendar, TimeComesFromTheDescription) {
  Ops vrn;
  vrn.RunSection("a2:15 PM Meeting<Enter><Enter>MSC<Enter>");
  ASSERT_EQ(vrn.state.Events->Count, 1);
  // The time is stored as hours times 100 plus minutes on the 24-hour clock: 2:15 PM is (2 + 12) *
  // 100 + 15 = 1415.
  EXPECT_EQ(vrn.state.Events->Slot(1).Time, 1415);
}

// Sixteen events fill a day. The key itself is then refused with one beep, and the count stays at
// 16.
TEST(AddOnCalendar, SixteenOnTheDayRefuseTheKey) {
  Ops vrn;
  vrn.Add(Entries(19900108, 16));
  vrn.RunSection("a");
  EXPECT_EQ(vrn.pc.ErrorBeeps(), 1);
  EXPECT_EQ(vrn.state.Events->Count, 16);
}

// The section's own data for the selected day must follow the addition at once, without the
// selection being moved.
TEST(AddOnCalendar, TheDayShowsTheNewEvent) {
  Ops vrn;
  vrn.RunSection("aDentist<Enter><Enter>MSC<Enter>");
  EXPECT_EQ(vrn.section->DayEntryCount, 1);
  EXPECT_TRUE(vrn.section->DayHasOwnEvents);
  EXPECT_TRUE(vrn.ScreenHas("Dentist"));
}

// One run of the date question that comes before the add dialogue when adding from a list.
struct DatePromptCase {
  std::string name;
  std::vector<EventRecord> events;
  std::string keys;
  std::string shown;  // on the screen while the keys ran out ("" for nothing to look at)
  PackedDate added;   // the date of the new "Lunch" (0: none added)
};

class AddFromListTest : public ::testing::TestWithParam<DatePromptCase> {};

// The function is called directly with the list view set in the state, so the keys begin at the
// date and no key opens the dialogue.
TEST_P(AddFromListTest, AsksForTheDate) {
  const DatePromptCase& c = GetParam();
  Ops vrn;
  vrn.Add(c.events);
  vrn.Sort();
  vrn.state.View = SectionView::kText;
  // The cases start with 0, 15 or 16 events, so the result is measured against this count.
  const int before = vrn.state.Events->Count;
  std::int16_t top = 1;
  vrn.Keys(c.keys, [&] { AddWithDatePrompt(vrn.state, *vrn.section, top); });
  if (!c.shown.empty()) {
    EXPECT_TRUE(vrn.ScreenHas(c.shown)) << vrn.pc.Screen();
  }
  // A refused date and Esc both end here, since there is no Lunch to look up.
  if (c.added == 0) {
    EXPECT_EQ(vrn.state.Events->Count, before);
    return;
  }
  EXPECT_EQ(vrn.state.Events->Count, before + 1);
  EXPECT_EQ(vrn.EventNamed("Lunch").Date, c.added);
  EXPECT_EQ(vrn.state.Colours.PaintedBackground, kRepaintBackground);
  // The calendar's selected date is not changed.
  EXPECT_EQ(SelectedDate(*vrn.section), 19900108);
}

// Today is 8 January 1990: 1-1-89 means 1989 and is refused as past, while today itself is
// accepted. A date holding 16 events is full, but one holding 15 takes another, and the y at the
// end of that case answers the same-day question. Two-digit years, and slashes in place of dashes,
// are accepted too.
INSTANTIATE_TEST_SUITE_P(
    Dates, AddFromListTest,
    ::testing::Values(
        DatePromptCase{"FullDate", Entries(19900120, 16), "1-20-1990<Enter>",
                       "You cannot add any more events onto that date", 0},
        DatePromptCase{"TwoDigitYearInThePast",
                       {},
                       "1-1-89<Enter>",
                       "    You cannot enter any date before todays date of 1-8-1990! ",
                       0},
        DatePromptCase{"ThirtiethOfFebruaryAskedAgain",
                       {},
                       "2-30-1990<Enter>2-28-1990<Enter>Lunch<Enter><Enter>MSC<Enter>",
                       "",
                       19900228},
        DatePromptCase{"FifteenOnTheDateLeaveRoom", Entries(19900120, 15),
                       "1-20-90<Enter>Lunch<Enter><Enter>MSC<Enter>y", "", 19900120},
        DatePromptCase{"Today", {}, "1/8/1990<Enter>Lunch<Enter><Enter>MSC<Enter>", "", 19900108},
        DatePromptCase{"EscAtTheDate", {}, "<Esc>", "", 0}),
    [](const auto& test) { return test.param.name; });

// The date holds 10 HOL and 6 MSC events, 16 together. With only MSC shown the event table has 6,
// so the refusal can come only from the day counts, which still include the hidden ones.
TEST(AddFromList, CategoryViewUsesTheDayCountsAndTheShownCategory) {
  Ops vrn;
  std::vector<EventRecord> events = Entries(19900120, 10, "HOL");
  for (const EventRecord& e : Entries(19900120, 6)) events.push_back(e);
  vrn.Add(events);
  vrn.ShowCategoryOnly("MSC");
  ASSERT_EQ(vrn.state.Events->Count, 6);
  std::int16_t top = 1;
  vrn.Keys("1-20-1990<Enter>", [&] { AddWithDatePrompt(vrn.state, *vrn.section, top); });
  EXPECT_TRUE(vrn.ScreenHas("You cannot add any more events onto that date"));

  Ops second;
  second.Add(events);
  second.ShowCategoryOnly("MSC");
  // No category is typed here: the new event takes the one being shown.
  second.Keys("1-21-1990<Enter>Lunch<Enter><Enter>",
              [&] { AddWithDatePrompt(second.state, *second.section, top); });
  ASSERT_EQ(second.state.Events->Count, 7);
  EXPECT_EQ(second.EventNamed("Lunch").CategoryCode.Text(), "MSC");
  EXPECT_FALSE(DayCountIsFull(second.state.DayCounts, 1990, 1, 21));
  const DayCountTable& counts = second.state.DayCounts;
  // One pair stands for the 20th and a new one for the 21st. Pairs are indexed from 0, unlike the
  // slots of the tables, so the new one is Pairs[1].
  ASSERT_EQ(counts.PairCount, 2);
  EXPECT_EQ(counts.Pairs[1].Date, 19900121);
  EXPECT_EQ(counts.Pairs[1].Events, 1);
}

// The table in memory is empty in this view although the file is full, so its own count would
// wrongly allow an addition.
TEST(AddFromList, CategoryViewRefusesAFullTableByItsDayCounts) {
  Ops vrn;
  vrn.Add(Daily(EventTable::kMaxEvents));
  vrn.ShowCategoryOnly("HOL");  // none of them
  ASSERT_EQ(vrn.state.Events->Count, 0);
  std::int16_t top = 1;
  // With no keys to read, the message must appear before the date is asked for.
  vrn.Keys("", [&] { AddWithDatePrompt(vrn.state, *vrn.section, top); });
  EXPECT_TRUE(vrn.ScreenHas("You cannot add any more events."));
}

}  // namespace
}  // namespace vrn::events_test
