/*
 * Drives the conflict check with scripted keys and inspects what it asks, what it answers and what
 * it leaves on the screen. A test fills the event table, queues its keys and then runs the check,
 * which uses them up while it waits; a Look in the script records the screen at that moment in
 * shots. The result is true when the event is kept and false when the user declines. Windows that
 * never wait for a key cannot be caught by a Look, so their tests fill the window stack first and
 * read the screen afterwards. The last group tests the removal of annual repetition from February
 * 29.
 */
#include "ui/conflict_check.h"

#include <memory>
#include <string>
#include <vector>

#include "testkit/event_builder.h"
#include "ui/windows.h"
#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

constexpr std::string_view kSameDayOne =
    " This event is scheduled for this day too.  Add event (Y/N)";
constexpr std::string_view kSameDaySeveral =
    " These events are scheduled for this day too.  Add event (Y/N)";
constexpr std::string_view kFutureOne =
    " The event's repetition crosses this event.  Add event (Y/N)";

using testkit::EventOn;

// A help file whose line i of page p reads "page p line i".
std::string HelpFile() {
  std::string bytes(17640, '\0');
  for (int page = 1; page <= 21; ++page) {
    for (int line = 1; line <= 15; ++line) {
      const std::string text = "page " + std::to_string(page) + " line " + std::to_string(line);
      const std::size_t at = static_cast<std::size_t>((page - 1) * 840 + (line - 1) * 56);
      bytes[at] = static_cast<char>(text.size());
      bytes.replace(at + 1, text.size(), text);
    }
  }
  return bytes;
}

// Today is Monday 8 January 1990; events are added to the table, sorted, and the new one is
// placed behind them as adding does.
class ConflictCheckTest : public UiTest {
 protected:
  // The check takes this table as an argument, so it is filled before a test body runs.
  ConflictCheckTest() { FillYearTypeTable(year_types); }

  void Add(const EventRecord& e) { table->Slot(++table->Count) = e; }
  // Checks a new event behind the others.
  bool Check(const EventRecord& e, CheckedEvent checked = CheckedEvent::kPlaced) {
    // Sorting comes before adding: the new event must stay in the last slot, because that slot
    // number is what the check is given.
    SortEvents(*table, 1, table->Count);
    Add(e);
    return CheckAt(table->Count, checked);
  }
  bool CheckAt(int slot, CheckedEvent checked) {
    // Today is passed as a packed number, year, month and day in decimal digits, so the check does
    // not depend on SetToday here.
    return CheckConflicts(ui, *table, 19900108, year_types, checked, slot);
  }

  // The question in the row under the pick list, from column 5.
  static std::string QuestionIn(const Shot& s, int row, std::size_t length) {
    return s.Text(5, row, static_cast<int>(length));
  }
  // The slot numbers of the list lines (rows 4 on), until a row without one.
  static std::vector<int> Listed(const Shot& s) {
    std::vector<int> slots;
    for (int row = 4; row <= 20; ++row) {
      const std::string number = s.Text(5, row, 5);
      // The list ends at a row that is blank here or has anything but digits and blanks, such as
      // the question: its first five characters are " This", " Thes" or " The ". What passes holds
      // a digit, which stoi needs.
      if (number.find_first_not_of(' ') == std::string::npos ||
          number.find_first_not_of(" 0123456789") != std::string::npos) {
        break;
      }
      slots.push_back(std::stoi(number));
    }
    return slots;
  }
  // Opens pop-ups until the stack has no room to save under the next one, which then stays on
  // the screen after it closes, for a look at pop-ups that never wait for a key.
  void FillStack() {
    while (stack.Depth < WindowStack::kSlots)
      OpenWindow(ui, 1, 1, 80, 25, 1, WindowStyle::kBare, "");
  }

  YearTypeTable year_types;
  std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
};

