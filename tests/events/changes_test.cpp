// Deleting, editing, copying and moving events, on the calendar and from the list displays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_changes.h"
#include "events_fixture.h"

namespace vrn::events_test {
namespace {

// On the calendar of Monday 8 January 1990, today selected; Down selects the 15th.
struct DayCase {
  // Becomes the last part of the generated test name through the lambda passed with the values, so
  // it must be unique in the suite and hold only letters, digits and underscores.
  std::string name;
  std::vector<EventRecord> events;
  // Typed from the calendar with the 8th selected. The first key picks the operation; what follows
  // answers its questions in the order they are asked.
  std::string keys;
  std::vector<std::string> left;  // the descriptions afterwards, in table order
};

class DeleteFromDayTest : public ::testing::TestWithParam<DayCase> {};

// Comparing the whole list of descriptions checks both that the right event went and that the
// others kept their order.
TEST_P(DeleteFromDayTest, PicksAndConfirms) {
  const DayCase& c = GetParam();
  Ops vrn;
  vrn.Add(c.events);
  vrn.RunSection(c.keys);
  EXPECT_EQ(vrn.Descriptions(), c.left);
}

// Both ends are included. A skip of 0 leaves nothing out, since the entries are numbered from 10.
// EntryNames(10, 29, 29) gives Entry 10 to Entry 28.
std::vector<std::string> EntryNames(int first, int last, int skip = 0) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) {
    if (i != skip) names.push_back("Entry " + std::to_string(i));
  }
  return names;
}

// A lone event needs two answers, so "dyy" deletes and "dyn" does not. With several events the
// number stands in for the first answer, so "d2<Enter>y" is enough and takes the second entry,
// Entry 11. Of twenty entries starting at 10, number 20 is Entry 29. Typed before the scrolling it
// is asked for again, and the four plus keys bring it into view.
INSTANTIATE_TEST_SUITE_P(
    Delete, DeleteFromDayTest,
    ::testing::Values(
        DayCase{"OneEventYes", {EventOn(19900108, "Meeting")}, "dyy", {}},
        DayCase{"OneEventNo", {EventOn(19900108, "Meeting")}, "dn", {"Meeting"}},
        DayCase{"OneEventNotSure", {EventOn(19900108, "Meeting")}, "dyn", {"Meeting"}},
        DayCase{"ChosenByNumber", Entries(19900108, 3), "d2<Enter>y", {"Entry 10", "Entry 12"}},
        DayCase{"ZeroChoosesNothing",
                Entries(19900108, 3),
                "d0<Enter>",
                {"Entry 10", "Entry 11", "Entry 12"}},
        // The 20th is not shown until the list has scrolled four lines.
        DayCase{"NumberNotShownAskedAgain", Entries(19900108, 20), "d20<Enter>++++20<Enter>y",
                EntryNames(10, 29, 29)}),
    [](const auto& test) { return test.param.name; });

// The weekly event of 1 January also falls on the 8th and is displayed there. Were it offered for
// deletion, the day would have two candidates and ask for a number. "dyy" works because only
// Meeting, stored on that date, counts.
TEST(DeleteFromDay, RepeatedOccurrencesAreNotListed) {
  Ops vrn;
  vrn.Add({EventOn(19900101, "Weekly").Repeats('W'), EventOn(19900108, "Meeting")});
  vrn.state.RepeatDisplay = true;
  vrn.RunSection("dyy");
  EXPECT_EQ(vrn.Descriptions(), std::vector<std::string>{"Weekly"});
}

// All seventy entries share the day, but the list stops at 64. It holds table slots, which count
// from 1, so its last element is 64 as well.
TEST(DeleteFromDay, ThePickListHoldsAtMostSixtyFour) {
  Ops vrn;
  vrn.Add(Entries(19900108, 70));
  vrn.RunSection("d");
  EXPECT_EQ(vrn.section->PickList.size(), 64u);
  EXPECT_EQ(vrn.section->PickList.back(), 64);
  EXPECT_TRUE(vrn.ScreenHas(" Delete which event (Esc-Exits) ... "));
}

