// The " Quick Add Menu ": its screen, the field loop and its keys, the jumps between fields.
#include "quickadd/quick_add_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quickadd/quickadd_fixture.h"

namespace vrn::quickadd_test {
namespace {

// With no arguments there are no old values to show, so the menu opens on the date. Esc after that
// one answer leaves the category, the notification and the description unanswered, still marked as
// missing.
TEST(QuickAddMenu, FromTheCommandMenuNothingIsFoundAndTheDateComesFirst) {
  MenuRun run;
  const QuickAddFields f = run.Run({}, "12-25-1990<Enter><Esc>");
  EXPECT_TRUE(f.Abort);
  EXPECT_EQ(f.DateText, "12-25-1990");  // the first field edited was the date
  for (int row : {kCategoryRow, kNotifyRow}) {
    EXPECT_EQ(run.OldValue(row), "Not found");
    EXPECT_EQ(run.OldColour(row), kYellowText);
  }
  // A valid answer moves into the old value column and is no longer highlighted.
  EXPECT_EQ(run.OldValue(kDateRow), "12-25-1990");
  EXPECT_EQ(run.OldColour(kDateRow), kWhiteText);
  EXPECT_EQ(Trimmed(run.p.pc.Text(11, kDescriptionRow, 60)), "Not found");
  EXPECT_EQ(run.p.pc.Attr(11, kDescriptionRow) & 0x0F, kYellowText);
}

TEST(QuickAddMenu, TheScreen) {
  MenuRun run;
  run.Run({"1-7-1990", "HOL"}, "<Esc>");
  const testkit::TestPc& pc = run.p.pc;
  EXPECT_NE(pc.Row(2).find(" Quick Add Menu "), std::string::npos);
  // Each text is matched against the start of its row, cut to the same number of bytes, so what
  // stands further right is not checked.
  const std::vector<std::pair<int, std::string>> rows = {
      {3, "   \u2502 This menu was brought up because VRN was not able to assign all the"},
      {5, "   \u2502 errors are highlighted.  If Not found is in the old value column,"},
      {8, "   \u2502 left.  Once ALL the fields are valid VRN will save the event."},
      {9, "   \u255E\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2564"},
      {10,
       "   \u2502 F1-Help \u2502 F7-Reminder section \u2502 F8-Event section  \u2502 ESC-Exit to "
       "DOS"},
      {12, "   \u2502 Today is Monday 1-8-1990         \u2502   Old value     \u2502   New value"},
      {14, "   \u2502 F2 \u2502 The date is"},
      {20, "   \u2502 F5 \u2502 The description is"},
  };
  for (const auto& [row, text] : rows) {
    EXPECT_EQ(pc.Row(row).substr(0, text.size()), text) << row;
  }
  // These line junctions are compared as single character codes, unlike the rows above, which are
  // compared as text.
  EXPECT_EQ(pc.Char(9, 22), 0xCF);
  EXPECT_EQ(pc.Char(39, 19), 0xC1);
  EXPECT_EQ(pc.Char(57, 13), 0xC5);
  // The words of the explanation in their colours, and the key names.
  EXPECT_EQ(pc.Attr(17, 5) & 0x0F, kYellowText);  // highlighted
  // Column 16 is the blank before the word: the highlight must start exactly at the h in column
  // 17.
  EXPECT_EQ(pc.Attr(16, 5) & 0x0F, kWhiteText);
  EXPECT_EQ(pc.Attr(18, 8) & 0x0F, 10);  // ALL
  EXPECT_EQ(pc.Attr(6, 10) & 0x0F, 11);  // F1
  EXPECT_EQ(pc.Attr(6, 16) & 0x0F, 11);  // F3
  EXPECT_EQ(run.OldValue(kDateRow), "1-7-1990");
  // The date was read from the arguments but refused, so its text is kept and highlighted instead
  // of being replaced by "Not found".
  EXPECT_EQ(run.OldColour(kDateRow), kYellowText);  // yesterday
  EXPECT_EQ(run.OldValue(kCategoryRow), "HOL");
  EXPECT_EQ(run.OldColour(kCategoryRow), kWhiteText);
}

TEST(QuickAddMenu, MonochromeHighlightsInReverseVideo) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.monochrome = true;
  MenuRun run(options);
  run.state.Colours.UseMonochromeDefaults();
  run.state.Colours.IsColour = 0;
  run.Run({"1-7-1990", "HOL"}, "<Esc>");
  // Whole attributes are compared here, not just the low four bits as in the colour tests: 0x70 &
  // 0x0F is 0, so masking would lose the reverse video. Column 28 is the full stop after the word,
  // where the highlight must have ended.
  EXPECT_EQ(run.p.pc.Attr(17, 5), 0x70);  // "highlighted"
  EXPECT_EQ(run.p.pc.Attr(28, 5), 0x0F);
  EXPECT_EQ(run.p.pc.Attr(43, kDateRow), 0x70);
  EXPECT_EQ(run.p.pc.Attr(43, kCategoryRow), 0x0F);
  EXPECT_EQ(run.p.pc.Attr(43, kNotifyRow), 0x70);  // "Not found"
}

// Each case starts in the first invalid field; the keys end the menu with every field valid, and
// no key was refused: a key that went to another field than meant would have been.
TEST(QuickAddMenu, JumpsReturnToTheFieldTheyWereMadeFrom) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
    std::string date, category, notify, description;
  };
  // A field opened by its key hands back to the field it was opened from. In "jumps nest" F3 goes
  // from the date to the category and F4 on to the notification; 7 returns to the category, F2
  // opens the date from there, and 1-9-90 returns to the category again. After msc the outer date
  // is already valid, so it takes no more keys and Dinner lands in the description.
  const std::vector<Case> cases = {
      {"F3 from the date, then back to the date",
       {"ZZZ", "7", "x", "Party"},
       "<F3>hol<Enter>12-25-1990<Enter>",
       "12-25-1990",
       "HOL",
       "7",
       "Party"},
      {"Enter in a valid field reached by its key keeps it",
       {"HOL", "7", "x", "Party"},
       "<F3><Enter>12-25-1990<Enter>",
       "12-25-1990",
       "HOL",
       "7",
       "Party"},
      {"the field's own key opens it again",
       {"HOL", "7", "x", "Party"},
       "<F2>12<F2>12-25-1990<Enter>",
       "12-25-1990",
       "HOL",
       "7",
       "Party"},
      {"jumps nest",
       {"ZZZ", "x", "y"},
       "<F3><F4>7<Enter><F2>1-9-90<Enter>msc<Enter>Dinner<Enter>",
       "1-9-1990",
       "MSC",
       "7",
       "Dinner"},
      {"what was typed before the key is dropped",
       {"12-25-1990", "HOL", "7"},
       "abc<F2>12-26-1990<Enter>Party<Enter>",
       "12-26-1990",
       "HOL",
       "7",
       "Party"},
      {"the category list, then the category again",
       {"12-25-1990", "7", "x", "Party"},
       "<F9><Wait:100>xhol<Enter>",
       "12-25-1990",
       "HOL",
       "7",
       "Party"},
      {"F6, and F9 outside the category, do nothing",
       {"HOL", "7", "x", "Party"},
       "<F6><F9>12-25-1990<Enter>",
       "12-25-1990",
       "HOL",
       "7",
       "Party"},
      {"fri is no day name, friday is",
       {"HOL", "7", "x", "Party"},
       "fri<Enter>friday<Enter>",
       "1-12-1990",
       "HOL",
       "7",
       "Party"},
      {"29 days are refused, 0 taken",
       {"12-25-1990", "HOL", "29", "Party"},
       "29<Enter>0<Enter>",
       "12-25-1990",
       "HOL",
       "0",
       "Party"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun run;
    const QuickAddFields f = run.Run(c.args, c.keys);
    EXPECT_FALSE(f.Abort);
    EXPECT_TRUE(run.p.pc.io().ScriptEmpty());
    EXPECT_EQ(run.p.pc.ErrorBeeps(), 0);
    EXPECT_EQ(f.DateText, c.date);
    EXPECT_EQ(f.CategoryText, c.category);
    EXPECT_EQ(f.NotifyText, c.notify);
    EXPECT_EQ(f.Description, c.description);
    // The menu ended because the fields became valid, so no other section may be asked for.
    EXPECT_FALSE(run.state.SectionAfterQuickAdd);
  }
}