TEST_F(ConflictCheckTest, ADayWithOneEventAsksAndNDeclines) {
  Add(EventOn(19900110, "Dentist"));
  FillPattern();
  // Taken before the check, so that the cells can be compared once its windows have closed.
  const platform::VideoImage before = pc.machine().video().Snapshot();
  pc.Type(std::string(Look) + "n");
  EXPECT_FALSE(Check(EventOn(19900110, "New")));
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(Listed(s), (std::vector<int>{1}));
  EXPECT_EQ(s.Char(76, 6), 0xBE);  // the pick list of one event spans rows 3 to 6
  EXPECT_EQ(QuestionIn(s, 5, kSameDayOne.size()), kSameDayOne);
  // The low four bits of an attribute are the foreground colour. Y is at offset 55 of the
  // question, which starts in column 5, so it stands in column 60.
  EXPECT_EQ(s.Attr(5 + 55, 5) & 0x0F, kKeyColour);  // Y
  EXPECT_EQ(s.Attr(5 + 54, 5) & 0x0F, 15);          // (
  EXPECT_EQ(stack.Depth, 0);
  // Every pop-up closed; the shadow of the pick list stays in row 23 and beyond the saved area.
  const platform::VideoImage after = pc.machine().video().Snapshot();
  for (int row = 2; row <= 21; ++row) {
    for (int col = 2; col <= 76; ++col) {
      const std::size_t at = platform::CellOffset(col, row);
      ASSERT_EQ(after[at], before[at]) << col << "," << row;
    }
  }
}

TEST_F(ConflictCheckTest, TheAnswerFieldIsOneColumnRightOfTheHint) {
  Add(EventOn(19900110, "Dentist"));
  int column = 0, row = 0;
  // Each tick overwrites both values, so after the check they hold the cursor position at the last
  // tick.
  pc.machine().SetTickHandler([&] {
    column = pc.machine().CursorCol();
    row = pc.machine().CursorRow();
  });
  pc.Type(std::string(Look) + "n");
  Check(EventOn(19900110, "New"));
  // The closing bracket is at offset 58 of the question, so in column 5 + 58 = 63; column 64 stays
  // free.
  EXPECT_EQ(column, 65);  // ")" stands in column 63
  EXPECT_EQ(row, 5);
}

TEST_F(ConflictCheckTest, YKeepsTheEvent) {
  Add(EventOn(19900110, "Dentist"));
  Add(EventOn(19900110, "Lunch"));
  // Enter and x leave the question open, and the capital Y is then taken as yes.
  pc.Type(std::string(Look) + "<Enter>xY");
  EXPECT_TRUE(Check(EventOn(19900110, "New")));
  ASSERT_EQ(shots.size(), 1u);
  // Two events fill rows 4 and 5, so the question moves down to row 6 and takes the plural
  // wording.
  EXPECT_EQ(QuestionIn(shots[0], 6, kSameDaySeveral.size()), kSameDaySeveral);
  EXPECT_EQ(Beeps(), 1);  // for x; Return is no answer either
}

TEST_F(ConflictCheckTest, AWeeklyEventReachingTheDayIsListed) {
  // Weekly from 3 January means 10 and 17 January too, so it meets the new event; the one on the
  // 11th does not.
  Add(EventOn(19900103, "Weekly meeting").Repeats('W'));
  Add(EventOn(19900111, "Another day"));
  pc.Type(std::string(Look) + "y");
  EXPECT_TRUE(Check(EventOn(19900117, "New")));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(Listed(shots[0]), (std::vector<int>{1}));
}

TEST_F(ConflictCheckTest, NoConflictsAsksNothing) {
  Add(EventOn(19900111, "Another day"));
  // The new event falls on Wednesdays and the other one on a Thursday, so neither scan finds
  // anything and no key is needed.
  EXPECT_TRUE(Check(EventOn(19900110, "New").Repeats('W')));
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(stack.Depth, 0);
}

