// How a whole run of the Event section ends when nobody answers its exit question: at the end of
// a script's keys, when it is told to end (SIGTERM, SIGHUP), and when its save meets a full disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "core/store.h"
#include "platform/dos.h"
#include "testkit/event_builder.h"
#include "testkit/faults.h"
#include "testkit/vrn_data.h"
#include "tests/apps/startup_fixture.h"

namespace vrn {
namespace {

using testkit::EventOn;

// DOS 2.10 runs the section without the clock, so that the fixture's tick handler keeps copies
// of the screen while the program waits.
testkit::PcOptions WithoutClock() {
  testkit::PcOptions options = startup_test::On(1990, 1, 8);
  options.dos_major = 2;
  options.dos_minor = 10;
  return options;
}

// Keys that add "Added" on today, 8 January 1990, in category MSC.
constexpr char kAdd[] = "aAdded<Enter><Enter>msc<Enter>";

// A run of "vrn -e" on three events and an archive of two.
struct SectionRun {
  SectionRun() : p(WithoutClock()) {
    on_disk =
        testkit::EventFile({EventOn(19900110, "Sooner"), EventOn(19900220, "Later").Category("HOL"),
                            EventOn(19900221, "Much later")});
    p.pc.WriteFile("C:\\VRN\\VRN.DAT", on_disk);
    testkit::WriteSideFiles(p.pc, "C:\\VRN\\");
    archive = testkit::Str(EncodeRecordFile(std::vector<EventRecord>{
        EventOn(19891201, "Oldest").Unpadded(), EventOn(19891224, "Newest").Unpadded()}));
    p.pc.WriteFile("C:\\VRN\\VRN_OLD.DAT", archive);
  }

  std::vector<std::string> Saved() const {
    return testkit::EventFileDescriptions(p.pc.ReadFile("C:\\VRN\\VRN.DAT"));
  }