TEST(QuickAddMenu, InvalidAnswersStayHighlighted) {
  struct Case {
    const char* name;
    std::string keys;
    int row;
    std::string shown;
  };
  // HOL and Party are valid from the start, so after the date the menu goes on to the notification
  // and the 29 needs no jump. The category has to be opened with F3, and its answer is shown as
  // normalised: upper case and right-aligned to three characters, hence the blank before ZZ.
  const std::vector<Case> cases = {
      {"fri", "fri<Enter><Esc>", kDateRow, "FRI"},
      {"yesterday", "1-7-90<Enter><Esc>", kDateRow, "1-7-90"},
      {"29 days", "12-25-1990<Enter>29<Enter><Esc>", kNotifyRow, "29"},
      {"unknown category", "12-25-1990<Enter><F3>zz<Enter><Esc>", kCategoryRow, " ZZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun run;
    const QuickAddFields f = run.Run({"HOL", "y", "z", "Party"}, c.keys);
    EXPECT_TRUE(f.Abort);
    EXPECT_EQ(run.p.pc.Text(43, c.row, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(run.OldColour(c.row), kYellowText);
  }
}

TEST(QuickAddMenu, TheDescriptionTakesTheRepetitionChosenWithIt) {
  {
    MenuRun run;
    QuickAddFields fields = ReadQuickAddArguments({"HOL", "7"}, run.state.Today);
    // The fields are filled in by hand because arguments give no repetition. The x makes the date
    // invalid, so the menu starts there; F5 then edits the description, and New must replace both
    // the old text and the old W before the date is answered.
    fields.DateText = "x";
    fields.Description = "Old";
    fields.Repetition = 'W';
    const QuickAddFields f = run.RunFields(fields, "<F5>New<Enter>12-25-1990<Enter>");
    EXPECT_FALSE(f.Abort);
    EXPECT_EQ(f.Description, "New");
    EXPECT_EQ(f.Repetition, ' ');  // none chosen this time
    // The repetition's place is written also when there is none.
    EXPECT_EQ(Trimmed(run.p.pc.Text(11, kDescriptionRow, 60)), " New");
  }
  {
    MenuRun run;
    // The slash and the letter after it are taken as the repetition and do not end up in the
    // description.
    const QuickAddFields f = run.Run({"12-25-1990", "HOL", "7"}, "/wParty<Enter>");
    EXPECT_FALSE(f.Abort);
    EXPECT_EQ(f.Description, "Party");
    EXPECT_EQ(f.Repetition, 'W');
    EXPECT_EQ(Trimmed(run.p.pc.Text(11, kDescriptionRow, 60)), "Rep=W, Desc=Party");
  }
}

TEST(QuickAddMenu, EscF7AndF8LeaveTheMenu) {
  struct Case {
    const char* keys;
    bool reminder, event_section;
  };
  // F7 and F8 abort like Esc but also name the section to go to next; after Esc the value matches
  // neither section. The last case presses F7 after a jump key, where it must end the whole menu
  // and not just the open field.
  const std::vector<Case> cases = {
      {"<Esc>", false, false},
      {"<F7>", true, false},
      {"<F8>", false, true},
      {"12-25-1990<Enter><F3><F7>", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MenuRun run;
    const QuickAddFields f = run.Run({}, c.keys);
    EXPECT_TRUE(f.Abort);
    EXPECT_TRUE(run.p.pc.io().ScriptEmpty());
    EXPECT_EQ(run.state.SectionAfterQuickAdd == Section::kReminder, c.reminder);
    EXPECT_EQ(run.state.SectionAfterQuickAdd == Section::kEvents, c.event_section);
  }
}

// Every jump nests a field's loop in the one it came from; thousands of them must not use up
// the stack (this runs under the sanitizers too, whose frames are larger).
TEST(QuickAddMenu, ALongSeriesOfJumps) {
  std::string keys;
  // That makes 40000 jumps, ending in the date, the one field that was invalid. Once it is
  // answered, every field is valid, so the loops still open must all end without asking for
  // another key.
  for (int i = 0; i < 20000; ++i) keys += "<F3><F2>";
  keys += "12-25-1990<Enter>";
  MenuRun run;
  const QuickAddFields f = run.Run({"HOL", "7", "x", "Party"}, keys);
  EXPECT_FALSE(f.Abort);
  EXPECT_TRUE(run.p.pc.io().ScriptEmpty());
  EXPECT_EQ(f.DateText, "12-25-1990");
}

}  // namespace
}  // namespace vrn::quickadd_test