// A weekly event added today crosses an event three weeks ahead; one ten weeks ahead lies
// beyond the two months the scan looks ahead.
TEST_F(ConflictCheckTest, AWeeklyEventCrossesAnEventThreeWeeksAhead) {
  Add(EventOn(19900129, "Three weeks ahead"));
  // 19 March is a Monday as well and the repetition does reach it, so only the limit of the scan
  // keeps it off the list.
  Add(EventOn(19900319, "Ten weeks ahead"));
  pc.Type(std::string(Look) + "n");
  EXPECT_FALSE(Check(EventOn(19900108, "New weekly").Repeats('W')));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(Listed(shots[0]), (std::vector<int>{1}));
  EXPECT_EQ(QuestionIn(shots[0], 5, kFutureOne.size()), kFutureOne);
}

TEST_F(ConflictCheckTest, DecliningTheSameDayQuestionSkipsTheFutureScan) {
  Add(EventOn(19900110, "Same day"));
  // This one would be found by the future scan, so a missing second question shows that the scan
  // was not made.
  Add(EventOn(19900117, "Next week"));
  pc.Type(std::string(Look) + "n");
  EXPECT_FALSE(Check(EventOn(19900110, "New weekly").Repeats('W')));
  EXPECT_EQ(shots.size(), 1u);  // no second question (the keys would have run out)
}

TEST_F(ConflictCheckTest, AcceptingTheSameDayQuestionAsksAboutTheFuture) {
  Add(EventOn(19900110, "Same day"));
  Add(EventOn(19900117, "Next week"));
  // Each question needs its own answer: y accepts the same day and leads to the future scan, and n
  // then declines the whole event.
  pc.Type(std::string(Look) + "y" + Look + "n");
  EXPECT_FALSE(Check(EventOn(19900110, "New weekly").Repeats('W')));
  ASSERT_EQ(shots.size(), 2u);
  // Slot 2 is the event of 17 January; the one already asked about is not listed again.
  EXPECT_EQ(Listed(shots[1]), (std::vector<int>{2}));
  EXPECT_EQ(QuestionIn(shots[1], 5, kFutureOne.size()), kFutureOne);
}

TEST_F(ConflictCheckTest, MoreThanSixteenConflictsScroll) {
  for (int i = 0; i < 20; ++i) Add(EventOn(19900110, "Busy " + std::to_string(10 + i)));
  // The list shows 16 of the 20 events. The first + moves it from slots 1-16 to 2-17; the next +
  // and - go to 3 and back to 2, which the third look sees. Esc at the question declines the
  // event.
  pc.Type(std::string(Look) + "+" + Look + "+-" + Look + "<Esc>");
  EXPECT_FALSE(Check(EventOn(19900110, "New")));
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(Listed(shots[0]).size(), 16u);
  EXPECT_EQ(Listed(shots[0]).front(), 1);
  EXPECT_EQ(shots[0].Text(37, 3, 3), " + ");
  EXPECT_EQ(QuestionIn(shots[0], 20, kSameDaySeveral.size()), kSameDaySeveral);
  EXPECT_EQ(Listed(shots[1]).front(), 2);
  EXPECT_EQ(Listed(shots[1]).back(), 17);
  EXPECT_EQ(shots[1].Text(40, 3, 3), " - ");
  EXPECT_EQ(Listed(shots[2]).front(), 2);
}

TEST_F(ConflictCheckTest, PlusAndMinusAreNoAnswerWithSixteenConflicts) {
  for (int i = 0; i < 16; ++i) Add(EventOn(19900110, "Busy " + std::to_string(10 + i)));
  // Sixteen events fit without scrolling, so + and - are wrong keys that beep once each, and y
  // still answers.
  pc.Type("+-y");
  EXPECT_TRUE(Check(EventOn(19900110, "New")));
  EXPECT_EQ(Beeps(), 2);
}