// The script ends after "d", which leaves the question unanswered and still on the screen.
TEST(DeleteFromDay, OneEventAsksWithTheOperationAfterTwoBlanks) {
  Ops vrn;
  vrn.Add(EventOn(19900108, "Meeting"));
  vrn.RunSection("d");
  EXPECT_TRUE(vrn.ScreenHas("  Delete the event (Y/N)"));
}

struct NumberCase {
  std::string name;
  int count;
  // Table index of the first event shown in the list. The operation gets it by reference and may
  // change it.
  std::int16_t top;
  std::string keys;
  std::int16_t top_after;
  int count_after;
};

class DeleteByNumberTest : public ::testing::TestWithParam<NumberCase> {};

// After a deletion the index drops by one but not below 1, and a declined or abandoned one leaves
// it alone.
TEST_P(DeleteByNumberTest, LowersTheTopIndex) {
  const NumberCase& c = GetParam();
  Ops vrn;
  vrn.Add(Daily(c.count));
  vrn.state.View = SectionView::kText;
  // Stands for the list display already being open. The operation must close whatever it opens on
  // top and come back to this depth.
  SetDepth(vrn.state.ui, 1);
  std::int16_t top = c.top;
  // The lambda captures by reference, so the index that DeleteByNumber changes is the one checked
  // below.
  vrn.Keys(c.keys, [&] { DeleteByNumber(vrn.state, *vrn.section, top); });
  EXPECT_EQ(top, c.top_after);
  EXPECT_EQ(vrn.state.Events->Count, c.count_after);
  EXPECT_EQ(vrn.state.Windows.Depth, 1);  // the list's own slot
  // A change has the calendar built again when it is shown next.
  EXPECT_EQ(vrn.state.Colours.PaintedBackground == kRepaintBackground, c.count_after != c.count);
}

// With the top at 5 the screen shows events 5 to 22, so 22 is accepted while 4 and 23 are each
// asked again. The top drops from 5 to 4 even when the deleted event is the last one shown.
INSTANTIATE_TEST_SUITE_P(Delete, DeleteByNumberTest,
                         ::testing::Values(NumberCase{"AtTopFive", 30, 5, "6<Enter>yy", 4, 29},
                                           NumberCase{"AtTopOne", 30, 1, "1<Enter>yy", 1, 29},
                                           NumberCase{"Declined", 30, 5, "6<Enter>yn", 5, 30},
                                           NumberCase{"NotOnTheScreenAskedAgain", 30, 5,
                                                      "4<Enter>23<Enter><Esc>", 5, 30},
                                           NumberCase{"LastOnTheScreen", 30, 5, "22<Enter>yy", 4,
                                                      29}),
                         [](const auto& test) { return test.param.name; });

// In this view the table holds just the events of the chosen category, while the day counts take
// in the other categories too. Deleting Mine empties the table, yet the 20th must still count one
// event, the one in HOL.
TEST(DeleteByNumber, CategoryViewCountsTheDayDown) {
  Ops vrn;
  vrn.Add({EventOn(19900120, "Mine"), EventOn(19900120, "Other").Category("HOL")});
  vrn.ShowCategoryOnly("MSC");
  std::int16_t top = 1;
  vrn.Keys("1<Enter>yy", [&] { DeleteByNumber(vrn.state, *vrn.section, top); });
  EXPECT_EQ(vrn.state.Events->Count, 0);
  // Must stop the test on failure, because the next line reads the first pair.
  ASSERT_EQ(vrn.state.DayCounts.PairCount, 1);
  EXPECT_EQ(vrn.state.DayCounts.Pairs[0].Events, 1);
}

struct EditCase {
  std::string name;
  EventRecord event;
  std::string keys;
  EventRecord after;
};

// Works on its own copy, so the shared constants passed in stay as they are.
EventRecord Edited(EventRecord e, int notify) {
  e.NotifyDays = static_cast<std::uint8_t>(notify);
  return e;
}

class EditFromDayTest : public ::testing::TestWithParam<EditCase> {};

// The whole record is compared, so a change to a field the script did not touch fails too. The
// mark is 30 added to the notification days: 5 days are stored as 35 when marked.
TEST_P(EditFromDayTest, ReturnKeepsAllButTheMark) {
  const EditCase& c = GetParam();
  Ops vrn;
  vrn.Add(c.event);
  vrn.RunSection(c.keys);
  ASSERT_EQ(vrn.state.Events->Count, 1);
  EXPECT_EQ(vrn.state.Events->Slot(1), c.after);
}

