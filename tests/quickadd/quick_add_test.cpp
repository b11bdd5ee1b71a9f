// Quick Add from the command line: reading the arguments into the fields, the validations, and
// the direct path as a whole run of VRN.
#include "quickadd/quick_add.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store.h"
#include "tests/quickadd/quickadd_fixture.h"
#include "ui/messages.h"

namespace vrn::quickadd_test {
namespace {

// A Monday, used as today wherever a case does not set its own; the day names and the "yesterday"
// cases depend on it.
const DateRec kMonday = Today(1990, 1, 8);

// Reading only sorts the arguments into fields; whether a value is acceptable is decided later by
// the Valid functions. That is why 13-45-1990 and -3 are stored here as they are.
TEST(ReadArguments, FieldsGoToTheirSlotsByLength) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string date, category, notify, description;
  };
  // The first three arguments compete for the date, category and notification, and the description
  // starts at the fourth, so x in the third place is lost. Length alone does not decide: HOL and
  // 123 both have three characters, but the number is no category. A star uses up a place:
  // 12-25-1990*HOL fills the date and the category, and the 7 that follows is not taken.
  const std::vector<Case> cases = {
      {"date, category, days",
       {"12/25/90", "HOL", "7", "Christmas"},
       "12/25/90",
       "HOL",
       "7",
       "Christmas"},
      {"any order", {"HOL", "7", "12-25-1990", "Christmas"}, "12-25-1990", "HOL", "7", "Christmas"},
      {"days first", {"7", "HB", "12-25-1990", "Gift"}, "12-25-1990", "HB", "7", "Gift"},
      {"a four-character year is dropped", {"1990", "HOL", "7"}, "", "HOL", "7", ""},
      {"a four-letter word is dropped", {"PARK", "12-25-1990", "7"}, "12-25-1990", "", "7", ""},
      {"a three-digit number is dropped",
       {"123", "HOL", "12-25-1990"},
       "12-25-1990",
       "HOL",
       "",
       ""},
      {"an eleven-character date is dropped", {"12-25-19900", "HOL", "7"}, "", "HOL", "7", ""},
      {"the first of two dates wins, invalid or not",
       {"13-45-1990", "12-25-1990", "HOL"},
       "13-45-1990",
       "HOL",
       "",
       ""},
      {"the second category is dropped", {"HOL", "MSC", "5"}, "", "HOL", "5", ""},
      {"a signed number is a notification", {"-3", "HOL", "1-1-1991"}, "1-1-1991", "HOL", "-3", ""},
      {"a star splits an argument", {"12-25-1990*HOL", "7", "Party"}, "12-25-1990", "HOL", "", ""},
      {"stars in the second argument", {"HOL", "7*12-25-1990", "x"}, "", "HOL", "7", ""},
      {"fewer than three", {"12-25-1990", "HOL"}, "12-25-1990", "HOL", "", ""},
      {"nothing", {}, "", "", "", ""},
      {"a year-first date", {"HOL", "2027-01-15", "7"}, "2027-01-15", "HOL", "7", ""},
      {"a lower-case date text is upper-cased",
       {"12-25-90xy", "HOL", "7"},
       "12-25-90XY",
       "HOL",
       "7",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuickAddFields f = ReadQuickAddArguments(c.args, kMonday);
    EXPECT_EQ(f.DateText, c.date);
    EXPECT_EQ(f.CategoryText, c.category);
    EXPECT_EQ(f.NotifyText, c.notify);
    EXPECT_EQ(f.Description, c.description);
    // No argument sets the repetition, so it stays blank in every case.
    EXPECT_EQ(f.Repetition, ' ');
  }
}

TEST(ReadArguments, DayNamesBecomeTheNextSuchDay) {
  struct Case {
    const char* name;
    DateRec today;
    std::string word;
    std::string date;
  };
  // The result lies one to seven days after today, never today itself. From Friday 1-12-1990,
  // Friday is 7 days ahead, 1-19, and Monday 3 days ahead, 1-15. From Wednesday 1-31-1990, Monday
  // is 5 days ahead, which crosses into February as 2-5. Upper and lower case make no difference,
  // but the name must be complete.
  const std::vector<Case> cases = {
      {"later this week", Today(1990, 1, 8), "friday", "1-12-1990"},
      {"today's own name is a week ahead", Today(1990, 1, 12), "Friday", "1-19-1990"},
      {"an earlier weekday is next week", Today(1990, 1, 12), "MONDAY", "1-15-1990"},
      {"into the next month", Today(1990, 1, 31), "monday", "2-5-1990"},
      {"into the next year", Today(1990, 12, 31), "tuesday", "1-1-1991"},
      {"February of a leap year", Today(1992, 2, 27), "saturday", "2-29-1992"},
      {"an abbreviation is no day name", Today(1990, 1, 8), "frid", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuickAddFields f = ReadQuickAddArguments({c.word, "hol", "5"}, c.today);
    EXPECT_EQ(f.DateText, c.date);
  }
  // "frid" has four letters and is dropped; "fri" has three and is taken as a category.
  EXPECT_EQ(ReadQuickAddArguments({"fri", "12-25-1990", "5"}, kMonday).CategoryText, "fri");
}

// Words are taken one by one, and one that is refused does not stop the later ones from being
// added.
TEST(ReadArguments, DescriptionWordsArePackedUpToFiftyCharacters) {
  const std::string a45(45, 'a');
  const std::string b49(49, 'b');
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string description;
  };
  // A word needs room for itself and one blank within the 50 characters. So 49 + 1 fits and 50 + 1
  // does not; after 45 letters bbbbb would make 51 and is skipped, while cc makes 48. A control
  // character, 0x7F included, drops its whole word, but bytes such as 0x82 stay. The "a\x07" and
  // "b" are separate literals because b is a hex digit and would become part of the escape.
  const std::vector<Case> cases = {
      {"joined by single blanks", {"Christmas", "party", "at", "home"}, "Christmas party at home"},
      {"a word that does not fit is skipped, a later short one is added",
       {a45, "bbbbb", "cc"},
       a45 + " cc"},
      {"a word of 49 fits exactly", {b49}, b49},
      {"a word of 50 never fits", {std::string(50, 'c'), "d"}, "d"},
      {"an empty word gives a double blank", {"Team", "", "meeting"}, "Team  meeting"},
      {"no words", {}, ""},
      {"code page 437 characters are kept",
       {"Caf\x82",
        "\xAD"
        "Ol\xA0!"},
       "Caf\x82 \xAD"
       "Ol\xA0!"},
      {"a word with a control character is skipped",
       {"Caf\x1A", "party", std::string("a\x07") + "b", "\x7F"},
       "party"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These three fill the first three places, so the words of the case start at the fourth
    // argument, where the description begins.
    std::vector<std::string> args = {"12-25-1990", "HOL", "7"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const QuickAddFields f = ReadQuickAddArguments(args, kMonday);
    EXPECT_EQ(f.Description, c.description);
    EXPECT_LE(f.Description.size(), 50u);
  }
}

TEST(Validation, CategoryIsNormalisedAndMustExist) {
  CategoryTable categories = DefaultCategoryTable();  // MSC and HOL
  // Codes in the table are three characters wide with blanks on the left, so a typed HB or b
  // matches only after it has been padded the same way. The count must be raised along with the
  // slots, as the default table holds just two categories.
  categories.Slots[2].CategoryCode.Assign(" HB");
  categories.Slots[3].CategoryCode.Assign("  B");
  categories.Count = 4;
  struct Case {
    std::string text;
    bool valid;
    std::string stored;
  };
  // The text is rewritten even when no category matches: ho becomes " HO", which is still not HOL
  // because the whole code has to match. An empty text stays empty instead of being padded to
  // three blanks.
  const std::vector<Case> cases = {
      {"hol", true, "HOL"}, {"HB", true, " HB"},         {"hb", true, " HB"},
      {"b", true, "  B"},   {"XYZ", false, "XYZ"},       {"", false, ""},
      {"ho", false, " HO"}, {"H\x1AL", false, "H\x1AL"},  // a character the command line could not
                                                          // give
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The validator changes the string it is given, so it works on a copy and the case stays
    // const.
    std::string text = c.text;
    EXPECT_EQ(ValidCategory(text, categories), c.valid);
    EXPECT_EQ(text, c.stored);
  }
}

TEST(Validation, NotificationIsZeroToTwentyEightDays) {
  struct Case {
    std::string text;
    bool valid;
    std::string kept;
  };
  // A number out of range keeps its text, so the menu can show the refused 29, while text that is
  // no number is cleared. A valid 07 is not rewritten as 7.
  const std::vector<Case> cases = {
      {"0", true, "0"},    {"28", true, "28"}, {"07", true, "07"}, {"29", false, "29"},
      {"-1", false, "-1"}, {"x5", false, ""},  {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(ValidNotification(text), c.valid);
    EXPECT_EQ(text, c.kept);
  }
}

TEST(Validation, DateFromTodayToTheEndOf2050) {
  struct Case {
    std::string text;
    bool valid;
    std::string stored;
  };
  // An accepted date is rewritten as month-day-year without leading zeros and with a four-digit
  // year; a refused one keeps its text. Two-digit years fall in the range that ends in 2050: 90
  // gives 1990 and 50 gives 2050. Year first needs dashes and two-digit months and days, so
  // 1990-1-8 and 1990/01/08 fail. 0012-25-90 also has that shape, but it reads as month 12, day
  // 25, year 90, and that reading wins.
  const std::vector<Case> cases = {
      {"1-8-1990", true, "1-8-1990"},      // today
      {"01/08/90", true, "1-8-1990"},      // a two-digit year, leading zeros
      {"12 25 2050", true, "12-25-2050"},  // blanks separate too
      {"12-31-50", true, "12-31-2050"},
      {"1-7-1990", false, "1-7-1990"},  // yesterday
      {"12-31-1989", false, "12-31-1989"},
      {"2-29-1990", false, "2-29-1990"},
      {"2-29-1992", true, "2-29-1992"},
      {"1-1-2051", false, "1-1-2051"},
      {"13-1-1990", false, "13-1-1990"},
      {"FRI", false, "FRI"},
      {"12-25", false, "12-25"},
      {"", false, ""},
      {"1-9-199\x1A", false, "1-9-199\x1A"},
      // Year first, as a shell user writes a date; only in the form of ten characters.
      {"1990-01-08", true, "1-8-1990"},
      {"2050-12-31", true, "12-31-2050"},
      {"1990-01-07", false, "1990-01-07"},  // yesterday
      {"1990-02-29", false, "1990-02-29"},
      {"2051-01-01", false, "2051-01-01"},
      {"1990-1-8", false, "1990-1-8"},
      {"1990/01/08", false, "1990/01/08"},
      {"0090-01-08", false, "0090-01-08"},
      {"1990-01-0\x1A", false, "1990-01-0\x1A"},
      // What reads month first keeps its meaning.
      {"0012-25-90", true, "12-25-1990"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QuickAddFields f;
    // Today must be set before the call, since dates before it are refused.
    f.Today = kMonday;
    f.DateText = c.text;
    EXPECT_EQ(ValidDate(f), c.valid);
    EXPECT_EQ(f.DateText, c.stored);
  }
  // Besides the text, a successful check fills in the month, day and year as numbers, with the
  // two-digit year already expanded.
  QuickAddFields f;
  f.Today = kMonday;
  f.DateText = "12/25/90";
  ASSERT_TRUE(ValidDate(f));
  EXPECT_EQ(f.Month, 12);
  EXPECT_EQ(f.Day, 25);
  EXPECT_EQ(f.Year, 1990);
}

TEST(Validation, DescriptionOfBlanksIsEmptyLeadingBlanksMoveToTheEnd) {
  std::string blanks = "   ";
  EXPECT_FALSE(ValidDescription(blanks));
  EXPECT_EQ(blanks, "");
  // The blanks are moved, not cut, so the length stays at seven characters.
  std::string text = "  Party";
  EXPECT_TRUE(ValidDescription(text));
  EXPECT_EQ(text, "Party  ");
}

// Whole runs with all four fields valid: the event is added at once and the confirmation stays.
TEST(DirectPath, AddsTheEventAndLeavesTheConfirmation) {
  Pc p;
  // An event already in the file shows that the new one is added to it and does not replace it.
  WriteDataFiles(p.pc, "C:\\VRN\\", {EventOn(19900301, "Later").Unpadded()});
  // The first three arguments give date, category and notification; the time is not a field of its
  // own but the first words of the description.
  EXPECT_EQ(p.Vrn({"12/25/90", "hol", "7", "2:15", "PM", "Christmas", "party"}), 0);
  EXPECT_TRUE(p.pc.io().ScriptEmpty());
  const EventTable table = SavedTable(p.pc);
  ASSERT_EQ(table.Count, 2);
  const EventRecord& e = table.Slot(2);  // sorted in at the next start, not before
  // Dates are saved as year * 10000 + month * 100 + day.
  EXPECT_EQ(e.Date, 19901225);
  EXPECT_EQ(e.CategoryCode.Text(), "HOL");
  EXPECT_EQ(e.NotifyDays, 7);
  EXPECT_EQ(e.Repetition, RepetitionCode::kNone);
  // The saved description is padded with blanks to 50 characters: 23 of text and 27 blanks.
  EXPECT_EQ(e.Description.Text(), std::string("2:15 PM Christmas party").append(27, ' '));
  // The time is read from the start of the description, which keeps its words: 2:15 PM becomes 14
  // * 100 + 15.
  EXPECT_EQ(e.Time, 1415);
  const std::vector<std::string> lines = {
      "The date is Tuesday, 12/25/1990",
      "The category is HOL",
      "It has a 7 day notification period",
      "The description is ...",
      "2:15 PM Christmas party",
      "Event added.",
  };
  // The list index counts from 0 and screen rows from 1, so the confirmation must begin at the
  // very top of the screen.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Trimmed(p.pc.Row(static_cast<int>(i) + 1)), lines[i]);
  }
  // Labels in white, values in yellow, on the main background.
  EXPECT_EQ(p.pc.Attr(1, 1), 0x1F);
  // The label "The date is " takes 12 columns and "The category is " 16, so the values begin in
  // columns 13 and 17. Row 5 is the description alone, a value from its first column.
  EXPECT_EQ(p.pc.Attr(13, 1), 0x1E);
  EXPECT_EQ(p.pc.Attr(17, 2), 0x1E);
  EXPECT_EQ(p.pc.Attr(1, 5), 0x1E);
}

TEST(DirectPath, DeclinedConflictAddsNothingAndPrintsNothing) {
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    Pc p;
    // Dinner falls on the same day as the new event, so the direct path has to stop and ask
    // although all four fields are valid.
    WriteDataFiles(p.pc, "C:\\VRN\\", {EventOn(19901225, "Dinner").Unpadded()});
    const bool yes = std::string(answer) == "y";
    EXPECT_EQ(p.Vrn({"12-25-1990", "HOL", "7", "Party"}, std::string("<Wait:100>") + answer),
              yes ? 0 : kExitNotAdded);
    EXPECT_TRUE(p.Seen(" This event is scheduled for this day too."));
    EXPECT_EQ(SavedTable(p.pc).Count, yes ? 2 : 1);
    // Both lines depend on the answer: the confirmation may not appear before the question is
    // settled, or a refused event would leave part of it on the screen.
    EXPECT_EQ(p.pc.Screen().find("Event added.") != std::string::npos, yes);
    EXPECT_EQ(p.pc.Screen().find("The date is") != std::string::npos, yes);
  }
}

TEST(DirectPath, AnnualEventOnFebruary29IsNotPossibleFromTheCommandLine) {
  // The command line gives no repetition, so the rule has nothing to remove; the date itself is
  // fine.
  Pc p;
  WriteDataFiles(p.pc, "C:\\VRN\\");
  EXPECT_EQ(p.Vrn({"2-29-1992", "HOL", "0", "Leap", "day"}), 0);
  const EventTable table = SavedTable(p.pc);
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Slot(1).Date, 19920229);
  EXPECT_EQ(table.Slot(1).Repetition, RepetitionCode::kNone);
}

TEST(DirectPath, AFullTableTakesNoMoreEvents) {
  std::vector<EventRecord> events;
  // Adding i % 28 keeps every date between January 1 and 28, 2048, so each is a real day, and none
  // clashes with the new event in 1990.
  for (int i = 0; i < EventTable::kMaxEvents; ++i)
    events.push_back(EventOn(20480101 + i % 28, "E").Unpadded());
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
  };
  // XYZ is an unknown category and would normally open the menu. With a full table the message
  // comes in its place, so nobody corrects fields for an event that cannot be stored.
  const std::vector<Case> cases = {
      {"direct", {"12-25-1990", "HOL", "7", "Party"}, ""},
      {"menu", {"12-25-1990", "XYZ", "7", "Party"}, "<Wait:100><Enter>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p;
    WriteDataFiles(p.pc, "C:\\VRN\\", events);
    EXPECT_EQ(p.Vrn(c.args, c.keys), kExitNotAdded);
    EXPECT_TRUE(p.pc.io().ScriptEmpty());
    EXPECT_EQ(SavedTable(p.pc).Count, EventTable::kMaxEvents);
    // The case without keys is the direct path, which leaves the message as a plain line in row 1;
    // the other shows it in a window that a key closes.
    if (c.keys.empty()) {
      EXPECT_EQ(Trimmed(p.pc.Row(1)), kTableFullMessage);
    } else {
      EXPECT_TRUE(p.Seen(" Message Window "));
      EXPECT_TRUE(p.Seen(kTableFullMessage));
      EXPECT_FALSE(p.Seen(" Quick Add Menu "));
      EXPECT_TRUE(Blank(p.pc.Screen()));  // the screen it found
    }
  }
}

TEST(DirectPath, AnyInvalidFieldOpensTheMenu) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int highlighted_row;
  };
  // Each case spoils exactly one field, so that a highlight on any other row would be noticed.
  const std::vector<Case> cases = {
      {"yesterday", {"1-7-1990", "HOL", "7", "Party"}, kDateRow},
      {"unknown category", {"1-9-1990", "ZZ", "7", "Party"}, kCategoryRow},
      {"29 days", {"1-9-1990", "HOL", "29", "Party"}, kNotifyRow},
      {"no description", {"1-9-1990", "HOL", "7"}, kDescriptionRow},
      {"a category the code page lacks", {"1-9-1990", "H\x1AL", "7", "Party"}, kCategoryRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun run;
    const QuickAddFields f = run.Run(c.args, "<Esc>");
    EXPECT_TRUE(f.Abort);
    for (int row : {kDateRow, kCategoryRow, kNotifyRow}) {
      // In the "no description" case the highlighted row is not among these three, so all of them
      // must be white; the description has its own check below.
      EXPECT_EQ(run.OldColour(row), row == c.highlighted_row ? kYellowText : kWhiteText) << row;
    }
    if (c.highlighted_row == kDescriptionRow) {
      EXPECT_EQ(Trimmed(run.p.pc.Text(11, kDescriptionRow, 20)), "Not found");
      EXPECT_EQ(run.p.pc.Attr(11, kDescriptionRow) & 0x0F, kYellowText);
    }
  }
  // And a whole run of one of them ends with "Event not added" and the screen it found.
  Pc p;
  WriteDataFiles(p.pc, "C:\\VRN\\");
  // Esc leaves the menu, and the Enter after the wait is for the message that the event was not
  // added.
  EXPECT_EQ(p.Vrn({"1-7-1990", "HOL", "7", "Party"}, "<Esc><Wait:100><Enter>"), kExitNotAdded);
  EXPECT_TRUE(p.Seen("Event not added"));
  EXPECT_TRUE(Blank(p.pc.Screen()));
  EXPECT_EQ(SavedTable(p.pc).Count, 0);
}

// A run without a terminal: the test PC writes plain lines (and the script's input ends after its
// keys: EndInput).
testkit::PcOptions WithoutTerminal() {
  testkit::PcOptions options = On(1990, 1, 8);
  options.plain = true;
  return options;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its newline too, so the result can be compared with the whole output of a
  // run, and an extra line anywhere makes the comparison fail.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Nobody sees the correction menu: before it asks, a line says why each field was refused (on
// standard error too), and a script that answers nothing ends without the event, and says so.
TEST(WithoutATerminal, RefusedFieldsAreExplained) {
  const std::string forms = " (mm-dd-ccyy, ccyy-mm-dd or a day name, up to 2050).";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  // One line is expected for each refused field, in the order date, category, notification,
  // description. In "nothing usable" the lengths of PARK and 1990 and the three digits of 123 keep
  // them out of every field, so all four lines appear. A character the code page lacks is printed
  // as a question mark.
  const std::vector<Case> cases = {
      {"yesterday",
       {"1-7-1990", "HOL", "7", "Party"},
       {"The date 1-7-1990 lies before today, 1-8-1990."}},
      {"no such day",
       {"2-30-1990", "HOL", "7", "Party"},
       {"The date 2-30-1990 is not a date" + forms}},
      {"unknown category",
       {"1-9-1990", "XYZ", "7", "Party"},
       {"The category XYZ is not in the category list (MSC, HOL)."}},
      {"a character the code page lacks",
       {"1-9-1990", "H\x1AL", "7", "Party"},
       {"The category H?L is not in the category list (MSC, HOL)."}},
      {"29 days",
       {"1-9-1990", "HOL", "29", "Party"},
       {"The notification period 29 is not from 0 to 28 days."}},
      {"nothing usable",
       {"PARK", "1990", "123"},
       {"No date was found" + forms, "No category was found (one of MSC, HOL).",
        "No notification period was found (0 to 28 days).", "No description was found."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p(WithoutTerminal());
    p.pc.EndInput();
    WriteDataFiles(p.pc, "C:\\VRN\\");
    EXPECT_EQ(p.Vrn(c.args), kExitNotAdded);
    std::vector<std::string> said = c.lines;
    // The outcome comes last, after the reasons, and both streams must carry the same lines.
    said.push_back("Event not added");
    EXPECT_EQ(p.pc.io().PlainStdout(), Joined(said));
    EXPECT_EQ(p.pc.io().PlainStderr(), Joined(said));
    EXPECT_EQ(SavedTable(p.pc).Count, 0);
  }
  // Without any category there is none to name.
  for (const char* category : {"HOL", ""}) {
    SCOPED_TRACE(category);
    // The other three fields are valid here, so exactly one line is expected, about the category.
    // RefusalLines gets the fields as they were read, without a Valid function having been called
    // first.
    const QuickAddFields read =
        ReadQuickAddArguments({"1-9-1990", category, "7", "Party"}, Today(1990, 1, 8));
    // The first character of an empty string is the terminating zero, so *category tells the two
    // cases apart.
    EXPECT_EQ(
        RefusalLines(read, CategoryTable{}),
        std::vector<std::string>{*category ? "The category HOL is not in the category list, which "
                                             "is empty."
                                           : "No category was found, and the category list is "
                                             "empty."});
  }
}

// The clashing events and the question come as lines; the script's answer, or no answer (the
// end of its input adds, as Quick Add adds when nothing clashes), and then the outcome.
TEST(WithoutATerminal, AClashIsAskedAsLines) {
  struct Case {
    const char* name;
    std::string keys;
    bool added;
  };
  // Only n keeps the event out: any other key, and also the end of the input, adds it.
  const std::vector<Case> cases = {
      {"no", "n", false},
      {"yes", "y", true},
      {"no answer", "", true},
      {"an answer that is none", "x", true},
  };
  // Each line shows category, notice days, repetition and description. Choir was entered for
  // 12-18-1990 but repeats with W, so it also falls on 12-25, seven days later. It is listed
  // before Dinner although it comes second in the file.
  const std::string asked =
      "    1 = HOL│ 3│W│ Choir\n"
      "    2 = MSC│ 0│ │ Dinner\n"
      " These events are scheduled for this day too.  Add event (Y/N)\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p(WithoutTerminal());
    p.pc.EndInput();
    WriteDataFiles(p.pc, "C:\\VRN\\",
                   {EventOn(19901225, "Dinner"),
                    EventOn(19901218, "Choir").Category("HOL").Repeats('W').Notice(3)});
    EXPECT_EQ(p.Vrn({"12-25-1990", "HOL", "7", "Party"}, c.keys), c.added ? 0 : kExitNotAdded);
    EXPECT_EQ(SavedTable(p.pc).Count, c.added ? 3 : 2);
    const std::string out = p.pc.io().PlainStdout();
    // The question must be the first output of the run, so that a script's log shows what was
    // asked before it shows the outcome.
    EXPECT_TRUE(out.starts_with(asked)) << out;
    if (c.added) {
      EXPECT_TRUE(out.ends_with("\nParty\nEvent added.\n")) << out;
      EXPECT_EQ(p.pc.io().PlainStderr(), "");
    } else {
      // When the event is declined, nothing but the outcome may follow the question, and that one
      // line goes to standard error as well.
      EXPECT_EQ(out, asked + "Event not added\n");
      EXPECT_EQ(p.pc.io().PlainStderr(), "Event not added\n");
    }
  }
}

// Quick Add, which a script may start just as another run ends, waits a little for the data
// directory; the Reminder section, at a login while the Event section is open elsewhere, does not.
TEST(DataDirectoryInUse, QuickAddWaitsALittleForIt) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::int64_t released_ms;  // when the other program lets go (-1: never)
    int code;
    std::int64_t max_ms;  // the run is over by then
  };
  // The first run gets in at the release after 1000 ms and must be done by 1200. The second is
  // never let in and must have given up by 3200. The Reminder section would also see the directory
  // freed at 1000 ms, but it has to give up within 200 ms, so it cannot have waited.
  const std::vector<Case> cases = {
      {"let go within the wait", {"1-9-1990", "HOL", "7", "Party"}, 1000, 0, 1200},
      {"held on", {"1-9-1990", "HOL", "7", "Party"}, -1, kExitInUse, 3200},
      {"the Reminder section", {"-r"}, 1000, kExitInUse, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p;
    WriteDataFiles(p.pc, "C:\\VRN\\");
    // This lock plays the other program; resetting it in the tick handler lets the directory go
    // while VRN is already running. The handler refers to other and c, which both outlive the run.
    platform::Dos::LockResult other = p.pc.dos().LockDirectory("C:\\VRN");
    ASSERT_TRUE(other.lock);
    p.pc.machine().SetTickHandler([&] {
      if (c.released_ms >= 0 && p.pc.io().Millis() >= c.released_ms) other.lock.reset();
    });
    EXPECT_EQ(p.Vrn(c.args, "<Wait:100><Enter>"), c.code);
    EXPECT_LE(p.pc.io().Millis(), c.max_ms);
    // A run that could not get the directory must leave the file without the event, and one that
    // waited successfully must have saved it.
    EXPECT_EQ(SavedTable(p.pc).Count, c.code == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace vrn::quickadd_test