// One run of the help test: which of the two questions is asked, and the help line that has to
// come first in its window.
struct HelpCase {
  const char* name;
  bool future;
  const char* first_line;
};
class ConflictHelpTest : public ConflictCheckTest,
                         public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ConflictHelpTest, F1ShowsTheQuestionsHelp) {
  pc.WriteFile("C:\\VRN\\VRN_HLP.MSG", HelpFile());
  if (GetParam().future) {
    Add(EventOn(19900115, "Next week"));
  } else {
    Add(EventOn(19900108, "Same day"));
  }
  // F1 opens the help over the question, Look records it, x closes it, and n then answers the
  // question, which must still be waiting.
  pc.Type(std::string("<F1>") + Look + "x" + "n");
  EXPECT_FALSE(Check(EventOn(19900108, "New weekly").Repeats('W')));
  ASSERT_EQ(shots.size(), 1u);
  // The row is cut to the expected length, so what follows the text does not matter.
  EXPECT_EQ(shots[0].Text(13, 4, 20).substr(0, std::string(GetParam().first_line).size()),
            GetParam().first_line);
}

INSTANTIATE_TEST_SUITE_P(Questions, ConflictHelpTest,
                         ::testing::Values(HelpCase{"SameDay", false, "page 18 line 1"},
                                           HelpCase{"Future", true, "page 18 line 8"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConflictCheckTest, EscDuringAScanKeepsTheEventWithoutAsking) {
  Add(EventOn(19900110, "Same day"));
  // 27 is Esc. It waits behind another key, so the scan has to read past the x to find it.
  const std::uint8_t keys[] = {'x', 27};
  pc.machine().keyboard().Push(keys);
  EXPECT_TRUE(Check(EventOn(19900110, "New weekly").Repeats('W')));
  EXPECT_TRUE(shots.empty());
  // Both keys were taken by the scan; none is left for a later wait.
  EXPECT_FALSE(pc.machine().keyboard().HasKey());
  EXPECT_EQ(stack.Depth, 0);
}

TEST_F(ConflictCheckTest, EscDuringTheFutureScanKeepsTheEventWithoutAsking) {
  Add(EventOn(19900117, "Next week"));
  // Added directly, without sorting, so the edited event is in slot 2, the last one. Its
  // repetition reaches 17 January, so without the Esc there would be a question.
  Add(EventOn(19900110, "New weekly").Repeats('W'));
  pc.machine().keyboard().Push(27);
  // An edit: no same-day scan, so the Esc reaches the future one.
  OpenWindow(ui, 10, 10, 70, 20, 4, WindowStyle::kShadowed, " Edit ");
  EXPECT_TRUE(CheckAt(table->Count, CheckedEvent::kRepetitionChanged));
  EXPECT_TRUE(shots.empty());
  // Covers the edit window opened above as well as the scan's own window.
  EXPECT_EQ(stack.Depth, 0);
}

TEST_F(ConflictCheckTest, OtherKeysTypedDuringAScanAreDropped) {
  Add(EventOn(19900110, "Same day"));
  // Pushed to the keyboard so that it is waiting when the scan starts. If it reached the question
  // it would beep there, and the beep count below would not be 0.
  pc.machine().keyboard().Push('x');
  pc.Type(std::string(Look) + "n");
  EXPECT_FALSE(Check(EventOn(19900110, "New")));
  EXPECT_EQ(shots.size(), 1u);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ConflictCheckTest, TheSameDayCheckingWindow) {
  FillStack();
  // Column 60 is the first one right of the frame, where a shadow would change the attribute.
  const std::uint8_t beside = pc.Attr(60, 11);
  // The table holds nothing else, so no question follows and the result is of no interest.
  Check(EventOn(19900110, "New"));
  EXPECT_EQ(pc.Char(23, 10), 0xD5);
  EXPECT_EQ(pc.Char(59, 13), 0xBE);
  EXPECT_EQ(pc.Attr(60, 11), beside);  // no shadow
  EXPECT_EQ(pc.Text(24, 11, 34), " Checking for scheduling conflicts");
  EXPECT_EQ(pc.Text(24, 12, 29), "     Please wait  (ESC-Exits)");
  // An attribute is the background times 16 plus the foreground. The E is at offset 19 of the text
  // that starts in column 24, so in column 43.
  EXPECT_EQ(pc.Attr(43, 12), colours.WindowBackground * 16 + kKeyColour);  // E
  EXPECT_EQ(pc.Attr(46, 12), colours.WindowBackground * 16 + 15);          // -
}

// An edit that gives an event a repetition: its dialogue's pop-up is closed and only the future
// window is shown.
TEST_F(ConflictCheckTest, AnEditClosesItsPopUpAndScansOnlyTheFuture) {
  Add(EventOn(19900110, "Same day"));
  Add(EventOn(19900110, "Edited"));
  SortEvents(*table, 1, table->Count);  // Edited, Same day
  // Set in the table after sorting, as an edit would leave it; slot 1 is the event that is
  // checked.
  table->Slot(1).Repetition = RepetitionCode::kWeekly;
  FillStack();
  OpenWindow(ui, 10, 10, 70, 20, 4, WindowStyle::kShadowed, " Edit ");  // above the saved ones
  EXPECT_TRUE(CheckAt(1, CheckedEvent::kRepetitionChanged));
  // The edit window was opened on a full stack, so it is kept in Unsaved. The check must close
  // that one and leave the stacked windows alone.
  EXPECT_TRUE(stack.Unsaved.empty());
  EXPECT_EQ(stack.Depth, WindowStack::kSlots);
  EXPECT_EQ(pc.Char(19, 10), 0xD5);
  EXPECT_EQ(pc.Char(62, 13), 0xBE);
  EXPECT_EQ(pc.Text(20, 11, 41), " Checking for future scheduling conflicts");
  EXPECT_EQ(pc.Text(20, 12, 33), "         Please wait  (Esc-Exits)");
}

TEST_F(ConflictCheckTest, AnEditWithoutRepetitionOnlyClosesItsPopUp) {
  Add(EventOn(19900110, "Same day"));
  Add(EventOn(19900110, "Edited"));
  SortEvents(*table, 1, table->Count);
  // Taken before the edit window opens, so equality at the end means that it was removed
  // completely and nothing else was left on the screen.
  const platform::VideoImage before = pc.machine().video().Snapshot();
  OpenWindow(ui, 10, 10, 70, 20, 4, WindowStyle::kFramed, " Edit ");
  EXPECT_TRUE(CheckAt(1, CheckedEvent::kRepetitionChanged));
  EXPECT_EQ(stack.Depth, 0);
  EXPECT_EQ(pc.machine().video().Snapshot(), before);
}

// message says whether the date and repetition are the refused pair, so that the repetition is
// removed and the user told.
struct Feb29Case {
  const char* name;
  PackedDate date;
  char repetition;
  bool message;
};
class NoAnnualFeb29Test : public UiTest, public ::testing::WithParamInterface<Feb29Case> {};

TEST_P(NoAnnualFeb29Test, RemovesTheRepetition) {
  const Feb29Case& c = GetParam();
  EventRecord e = EventOn(c.date, "Birthday").Repeats(c.repetition);
  // Keys are queued only where a message is expected, since the other cases must return without
  // waiting.
  if (c.message) pc.Type(std::string(Look) + "x");
  NoAnnualFeb29(ui, e);
  EXPECT_EQ(e.Repetition, c.message ? RepetitionCode::kNone : RepetitionCode{c.repetition});
  ASSERT_EQ(shots.size(), c.message ? 1u : 0u);
  if (c.message) {
    EXPECT_TRUE(shots[0].Shows("February 29 cannot be an annual event, repetition is removed."));
  }
}

// The second case differs from the first only in the repetition and the third only in the day, so
// both conditions are needed for the removal.
INSTANTIATE_TEST_SUITE_P(Dates, NoAnnualFeb29Test,
                         ::testing::Values(Feb29Case{"LeapDayAnnual", 19920229, 'A', true},
                                           Feb29Case{"LeapDayMonthly", 19920229, 'M', false},
                                           Feb29Case{"February28Annual", 19920228, 'A', false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrn::uitest