// Lies on today's date without the mark, so saving an edit has to add it: 5 becomes 35.
const EventRecord kWeeklyToday =
    EventOn(19900108, "Dentist").Category("HOL").Repeats('W').Notice(5);
// Lies a week after today but carries the mark, so saving an edit has to take it off: 35 becomes
// 5.
const EventRecord kMarkedLater =
    EventOn(19900115, "Dentist").Category("HOL").Repeats('W').Notice(35);

// The three returns accept the description, the notification days and the category in turn. Esc at
// any of the tested questions drops the whole edit, and even the mark stays as stored. An event
// that is already marked stays at 35 and does not gain another 30. A slash in the description
// leads to the repetition, which Esc there removes.
INSTANTIATE_TEST_SUITE_P(
    Edit, EditFromDayTest,
    ::testing::Values(
        EditCase{"TodayGetsTheMark", kWeeklyToday, "ey<Enter><Enter><Enter>",
                 Edited(kWeeklyToday, 35)},
        EditCase{"LaterLosesIt", kMarkedLater, "<Down>ey<Enter><Enter><Enter>",
                 Edited(kMarkedLater, 5)},
        EditCase{"MarkedTodayKeepsIt", Edited(kWeeklyToday, 35), "ey<Enter><Enter><Enter>",
                 Edited(kWeeklyToday, 35)},
        EditCase{"EscInTheCategory", kMarkedLater, "<Down>ey<Enter><Enter><Esc>", kMarkedLater},
        EditCase{"EscInTheDescription", kMarkedLater, "<Down>ey<Esc>", kMarkedLater},
        EditCase{"NewNotification", kMarkedLater, "<Down>ey<Enter>12<Enter><Enter>",
                 Edited(kMarkedLater, 12)},
        EditCase{"RepetitionRemoved", kMarkedLater, "<Down>ey/<Esc><Enter><Enter><Enter>",
                 [] {
                   // Starts from 5 days, not 35, because the accepted edit also takes the mark
                   // off.
                   EventRecord e = Edited(kMarkedLater, 5);
                   e.Repetition = RepetitionCode::kNone;
                   return e;
                 }()}),
    [](const auto& test) { return test.param.name; });

// The stored 35 must be offered as 5. If the user saw the raw value, accepting it with RETURN
// would turn the mark into days.
TEST(EditFromDay, StoredMarkShowsTheDaysWithoutIt) {
  Ops vrn;
  vrn.Add(kMarkedLater);
  vrn.RunSection("<Down>ey<Enter>");
  EXPECT_TRUE(vrn.ScreenHas("start notification? (RETURN=5) "));
  EXPECT_TRUE(vrn.ScreenHas("Rep= W, Desc= Dentist"));
}

struct NewRepetitionCase {
  std::string name;
  std::string answer;
  RepetitionCode after;
};

class EditNewRepetitionTest : public ::testing::TestWithParam<NewRepetitionCase> {};

// Another event on the same day is not asked about; the one a week later, which the new weekly
// repetition reaches, is.
TEST_P(EditNewRepetitionTest, RunsOnlyTheFutureScan) {
  const NewRepetitionCase& c = GetParam();
  Ops vrn;
  vrn.Add({EventOn(19900108, "Meeting"), EventOn(19900108, "Other"), EventOn(19900115, "Later")});
  // Number 1 on the 8th is Meeting. Weekly from there reaches the 15th, where Later lies. The
  // script stops at the question this raises.
  vrn.RunSection("e1<Enter>/w<Enter><Enter><Enter>");
  EXPECT_TRUE(vrn.ScreenHas(" The event's repetition crosses this event.  Add event (Y/N)"));
  EXPECT_FALSE(vrn.ScreenHas("scheduled for this day too"));

  // The first run was left at the open question, so a fresh program replays the same keys and then
  // gives the answer.
  Ops answered;
  answered.Add(
      {EventOn(19900108, "Meeting"), EventOn(19900108, "Other"), EventOn(19900115, "Later")});
  answered.RunSection("e1<Enter>/w<Enter><Enter><Enter>" + c.answer);
  // After "n" the event must still be in the table with its former repetition.
  EXPECT_EQ(answered.EventNamed("Meeting").Repetition, c.after);
}