  bool Said(std::string_view line, bool error) {
    const auto& lines = error ? p.pc.io().error_lines() : p.pc.io().announced();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  startup_test::Pc p;
  std::string on_disk;
  std::string archive;
};

const std::vector<std::string> kAsOnDisk = {"Sooner", "Later", "Much later"};
const std::vector<std::string> kWithAdded = {"Added", "Sooner", "Later", "Much later"};
// The newest past event copied to 20 January from the list of past events.
const std::vector<std::string> kWithCopy = {"Sooner", "Newest", "Later", "Much later"};
constexpr char kCopyFromThePast[] = "<F2>vc1<Enter>y1-20-1990<Enter>";

// What was done is saved as the exit question's Yes saves it, from wherever the section was: a
// dialogue that was not finished is given up, a view gives the table back whole, and the run says
// why it ended. Ctrl-Break ends the run without saving, as it always did.
TEST(SectionEnd, TheEndOfTheInputOrATerminationEndsItAsYesDoes) {
  struct Case {
    const char* name;
    std::string keys;
    int code;
    std::vector<std::string> saved;
    const char* line;  // the line that says why the section ended, if any
  };
  const char* const kEndOfInput = "End of input: Exit VRN answered Yes.";
  const char* const kTerminated = "Terminated: Exit VRN answered Yes.";
  const std::vector<Case> cases = {
      {"input ended at once", "<Eof>", 0, kAsOnDisk, kEndOfInput},
      {"input ended after an add", std::string(kAdd) + "<Eof>", 0, kWithAdded, kEndOfInput},
      {"input ended in a second add", std::string(kAdd) + "aHalf<Eof>", 0, kWithAdded, kEndOfInput},
      {"input ended in the menu", std::string(kAdd) + "<F2><Eof>", 0, kWithAdded, kEndOfInput},
      {"input ended in the display by category", "<F2>dhol<Enter><Eof>", 0, kAsOnDisk, kEndOfInput},
      {"input ended in the past events", std::string(kCopyFromThePast) + "<Eof>", 0, kWithCopy,
       kEndOfInput},
      {"SIGTERM after an add", std::string(kAdd) + "<Term:143>", 143, kWithAdded, kTerminated},
      {"SIGHUP in a second add", std::string(kAdd) + "aHalf<Term:129>", 129, kWithAdded,
       kTerminated},
      // The move has taken Sooner out of the 10th and asks about Later on the 20th.
      {"SIGTERM at a move's question",
       std::string(kAdd) + "<Right><Right>my2-20-1990<Enter><Term:143>", 143, kWithAdded,
       kTerminated},
      {"SIGTERM in the display by category", "<F2>dhol<Enter><Term:143>", 143, kAsOnDisk,
       kTerminated},
      {"SIGHUP in the past events", std::string(kCopyFromThePast) + "<Term:129>", 129, kWithCopy,
       kTerminated},
      {"Ctrl-Break", std::string(kAdd) + "<Ctrl-C>", 255, kAsOnDisk, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionRun t;
    EXPECT_EQ(t.p.Vrn({"-e"}, c.keys), c.code);
    EXPECT_EQ(t.Saved(), c.saved);
    if (c.code == 255) {
      EXPECT_EQ(t.p.pc.ReadFile("C:\\VRN\\VRN.DAT"), t.on_disk);
    }
    EXPECT_EQ(t.p.pc.ReadFile("C:\\VRN\\VRN_OLD.DAT"), t.archive);
    EXPECT_FALSE(t.p.pc.Exists("C:\\VRN\\VRN_TMP.DAT"));
    if (c.line) {
      EXPECT_TRUE(t.Said(c.line, false));
    }
    // Promptly: not after the 256 keys that end a program that never stops asking.
    EXPECT_LT(t.p.pc.io().Millis(), 10000);
  }
}

// A save that the disk refuses asks whether to try again before anything is dropped; Esc (also
// the end of a script's keys) ends the run without saving, leaving the files as they were.
TEST(SectionEnd, AFailedSaveAsksToTryAgain) {
  struct Case {
    const char* name;
    std::string file;  // the file whose writes fail
    int failures;      // 0: every write; -1: none, the file is read-only
    std::string keys;  // up to the exit
    const char* answer;
    int code;
    std::vector<std::string> saved;
  };
  const std::vector<Case> cases = {
      {"a key after room was made", "VRN.DAT", 1, kAdd, "<Enter>", 0, kWithAdded},
      {"Esc", "VRN.DAT", 0, kAdd, "<Esc>", 1, kAsOnDisk},
      {"the end of the input", "VRN.DAT", 0, kAdd, "<Eof>", 1, kAsOnDisk},
      {"a read-only VRN.DAT", "VRN.DAT", -1, kAdd, "<Esc>", 1, kAsOnDisk},
      {"the archive as the past events end", "VRN_OLD.DAT", 1, kCopyFromThePast, "<Enter>", 0,
       kWithCopy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionRun t;
    std::vector<testkit::FaultRule> writes_fail;
    if (c.failures >= 0) writes_fail.push_back({platform::DosCall::kWrite, c.file, c.failures});
    testkit::Faults faults(t.p.pc.dos(), writes_fail);
    if (c.failures < 0) {
      ASSERT_EQ(t.p.pc.dos().SetAttr("C:\\VRN\\" + c.file, platform::attr::kReadOnly), 0);
    }
    const std::string reason =
        c.failures < 0 ? "Disk is write protected!" : "Disk write error: is the disk full?";
    EXPECT_EQ(t.p.Vrn({"-e"}, c.keys + "<Esc>y<Wait:100>" + c.answer), c.code);
    EXPECT_TRUE(t.p.Seen(" Critical Error "));
    EXPECT_TRUE(t.p.Seen("Can't save file " + c.file + "!"));
    EXPECT_TRUE(t.p.Seen(reason));
    EXPECT_TRUE(t.p.Seen(" Press any key to retry, or ESC to exit."));
    EXPECT_TRUE(t.Said("Can't save file " + c.file + "! " + reason, true));
    EXPECT_EQ(t.Saved(), c.saved);
    if (c.code != 0) {
      EXPECT_EQ(t.p.pc.ReadFile("C:\\VRN\\VRN.DAT"), t.on_disk);
    }
    EXPECT_EQ(t.p.pc.ReadFile("C:\\VRN\\VRN_OLD.DAT"), t.archive);
    EXPECT_FALSE(t.p.pc.Exists("C:\\VRN\\VRN_TMP.DAT"));
  }
}

// A file that cannot be opened on the way (here the archive as the past events end, read-only)
// is said as before and the section goes on: only the save at the end, the last chance to keep
// the work, asks to try again.
TEST(SectionEnd, AFileThatCannotBeOpenedOnTheWayIsSaidAndTheSectionGoesOn) {
  SectionRun t;
  ASSERT_EQ(t.p.pc.dos().SetAttr("C:\\VRN\\VRN_OLD.DAT", platform::attr::kReadOnly), 0);
  EXPECT_EQ(
      t.p.Vrn({"-e"}, kAdd + std::string(kCopyFromThePast) + "<Alt-C><Wait:100><Enter><Esc>y"),
      1);  // the run could not keep all it changed
  EXPECT_TRUE(t.p.Seen("Disk is write protected!"));
  EXPECT_FALSE(t.p.Seen(" Critical Error "));
  EXPECT_EQ(t.Saved(),
            (std::vector<std::string>{"Added", "Sooner", "Newest", "Later", "Much later"}));
  EXPECT_EQ(t.p.pc.ReadFile("C:\\VRN\\VRN_OLD.DAT"), t.archive);
}

}  // namespace
}  // namespace vrn
