/*
 * Checks how a VRN run starts and ends on a simulated DOS PC: finding, creating and locking the
 * data files, asking for a missing date, reading the category and colour files, choosing a section
 * and cleaning up at the exit. Most tests lay out files on the drives, run the program with
 * arguments and a script of keys, then compare the screens seen, the exit code and the files left.
 * Others call StartUp inside Run to look at ProgramState directly. VRN_OLD.DAT serves in many of
 * them as the sign that the events were loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "core/side_records.h"
#include "core/store.h"
#include "platform/dos.h"
#include "platform/doserror.h"
#include "platform/printer.h"
#include "program/clock_switch.h"
#include "program/program_state.h"
#include "tests/apps/startup_fixture.h"

namespace vrn::startup_test {
namespace {

// Only trailing blanks go, so expected rows keep their leading blank, as in " You missed, ...". A
// row of nothing but blanks becomes "", which is how a test shows that nothing was written there.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Rows are compared with this text exactly, so the two blanks after the full stop matter.
std::string Question(std::string_view name) {
  return std::string(name) + " file is missing.  Do you want VRN to create it?";
}

// Today (the test PC's date) is Monday 8 January 1990. A past event whose notice was given is
// rolled into the archive without a line: VRN_OLD.DAT then shows that VRN.DAT was loaded.
EventRecord SilentPastEvent() {
  EventRecord e = EventOn(19900105, "Past").Unpadded();
  // 30 marks the notice as given. The Dentist event of the same date in
  // MissedEventsAreFollowedByThePressAnyKeyPrompt goes without this assignment and does get a "You
  // missed" line, which takes one more key.
  e.NotifyDays = 30;
  return e;
}

// Another program's view of the test PC's drive C:, for holding the data directory.
platform::Dos OtherProgram(const testkit::TestPc& pc) {
  platform::DosConfig config;
  // Drives count from 0 for A:, so index 2 is C:. It leads to the same host directory as the test
  // PC's C:, and so a lock taken here on C:\VRN meets the one the run wants.
  config.drives[2] = pc.Drive('C');
  config.start_directory = pc.Drive('C');
  return platform::Dos(
      config, [] { return platform::LocalDateTime{}; },
      std::make_unique<platform::CapturePrinter>());
}

TEST(DataFiles, QuestionsComeInOrderAndStopAtTheFirstRefusal) {
  struct Case {
    const char* keys;
    std::vector<std::string> asked;
    std::vector<std::string> created;
  };
  // In "x<F2>yn" the x and F2 answer nothing, y creates VRN.DAT and n refuses VRN_COL.DAT, so
  // VRN_CAT.DAT is not asked about. A file agreed to before the refusal stays.
  const std::vector<Case> cases = {
      {"yYy", {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}, {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}},
      {"N", {"VRN.DAT"}, {}},
      {"x<F2>yn", {"VRN.DAT", "VRN_COL.DAT"}, {"VRN.DAT"}},
      {"YYN", {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}, {"VRN.DAT", "VRN_COL.DAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Pc p;
    EXPECT_EQ(p.Vrn({"-r"}, std::string(c.keys) + "<Enter>"), 0);
    // Question i stands on row i + 1. With two questions rows 1 and 2 are filled, and the check
    // after the loop wants row 3 blank, which proves that no third one was asked.
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
      EXPECT_EQ(Trimmed(p.pc.Row(static_cast<int>(i) + 1)), Question(c.asked[i]));
    }
    EXPECT_EQ(Trimmed(p.pc.Row(static_cast<int>(c.asked.size()) + 1)), "");
    for (const char* name : {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}) {
      // The elements are std::string, so the comparison with name goes by content and not by
      // pointer.
      const bool made = std::find(c.created.begin(), c.created.end(), name) != c.created.end();
      EXPECT_EQ(p.pc.Exists(std::string("C:\\VRN\\") + name), made) << name;
    }
    EXPECT_FALSE(p.pc.Exists("C:\\VRN\\VRN_OLD.DAT"));
  }
}

TEST(DataFiles, FreshFilesAreAnEmptyCalendarTheColourDefaultsAndTwoCategories) {
  Pc p;
  EXPECT_EQ(p.Vrn({"-r"}, "YYY<Enter>"), 0);
  // FirstDifference gives -1 when both strings are equal. A new event file is all zero bytes, its
  // count included.
  EXPECT_EQ(FirstDifference(p.pc.ReadFile("VRN.DAT"), std::string(45691, '\0')), -1);
  EXPECT_EQ(p.pc.ReadFile("VRN_COL.DAT"), kDefaultColours);
  // Fifteen slots of 32 bytes fill 0 to 479, and the two-byte count follows at 480, low byte
  // first: 15 * 32 + 2 = 482.
  std::string categories(482, '\0');
  // Both strings carry a length byte in front: 3 and the code, then 0x1B (27) and the padded text,
  // so 1 + 3 + 1 + 27 = 32 bytes. A hex escape runs on through any hex digits, so a code that
  // began with A to F would need a split literal here.
  const std::string msc = "\x03MSC\x1B = Miscellaneous           ";
  const std::string hol = "\x03HOL\x1B = Holidays                ";
  categories.replace(0, msc.size(), msc);
  categories.replace(32, hol.size(), hol);
  categories[480] = 2;
  EXPECT_EQ(p.pc.ReadFile("VRN_CAT.DAT"), categories);
}

TEST(DataFiles, RunsInCVrnWhenTheStartDirectoryHasNoDataFilesAndChangesBack) {
  struct Case {
    const char* start;
    std::vector<std::string> dirs_with_files;
    const char* runs_in;
  };
  const std::vector<Case> cases = {
      {"D:\\", {"C:\\VRN\\"}, "C:\\VRN\\"},
      {"C:\\", {"C:\\VRN\\"}, "C:\\VRN\\"},
      {"D:\\DATA", {"D:\\DATA\\", "C:\\VRN\\"}, "D:\\DATA\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Pc p(On(1990, 1, 8, c.start));
    for (const std::string& dir : c.dirs_with_files) WriteDataFiles(p.pc, dir, {SilentPastEvent()});
    const std::string before = p.pc.ReadFile("C:\\VRN\\VRN.DAT");
    EXPECT_EQ(p.Vrn({"-r"}, "<Enter>"), 0);  // one key: a question would take it
    EXPECT_EQ(p.pc.dos().CurrentDir(), c.start);
    const std::string runs_in = c.runs_in;
    // The archive appears beside the VRN.DAT that was loaded, so its place tells which directory
    // the run worked in.
    EXPECT_TRUE(p.pc.Exists(runs_in + "VRN_OLD.DAT"));
    EXPECT_EQ(CountOf(p.pc.ReadFile(runs_in + "VRN.DAT")), 0);  // the past event went
    // Only the D:\DATA case comes here. The files in C:\VRN must then be neither loaded nor
    // changed.
    if (runs_in != "C:\\VRN\\") {
      EXPECT_EQ(FirstDifference(p.pc.ReadFile("C:\\VRN\\VRN.DAT"), before), -1);
      EXPECT_FALSE(p.pc.Exists("C:\\VRN\\VRN_OLD.DAT"));
    }
  }
}

TEST(DataFiles, WithoutCVrnTheFilesAreCreatedInANewCVrnOnceTheUserAgrees) {
  struct Case {
    const char* name;
    const char* keys;
    bool created;
  };
  const std::vector<Case> cases = {
      {"all agreed", "YYY<Enter>", true},
      {"the first refused", "N<Enter>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p(On(1990, 1, 8, "D:\\"));
    EXPECT_EQ(p.Vrn({"-r"}, c.keys), 0);
    EXPECT_TRUE(p.Seen("VRN.DAT file is missing"));
    EXPECT_FALSE(p.pc.Exists("D:\\VRN.DAT"));
    // A refusal at the first question leaves not even an empty directory behind, so C:\VRN may be
    // made only after the user has agreed.
    EXPECT_EQ(p.pc.Exists("C:\\VRN"), c.created);
    for (const char* name : {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}) {
      EXPECT_EQ(p.pc.Exists(std::string("C:\\VRN\\") + name), c.created) << name;
    }
    EXPECT_EQ(p.pc.dos().CurrentDir(), "D:\\");
  }
}

TEST(DataFiles, AnEventFileThatCannotBeOpenedIsNeitherOfferedForCreationNorWritten) {
  Pc p;
  WriteDataFiles(p.pc, "");
  // The file has to go first, since create_directory does not replace a regular file. The colour
  // and category files stay, so VRN.DAT is the only one in trouble.
  std::filesystem::remove(p.pc.Host("VRN.DAT"));
  std::filesystem::create_directory(p.pc.Host("VRN.DAT"));  // there, but no file to open
  EXPECT_EQ(p.Vrn({"-r"}, "<Wait:100><Enter>"), 0);
  EXPECT_FALSE(p.Seen("file is missing"));
  EXPECT_TRUE(p.Seen("Drive fault!"));
  EXPECT_FALSE(p.Seen("Today is"));  // no section ran
  EXPECT_TRUE(std::filesystem::is_directory(p.pc.Host("VRN.DAT")));
}

TEST(DataFiles, AnotherProgramHoldingTheDirectoryEndsTheRunWritingNothing) {
  // The round without files shows the order: the lock is tried before the questions, so a run that
  // cannot have the directory does not offer to create anything in it.
  for (const bool files : {true, false}) {
    SCOPED_TRACE(files);
    Pc p;
    if (files) WriteDataFiles(p.pc, "", {SilentPastEvent()});
    const std::string before = files ? p.pc.ReadFile("VRN.DAT") : "";
    platform::Dos other = OtherProgram(p.pc);
    // The result stays in scope until the end of the loop body, past the run and its checks.
    platform::Dos::LockResult held = other.LockDirectory("C:\\VRN");
    // Without the lock the run would have nothing to collide with, and the checks below would say
    // nothing about it.
    ASSERT_EQ(held.error, 0);

    EXPECT_EQ(p.Vrn({"-r"}, "<Wait:100><Enter>"), kExitInUse);
    EXPECT_TRUE(p.Seen("VRN.DAT is in use by another program.  Program halting!"));
    EXPECT_FALSE(p.Seen("file is missing"));
    EXPECT_EQ(p.pc.Exists("VRN.DAT"), files);
    if (files) {
      EXPECT_EQ(FirstDifference(p.pc.ReadFile("VRN.DAT"), before), -1);
    }
    EXPECT_FALSE(p.pc.Exists("VRN_OLD.DAT"));
    if (!files) {
      EXPECT_FALSE(p.pc.Exists("VRN_COL.DAT"));
      EXPECT_FALSE(p.pc.Exists("VRN_CAT.DAT"));
    }
  }
}

TEST(DataFiles, TheDirectoryIsHeldForTheWholeRunAndFreedAtItsEnd) {
  Pc p;
  WriteDataFiles(p.pc, "");
  platform::Dos other = OtherProgram(p.pc);
  ProgramState state(p.pc.machine(), {"-e"});
  // Starts at a value that is not the expected error, so a StartUp that ended the run before the
  // second lock was tried would fail the check.
  int during = -1;
  EXPECT_EQ(p.pc.Run([&] {
    StartUp(state, "-e");
    during = other.LockDirectory("C:\\VRN").error;
  }),
            0);
  EXPECT_EQ(during, platform::doserr::kAccessDenied);
  // The state object is still alive here, so it is the end of Run that frees the directory, not
  // the destructor of state.
  EXPECT_EQ(other.LockDirectory("C:\\VRN").error, 0);
}

// A data file that is a link another user planted (or one in a data directory others may write,
// which another user could swap) is neither written through nor removed: the run says so and
// the file it leads to stays as it was.
TEST(PlantedLinks, AreNeitherWrittenThroughNorRemoved) {
  const EventRecord today = EventOn(19900108, "Dentist").Unpadded();
  struct Case {
    const char* file;
    std::vector<EventRecord> events;
    const char* keys;
  };
  // The events steer the run to the linked file: one for today leads to TODAY.PRT, a past one with
  // its notice given leads to the archive, and VRN_TMP.DAT is met without any event.
  const std::vector<Case> cases = {
      {"TODAY.PRT", {today}, "<Wait:100><Enter><Wait:100>n<Enter>"},
      {"VRN_OLD.DAT", {SilentPastEvent()}, "<Wait:100><Enter><Wait:100><Enter>"},
      {"VRN_TMP.DAT", {}, "<Wait:100><Enter><Wait:100><Enter>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Pc p;
    WriteDataFiles(p.pc, "", c.events);
    const std::filesystem::path victim = p.pc.Drive('D') / "victim";
    testkit::WriteHost(victim, "another file");
    const std::filesystem::path link = p.pc.Host(c.file);
    std::filesystem::create_symlink(victim, link);
    // Root can hand the link to another user, and lchown changes the link itself, not the file it
    // leads to. Other users cannot give files away, so there the directory is opened to everybody
    // instead. Without either step the link would be the user's own, in a directory with unchanged
    // permissions.
    if (::geteuid() == 0) {
      ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);  // nobody's
    } else {
      std::filesystem::permissions(link.parent_path(), std::filesystem::perms::all);
    }
    p.Vrn({"-r"}, c.keys);
    EXPECT_TRUE(p.Seen("A link another user made or could change is not followed!"));
    EXPECT_EQ(testkit::ReadHost(victim), "another file");
    // is_symlink looks at the link without following it, so it would be false if the run had
    // removed the link or put a plain file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
}

TEST(DatePrompt, AMachineDateOutside1990To2050AsksForTheDate) {
  struct Case {
    int year, month, day;
    const char* keys;
    int set_year, set_month, set_day;  // 0: Esc, nothing set
  };
  // 1-8-90 is taken as 8 January 1990. In the last case neither 13-1-90 (there is no month 13) nor
  // 1-9 (no year) ends the prompt. Only 1/9/1990 after F3 does, which also shows that slashes and
  // a four-digit year are accepted.
  const std::vector<Case> cases = {
      {1989, 12, 31, "<Esc>", 0, 0, 0},
      {2051, 3, 1, "<Esc>", 0, 0, 0},
      {1989, 12, 31, "1-8-90<Enter><Enter>", 1990, 1, 8},
      {2051, 3, 1, "13-1-90<Enter>1-9<Enter><F3>1/9/1990<Enter><Enter>", 1990, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Pc p(On(c.year, c.month, c.day));
    WriteDataFiles(p.pc, "", {SilentPastEvent()});
    const std::string before = p.pc.ReadFile("VRN.DAT");
    EXPECT_EQ(p.Vrn({"-r"}, c.keys), 0);
    EXPECT_TRUE(p.Seen("Date is not set.  Please enter date (mm-dd-ccyy, F1-Help Esc-Exits)"));
    const platform::DosDate now = p.pc.dos().GetDate();
    // After Esc the machine keeps its date, and the events are neither loaded nor shown, since
    // past and future cannot be told apart without a valid date.
    if (c.set_year == 0) {
      EXPECT_EQ(now.year, c.year);
      EXPECT_EQ(FirstDifference(p.pc.ReadFile("VRN.DAT"), before), -1);
      EXPECT_FALSE(p.pc.Exists("VRN_OLD.DAT"));
      EXPECT_FALSE(p.Seen("Today is"));
    } else {
      EXPECT_EQ(now.year, c.set_year);
      EXPECT_EQ(now.month, c.set_month);
      EXPECT_EQ(now.day, c.set_day);
      // The reminder names the day by DOS's day of week.
      const std::string today =
          " Today is " + std::string(c.set_day == 8 ? "Monday 1-8-1990" : "Tuesday 1-9-1990");
      EXPECT_TRUE(p.Seen(today));
      EXPECT_TRUE(p.pc.Exists("VRN_OLD.DAT"));
    }
  }
}

TEST(DatePrompt, KeyNamesAreHighlighted) {
  Pc p(On(1989, 6, 1));
  WriteDataFiles(p.pc, "");
  EXPECT_EQ(p.Vrn({"-r"}, "<Esc>"), 0);
  int row = 1;
  while (row <= 25 && p.pc.Find(row, "Date is not set.") == 0) ++row;
  // Find gives 0 for a text that is not in the row, so the loop ends with row 26 if the prompt is
  // nowhere on the screen. The test must stop then, as the checks below need a real row.
  ASSERT_LE(row, 25);
  const int f1 = p.pc.Find(row, "F1-Help");
  // The high digit is the background (1, blue), the low one the foreground. Offset 2 is the hyphen
  // of "F1-Help", the first character after the key name. In "Esc-Exits" the name is one longer,
  // so 2 is still the c and 3 the hyphen.
  EXPECT_EQ(p.pc.Attr(f1, row), 0x1B);      // the key colour on blue
  EXPECT_EQ(p.pc.Attr(f1 + 2, row), 0x1F);  // the rest in white
  const int esc = p.pc.Find(row, "Esc-Exits");
  EXPECT_EQ(p.pc.Attr(esc + 2, row), 0x1B);
  EXPECT_EQ(p.pc.Attr(esc + 3, row), 0x1F);
}

TEST(SideFiles, CategoryFileCountOutside0To15HaltsAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::string file;
    bool loads;
  };
  // 16 and -1 lie just outside the range, 0 and 15 on its ends. The short file lacks one byte of
  // 482, the high byte of the count. Count 15 with a single code given still loads.
  const std::vector<Case> cases = {
      {"count 16", CategoryFile(16, {"MSC"}), false},
      {"count -1", CategoryFile(-1, {"MSC"}), false},
      {"short", CategoryFile(2, {"MSC", "HOL"}).substr(0, 481), false},
      {"count 0", CategoryFile(0, {}), true},
      {"count 15", CategoryFile(15, {"MSC"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p;
    WriteDataFiles(p.pc, "", {SilentPastEvent()});
    p.pc.WriteFile("VRN_CAT.DAT", c.file);
    const std::string before = p.pc.ReadFile("VRN.DAT");
    EXPECT_EQ(p.Vrn({"-r"}, c.loads ? "<Enter>" : "<Wait:100><Enter>"), 0);
    EXPECT_EQ(p.Seen("VRN_CAT.DAT is incompatible.  Program halting!"), !c.loads);
    // The categories are checked before past events are rolled into the archive, so a halt here
    // leaves VRN.DAT and the archive untouched.
    EXPECT_EQ(p.pc.Exists("VRN_OLD.DAT"), c.loads);
    if (c.loads) {
      EXPECT_EQ(CountOf(p.pc.ReadFile("VRN.DAT")), 0);  // the past event went
    } else {
      EXPECT_EQ(FirstDifference(p.pc.ReadFile("VRN.DAT"), before), -1);
    }
    EXPECT_EQ(p.pc.ReadFile("VRN_CAT.DAT"), c.file);
  }
}

TEST(SideFiles, ColourFileOutOfRangeResetsTheColoursAndStaysAsItIs) {
  // The length must be given: the last byte is 0, and a string built from the bare literal would
  // end before it. Bytes 0 to 4 and 6 are the six colours in the order of the assignments below.
  // Byte 5 is not one of them.
  const std::string custom("\x01\x02\x03\x04\x05\x4D\x06\x00", 8);
  ColourSet custom_set;
  custom_set.NonscheduledDay = 1;
  custom_set.CurrentDay = 2;
  custom_set.ScheduledDay = 3;
  custom_set.Background = 4;
  custom_set.WindowBackground = 5;
  custom_set.HelpBackground = 6;
  ColourSet defaults = DefaultColourSet();
  ColourSet mono;
  mono.UseMonochromeDefaults();

  struct Case {
    const char* name;
    std::string file;
    bool monochrome;
    bool message;
    ColourSet expected;  // the six colours; the adapter flag follows the machine
  };
  std::string background_9 = kDefaultColours;
  background_9[3] = 9;
  std::string window_8 = kDefaultColours;
  window_8[4] = 8;
  std::string help_8 = kDefaultColours;
  help_8[6] = 8;
  std::string colour_16 = kDefaultColours;
  colour_16[2] = 16;
  // 15 for the day colours and 7 for the backgrounds are the largest values accepted, so the cases
  // with 16 and 8 are the first ones refused.
  const std::string top_colours("\x0F\x0F\x0F\x07\x07\x00\x07\x01", 8);
  ColourSet top;
  top.NonscheduledDay = top.CurrentDay = top.ScheduledDay = 15;
  top.Background = top.WindowBackground = top.HelpBackground = 7;
  // On a monochrome machine the file is still checked and a bad one reported, but even a good one
  // does not change the monochrome defaults.
  const std::vector<Case> cases = {
      {"custom", custom, false, false, custom_set},
      {"largest values", top_colours, false, false, top},
      {"background 9", background_9, false, true, defaults},
      {"window background 8", window_8, false, true, defaults},
      {"help background 8", help_8, false, true, defaults},
      {"colour 16", colour_16, false, true, defaults},
      {"short", kDefaultColours.substr(0, 7), false, true, defaults},
      {"monochrome custom", custom, true, false, mono},
      {"monochrome background 9", background_9, true, true, mono},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::PcOptions options;
    options.monochrome = c.monochrome;
    Pc p(options);
    WriteDataFiles(p.pc, "");
    p.pc.WriteFile("VRN_COL.DAT", c.file);
    ProgramState state(p.pc.machine(), {"-e"});
    p.pc.Type(c.message ? "<Wait:100><Enter>" : "");
    EXPECT_EQ(p.pc.Run([&] { StartUp(state, "-e"); }), 0);
    // A bad colour file does not end the program, unlike a bad category file: after the message
    // the run goes on with the defaults.
    EXPECT_TRUE(state.Continue);
    EXPECT_EQ(p.Seen("VRN_COL.DAT is incompatible.  Reseting colors to original values!"),
              c.message);
    ColourSet expected = c.expected;
    expected.PaintedBackground = 0;  // never taken from the file
    // Taken from the machine, whatever the file says: the custom file ends in 0, yet a colour
    // machine must give 1.
    expected.IsColour = c.monochrome ? 0 : 1;
    EXPECT_EQ(state.Colours, expected);
    EXPECT_EQ(p.pc.ReadFile("VRN_COL.DAT"), c.file);
  }
}

TEST(Dispatch, TheFirstArgumentAndTheNumberOfArgumentsChooseTheSection) {
  struct Case {
    std::vector<std::string> args;
    Section section;
  };
  // -e or -r as the first argument, in either case, decides alone, whatever follows. Otherwise
  // three arguments make a quick add, even with an unknown switch in front or -r in second place,
  // and fewer give the menu. The match is exact: "-e " with a blank is no switch.
  const std::vector<Case> cases = {
      {{}, Section::kCommandMenu},
      {{"-e"}, Section::kEvents},
      {{"-E", "x", "y"}, Section::kEvents},
      {{"-r"}, Section::kReminder},
      {{"-R", "12-25-1990", "HOL", "10", "Party"}, Section::kReminder},
      {{"12-25-1990", "HOL"}, Section::kCommandMenu},
      {{"12-25-1990", "HOL", "10"}, Section::kQuickAdd},
      {{"12-25-1990", "-r", "10"}, Section::kQuickAdd},
      {{"-x", "a", "b"}, Section::kQuickAdd},
      {{"-e "}, Section::kCommandMenu},
      {{"e"}, Section::kCommandMenu},
      {{"--r", "a"}, Section::kCommandMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(SectionOfArguments(c.args), c.section);
  }
}

TEST(Dispatch, ReminderWithFurtherArgumentsRunsTheReminderAndSaves) {
  Pc p;
  WriteDataFiles(p.pc, "", {EventOn(19900108, "Staff meeting").Unpadded()});
  EXPECT_EQ(p.Vrn({"-r", "12-25-1990", "HOL", "10"}, "n<Enter>"), 0);
  EXPECT_TRUE(p.Seen(" Today is Monday 1-8-1990"));
  EXPECT_TRUE(p.Seen(" Today is Staff meeting"));
  // The notice mark of the reminder was saved at the shutdown.
  const std::string saved = p.pc.ReadFile("VRN.DAT");
  // The same 30 that SilentPastEvent sets in NotifyDays, so the next run will not count this event
  // as one without notice.
  EXPECT_EQ(static_cast<std::uint8_t>(saved[16 + 60]), 30);
  EXPECT_EQ(p.pc.machine().CursorShape(), 0x0707);
}

TEST(Dispatch, MissedEventsAreFollowedByThePressAnyKeyPrompt) {
  Pc p;
  WriteDataFiles(p.pc, "", {EventOn(19900105, "Dentist").Unpadded()});
  EXPECT_EQ(p.Vrn({"-r"}, "<Enter><Enter>"), 0);
  EXPECT_EQ(Trimmed(p.pc.Row(1)), " You missed, Fri. 1-5-1990 Dentist");
  EXPECT_EQ(Trimmed(p.pc.Row(2)), " Press any key to continue ...");
  // Both keys must have been read: a run that skipped the prompt would leave one of them in the
  // script.
  EXPECT_TRUE(p.pc.io().ScriptEmpty());
}

// A VRN_TMP.DAT that an earlier run left goes only once its events are in VRN.DAT: a run that ends
// before it loaded VRN.DAT leaves it to the next one.
TEST(ExitProcedure, RunsAfterEveryEnd) {
  struct Case {
    const char* name;
    testkit::PcOptions options;
    std::string categories;
    const char* keys;
    int code;
    bool brought_back;
  };
  const std::string good = Str(DefaultCategoryTable().Encode());
  const std::vector<Case> cases = {
      {"normal end", On(1990, 1, 8, "D:\\"), good, "<Enter>", 0, true},
      {"halt", On(1990, 1, 8, "D:\\"), CategoryFile(16, {}), "<Wait:100><Enter>", 0, false},
      {"Esc at the date", On(1989, 1, 8, "D:\\"), good, "<Esc>", 0, false},
      {"Ctrl-Break", On(1989, 1, 8, "D:\\"), good, "<Ctrl-C>", 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p(c.options);
    WriteDataFiles(p.pc, "C:\\VRN\\");
    p.pc.WriteFile("C:\\VRN\\VRN_CAT.DAT", c.categories);
    const std::vector<EventRecord> parked = {EventOn(19900110, "Parked").Unpadded()};
    p.pc.WriteFile("C:\\VRN\\VRN_TMP.DAT", EncodeRecordFile(parked));
    EXPECT_EQ(p.Vrn({"-r"}, c.keys), c.code);
    EXPECT_EQ(p.pc.Exists("C:\\VRN\\VRN_TMP.DAT"), !c.brought_back);
    // Either the parked event is in VRN.DAT and the parking file is gone, or VRN.DAT is still
    // empty and the file remains. The event must not be lost or doubled.
    EXPECT_EQ(p.pc.ReadFile("C:\\VRN\\VRN.DAT"),
              EventFile(c.brought_back ? parked : std::vector<EventRecord>{}));
    EXPECT_EQ(p.pc.dos().CurrentDir(), "D:\\");
  }
}

TEST(ExitProcedure, StopsTheClockAndRestoresTheScreenStateAfterAHalt) {
  Pc p;
  WriteDataFiles(p.pc, "");
  ProgramState state(p.pc.machine(), {"-e"});
  // Set before Run, so this is the attribute that the exit has to bring back at the end of the
  // test.
  p.pc.con().SetTextAttr(0x07);
  EXPECT_EQ(p.pc.Run([&] {
    StartUp(state, "-e");
    ClockSwitch(state, ClockCommand::kStart);
    p.pc.io().StepTicks(2);
    EXPECT_EQ(p.pc.Text(66, 1, 8), " 9:30 am");
    // A smaller window and another colour are left behind on purpose, so that the checks after the
    // run can tell a restored screen from one that was not touched.
    p.pc.con().Window(10, 10, 20, 20);
    p.pc.con().SetTextAttr(0x4E);
    platform::Halt(0);
  }),
            0);
  EXPECT_FALSE(state.ClockRunning);
  EXPECT_EQ(p.pc.Text(66, 1, 8), "        ");
  EXPECT_EQ(p.pc.Attr(66, 1), 0x07);
  // Emptied so that the size checked below counts only what the 40 ticks after the run add.
  p.screens.clear();
  p.pc.io().StepTicks(40);
  EXPECT_EQ(p.pc.Text(66, 1, 8), "        ");
  EXPECT_EQ(p.screens.size(), 1u);  // the handler that was there before runs again
  EXPECT_EQ(p.pc.con().GetWindow(), (platform::TextWindow{1, 1, 80, 25}));
  EXPECT_EQ(p.pc.con().TextAttr(), 0x07);
}

TEST(DosVersion, TwoElevenAndLater) {
  struct Case {
    int major, minor;
    bool ok;
  };
  // Major and minor count together: 1.99 fails despite its large minor number, and 3.0 passes
  // although 0 is less than 11. 2.10 and 2.11 are the two sides of the limit.
  for (const Case c : {Case{1, 99, false}, Case{2, 10, false}, Case{2, 11, true}, Case{3, 0, true},
                       Case{5, 0, true}}) {
    testkit::PcOptions options;
    options.dos_major = c.major;
    options.dos_minor = c.minor;
    testkit::TestPc pc(options);
    EXPECT_EQ(DosVersionOk(pc.dos()), c.ok) << c.major << "." << c.minor;
  }
}

}  // namespace
}  // namespace vrn::startup_test