INSTANTIATE_TEST_SUITE_P(Edit, EditNewRepetitionTest,
                         ::testing::Values(NewRepetitionCase{"Kept", "y", RepetitionCode::kWeekly},
                                           NewRepetitionCase{"Declined", "n",
                                                             RepetitionCode::kNone}),
                         [](const auto& test) { return test.param.name; });

// An event that leaves the shown category no longer belongs in the table, so it is written to the
// park file instead of being lost. The category typed as "hol" is stored in capitals.
TEST(EditByNumber, CategoryViewParksAnEventThatChangesCategory) {
  Ops vrn;
  vrn.Add({EventOn(19900120, "First"), EventOn(19900121, "Second"), EventOn(19900122, "Third")});
  vrn.ShowCategoryOnly("MSC");
  std::int16_t top = 1;
  vrn.Keys("2<Enter>y<Enter><Enter>hol<Enter>",
           [&] { EditByNumber(vrn.state, *vrn.section, top); });
  EXPECT_EQ(vrn.Descriptions(), (std::vector<std::string>{"First", "Third"}));
  EXPECT_EQ(vrn.state.Colours.PaintedBackground, kRepaintBackground);
  const std::vector<EventRecord> parked = testkit::ReadRecordFile(vrn.pc, "VRN_TMP.DAT").events;
  // The date below shows that the parked record is the second event, the one picked by number.
  ASSERT_EQ(parked.size(), 1u);
  EXPECT_EQ(parked[0].CategoryCode.Text(), "HOL");
  EXPECT_EQ(parked[0].Date, 19900121);
}

struct CopyCase {
  std::string name;
  std::vector<EventRecord> events;
  std::string keys;
  std::vector<std::pair<std::string, PackedDate>> after;  // in table order
};

class CopyOrMoveFromDayTest : public ::testing::TestWithParam<CopyCase> {};

// Descriptions and dates are collected in slot order, so the place where the event was inserted is
// checked as well as its date.
TEST_P(CopyOrMoveFromDayTest, PutsTheEventOnTheDate) {
  const CopyCase& c = GetParam();
  Ops vrn;
  vrn.Add(c.events);
  vrn.RunSection(c.keys);
  std::vector<std::pair<std::string, PackedDate>> got;
  // Slots count from 1, so the last one is Count itself.
  for (int i = 1; i <= vrn.state.Events->Count; ++i) {
    got.emplace_back(vrn.Description(i), vrn.state.Events->Slot(i).Date);
  }
  EXPECT_EQ(got, c.after);
}

// Busy occupies the target date, which makes the operation ask before it puts Meeting there.
const std::vector<EventRecord> kMeetingAndBusy = {EventOn(19900108, "Meeting"),
                                                  EventOn(19900120, "Busy")};

// Sixteen entries numbered from 10 end at 25. The copy comes after them, because a new event goes
// behind those already on its date. That makes 18 events in all.
std::vector<std::pair<std::string, PackedDate>> SixteenThenMeeting() {
  std::vector<std::pair<std::string, PackedDate>> out = {{"Meeting", 19900108}};
  for (int i = 10; i < 26; ++i) out.emplace_back("Entry " + std::to_string(i), 19900120);
  out.emplace_back("Meeting", 19900120);
  return out;
}

// Meeting is appended last although its date is the earliest; the expected result has it in the
// first slot.
std::vector<EventRecord> SixteenAndMeeting() {
  std::vector<EventRecord> events = Entries(19900120, 16);
  events.push_back(EventOn(19900108, "Meeting"));
  return events;
}

// Declining the same-day question must leave the table as it was, for a move as well as a copy. An
// accepted move puts Meeting behind Busy.
INSTANTIATE_TEST_SUITE_P(
    CopyMove, CopyOrMoveFromDayTest,
    ::testing::Values(
        CopyCase{"Copy",
                 {EventOn(19900108, "Meeting")},
                 "cy1-20-1990<Enter>",
                 {{"Meeting", 19900108}, {"Meeting", 19900120}}},
        CopyCase{
            "Move", {EventOn(19900108, "Meeting")}, "my1-20-1990<Enter>", {{"Meeting", 19900120}}},
        CopyCase{"MoveDeclined",
                 kMeetingAndBusy,
                 "my1-20-1990<Enter>n",
                 {{"Meeting", 19900108}, {"Busy", 19900120}}},
        CopyCase{"MoveAccepted",
                 kMeetingAndBusy,
                 "my1-20-1990<Enter>y",
                 {{"Busy", 19900120}, {"Meeting", 19900120}}},
        CopyCase{"CopyDeclined",
                 kMeetingAndBusy,
                 "cy1-20-1990<Enter>n",
                 {{"Meeting", 19900108}, {"Busy", 19900120}}},
        CopyCase{"PastDateRefused",
                 {EventOn(19900108, "Meeting")},
                 "my1-7-1990<Enter> ",
                 {{"Meeting", 19900108}}},
        CopyCase{
            "EscAtTheDate", {EventOn(19900108, "Meeting")}, "my<Esc>", {{"Meeting", 19900108}}},
        CopyCase{"SixteenOnTheDateAreNoLimit", SixteenAndMeeting(), "cy1-20-1990<Enter>y",
                 SixteenThenMeeting()}),
    [](const auto& test) { return test.param.name; });

// The original keeps its stored 33 while the copy gets 3, the days without the mark. The 20th is a
// Saturday and the original repeats on Mondays, so the two series do not meet and no question
// needs an answer.
TEST(CopyFromDay, KeepsTheRepetitionAndDropsTheMark) {
  Ops vrn;
  vrn.Add(EventOn(19900108, "Dentist").Repeats('W').Notice(33));
  vrn.RunSection("cy1-20-1990<Enter>");
  ASSERT_EQ(vrn.state.Events->Count, 2);
  EXPECT_EQ(vrn.state.Events->Slot(1).NotifyDays, 33);
  const EventRecord& copy = vrn.state.Events->Slot(2);
  EXPECT_EQ(copy.Date, 19900120);
  EXPECT_EQ(copy.Repetition, RepetitionCode::kWeekly);
  EXPECT_EQ(copy.NotifyDays, 3);
}

// Unlike the refused move above, this script has no key after the date, so the message is still on
// the screen when it is checked.
TEST(CopyFromDay, PastDateShowsToday) {
  Ops vrn;
  vrn.Add(EventOn(19900108, "Meeting"));
  vrn.RunSection("cy1-7-1990<Enter>");
  EXPECT_TRUE(vrn.ScreenHas("    You cannot enter any date before todays date of 1-8-1990! "));
}

struct ByNumberCase {
  std::string name;
  int count;
  Transfer transfer;
  std::int16_t top;
  std::string keys;
  std::int16_t top_after;
  int count_after;
  std::string shown;  // "" for nothing to look at
};

class CopyOrMoveByNumberTest : public ::testing::TestWithParam<ByNumberCase> {};

// Screen() is added to the failure message so that a missing text can be compared with what was
// displayed.
TEST_P(CopyOrMoveByNumberTest, FromTheTextDisplay) {
  const ByNumberCase& c = GetParam();
  Ops vrn;
  vrn.Add(Daily(c.count));
  vrn.state.View = SectionView::kText;
  std::int16_t top = c.top;
  vrn.Keys(c.keys, [&] { CopyOrMoveByNumber(vrn.state, *vrn.section, c.transfer, top); });
  if (!c.shown.empty()) {
    EXPECT_TRUE(vrn.ScreenHas(c.shown)) << vrn.pc.Screen();
  }
  EXPECT_EQ(top, c.top_after);
  EXPECT_EQ(vrn.state.Events->Count, c.count_after);
}

// A move takes one event out and puts one in, so the count stays 30 while the top drops from 5 to
// 4. A copy raises the count to 31 and keeps the top. On a full table the copy is refused before
// any key is read.
INSTANTIATE_TEST_SUITE_P(
    CopyMove, CopyOrMoveByNumberTest,
    ::testing::Values(ByNumberCase{"MoveLowersTheTop", 30, Transfer::kMove, 5,
                                   "6<Enter>y1-20-1990<Enter>", 4, 30, ""},
                      // Event 1 lies on 1 February: the same-day question, declined.
                      ByNumberCase{"DeclinedMoveKeepsTheTop", 30, Transfer::kMove, 5,
                                   "6<Enter>y2-1-1990<Enter>n", 5, 30, ""},
                      ByNumberCase{"CopyKeepsTheTop", 30, Transfer::kCopy, 5,
                                   "6<Enter>y1-20-1990<Enter>", 5, 31, ""},
                      ByNumberCase{"CopyOnAFullTable", EventTable::kMaxEvents, Transfer::kCopy, 1,
                                   "", 1, EventTable::kMaxEvents,
                                   "You cannot add any more events."},
                      ByNumberCase{"SummaryBeforeTheDate", 30, Transfer::kCopy, 1, "3<Enter>", 1,
                                   30, " Copy the event (Y/N)"}),
    [](const auto& test) { return test.param.name; });

// The move takes its event out before the new one is placed, so a full table never needs a 726th
// slot.
TEST(CopyOrMoveByNumber, MoveOnAFullTable) {
  Ops vrn;
  vrn.Add(Daily(EventTable::kMaxEvents));
  vrn.state.View = SectionView::kText;
  // A copy by value, taken before the move changes the live table.
  const EventTable before = *vrn.state.Events;
  std::int16_t top = 1;
  vrn.Keys("1<Enter>y1-20-1990<Enter>",
           [&] { CopyOrMoveByNumber(vrn.state, *vrn.section, Transfer::kMove, top); });
  const EventTable& table = *vrn.state.Events;
  ASSERT_EQ(table.Count, EventTable::kMaxEvents);
  EXPECT_EQ(vrn.Description(1), "Event 1");
  EXPECT_EQ(table.Slot(1).Date, 19900120);
  // Event 1 goes from 1 February to 20 January and is still the earliest, so it returns to slot 1.
  // The events behind it must end up in the same slots with nothing altered.
  for (int i = 2; i <= table.Count; ++i) EXPECT_EQ(table.Slot(i), before.Slot(i)) << i;
}

// A copy dated in the future does not belong in the list of past events, so the shown table must
// stay equal to its earlier state. The monthly repetition and the 4 days, from a stored 34, show
// that the parked record was made from Old one.
TEST(CopyOrMoveByNumber, PastListCopyWaitsInTheParkFile) {
  Ops vrn;
  vrn.Add({EventOn(19891201, "Old one").Repeats('M').Notice(34), EventOn(19891105, "Older")});
  vrn.state.View = SectionView::kArchive;
  const EventTable before = *vrn.state.Events;
  std::int16_t top = 1;
  vrn.Keys("1<Enter>y1-20-1990<Enter>",
           [&] { CopyOrMoveByNumber(vrn.state, *vrn.section, Transfer::kCopy, top); });
  EXPECT_EQ(*vrn.state.Events, before);
  const std::vector<EventRecord> parked = testkit::ReadRecordFile(vrn.pc, "VRN_TMP.DAT").events;
  ASSERT_EQ(parked.size(), 1u);
  EXPECT_EQ(parked[0].Date, 19900120);
  EXPECT_EQ(parked[0].NotifyDays, 4);
  EXPECT_EQ(parked[0].Repetition, RepetitionCode::kMonthly);
}

// The 20th starts with two events across both categories. Moving Mine leaves one there and adds a
// second pair for the 25th with a count of one.
TEST(CopyOrMoveByNumber, CategoryViewCountsTheMovedEvent) {
  Ops vrn;
  vrn.Add({EventOn(19900120, "Mine"), EventOn(19900120, "Other").Category("HOL")});
  vrn.ShowCategoryOnly("MSC");
  std::int16_t top = 1;
  vrn.Keys("1<Enter>y1-25-1990<Enter>",
           [&] { CopyOrMoveByNumber(vrn.state, *vrn.section, Transfer::kMove, top); });
  EXPECT_EQ(vrn.state.Events->Slot(1).Date, 19900125);
  const DayCountTable& counts = vrn.state.DayCounts;
  ASSERT_EQ(counts.PairCount, 2);
  EXPECT_EQ(counts.Pairs[0].Events, 1);
  EXPECT_EQ(counts.Pairs[1].Date, 19900125);
  EXPECT_EQ(counts.Pairs[1].Events, 1);
}

}  // namespace
}  // namespace vrn::events_test
