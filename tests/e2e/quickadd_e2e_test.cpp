// Quick Add as built: from a shell script (input and output not a terminal), where the event is
// added and the confirmation printed as plain lines, and in a real terminal (tmux), where the
// correction menu and the command menu are used.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadHost;
using testkit::WriteHost;

// A day some weeks after today (the conflict check looks up to a year ahead): its PackedDate and
// its text as the command line gives it.
struct SoonDate {
  vrn::PackedDate packed;
  std::string text;
};
SoonDate InSomeWeeks() {
  std::time_t now = std::time(nullptr);
  std::tm day = *std::localtime(&now);
  day.tm_mday += 30;
  day.tm_hour = 12;
  std::mktime(&day);
  const int year = day.tm_year + 1900, month = day.tm_mon + 1;
  return {year * 10000 + month * 100 + day.tm_mday,
          std::to_string(month) + "-" + std::to_string(day.tm_mday) + "-" + std::to_string(year)};
}

class QuickAddE2e : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(data_); }

  void WriteData(const std::vector<vrn::EventRecord>& events) {
    WriteHost(data_ / "VRN.DAT", testkit::EventFile(events));
    WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
    WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());
  }

  vrn::EventTable Saved() const {
    const std::string image = ReadHost(data_ / "VRN.DAT");
    vrn::EventTable table;
    table.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
    return table;
  }

  // The words that run VRN on drive C: with the arguments after them, and the same in the data
  // directory.
  std::string Vrn() const {
    return "VRN_DRIVE_C=" + Quote((root_ / "C").string()) + " " + Quote(VRN_PROGRAM);
  }
  std::string InData() const { return "cd " + Quote(data_.string()) + " && "; }

  testkit::TempDir tmp_{"vrn-e2e-quickadd"};
  fs::path root_ = tmp_.path();
  fs::path data_ = root_ / "C" / "VRN";
};

// The events lie in 2049, after any day the tests run on, so no fixed clock is needed.
TEST_F(QuickAddE2e, FromAShellScriptTheEventIsAddedAndConfirmed) {
  WriteData({});
  int status = -1;
  const std::string out =
      Shell(InData() + Vrn() + " 12/25/49 hol 7 Christmas party Café < /dev/null 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out,
            "The date is Saturday, 12/25/2049\n"
            "The category is HOL\n"
            "It has a 7 day notification period\n"
            "The description is ...\n"
            "Christmas party Café\n"
            "Event added.\n");
  const vrn::EventTable table = Saved();
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Slot(1).Date, 20491225);
  EXPECT_EQ(table.Slot(1).CategoryCode.Text(), "HOL");
  EXPECT_EQ(table.Slot(1).Description.Text().substr(0, 21), "Christmas party Caf\x82 ");
}

// The script sees the clashing event and the question as lines, answers it on its input once the
// question is there (or gives no answer: its input ends, which adds), and learns the outcome from
// the last line and the exit status.
TEST_F(QuickAddE2e, FromAShellScriptAConflictIsAskedAndAnsweredOnTheInput) {
  struct Case {
    const char* name;
    std::string feed;  // what the script pipes in, after a second
    int status;
    int count;
  };
  const std::vector<Case> cases = {
      {"no", "printf n", 65, 1},
      {"yes", "printf y", 0, 2},
      {"no answer", "true", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoonDate soon = InSomeWeeks();
    WriteData({testkit::EventOn(soon.packed, "Dinner").Unpadded()});
    int status = -1;
    const std::string out = Shell(
        "(sleep 1; " + c.feed + ") | (" + InData() + Vrn() + " " + soon.text + " HOL 7 Party) 2>&1",
        &status);
    EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
    EXPECT_EQ(Saved().Count, c.count);
    const std::string asked =
        "    1 = MSC│ 0│ │ Dinner\n"
        " This event is scheduled for this day too.  Add event (Y/N)\n";
    if (c.status == 0) {
      EXPECT_TRUE(out.starts_with(asked)) << out;
      EXPECT_TRUE(out.ends_with("\nParty\nEvent added.\n")) << out;
    } else {
      EXPECT_EQ(out, asked + "Event not added\n");
    }
  }
}

// A script adds two events to one day without input: the second, on a day that is busy by then,
// is added too (its question has no answer), and says so.
TEST_F(QuickAddE2e, FromAShellScriptWithoutInputTheSecondEventOfADayIsAdded) {
  WriteData({});
  for (const char* args : {"12-25-2049 MSC 1 dentist", "12-25-2049 HOL 2 'pay rent'"}) {
    SCOPED_TRACE(args);
    int status = -1;
    const std::string out = Shell(InData() + Vrn() + " " + args + " </dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(out.ends_with("Event added.\n")) << out;
  }
  EXPECT_EQ(Saved().Count, 2);
}

// A date written year first is taken; a field that is refused is explained on standard error,
// and the script ends without the event and with the status that says so.
TEST_F(QuickAddE2e, FromAShellScriptADateYearFirstIsTakenAndARefusalExplained) {
  struct Case {
    const char* args;
    int status;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {"2049-12-25 hol 7 Party", 0, "The date is Saturday, 12/25/2049\n", ""},
      {"12-25-2049 XYZ 7 Party", 65,
       "The category XYZ is not in the category list (MSC, HOL).\nEvent not added\n",
       "The category XYZ is not in the category list (MSC, HOL).\nEvent not added\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    WriteData({});
    const fs::path err = root_ / "err.txt";
    int status = -1;
    const std::string out =
        Shell(InData() + Vrn() + " " + c.args + " </dev/null 2>" + Quote(err.string()), &status);
    EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
    EXPECT_TRUE(out.starts_with(c.out)) << out;
    EXPECT_EQ(ReadHost(err), c.err);
    EXPECT_EQ(Saved().Count, c.status == 0 ? 1 : 0);
  }
}

TEST_F(QuickAddE2e, ACharacterTheCodePageLacksNeverReachesTheFile) {
  WriteData({});
  int status = -1;
  const std::string out =
      Shell(InData() + Vrn() + " 12-25-2049 HOL 7 Party at Zoë’s place < /dev/null 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  const vrn::EventTable table = Saved();
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Slot(1).Description.Text().substr(0, 15), "Party at place ");
}

class QuickAddTerminalE2e : public QuickAddE2e {
 protected:
  void SetUp() override {
    if (Missing("tmux")) GTEST_SKIP() << "tmux is not installed";
    QuickAddE2e::SetUp();
  }

  std::string Command(const std::string& args) const {
    return "env -u NO_COLOR " + Vrn() + " " + args + "; echo \"EXIT=$?\"; exec sleep 60";
  }
  PaneOptions InDataDirectory() const {
    PaneOptions options;
    options.directory = data_.string();
    return options;
  }
};

TEST_F(QuickAddTerminalE2e, TheCorrectionMenuAsksForTheInvalidField) {
  WriteData({});
  TmuxSession tmux("vrn-e2e-quickadd", Command("12-25-2049 ZZZ 7 Party"), InDataDirectory());
  ASSERT_TRUE(tmux.WaitFor(" Quick Add Menu ")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("(F9-List)")) << tmux.Screen();  // the category is asked
  tmux.Text("hol");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Event added.")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  const vrn::EventTable table = Saved();
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Slot(1).CategoryCode.Text(), "HOL");
  EXPECT_EQ(table.Slot(1).Date, 20491225);
}

TEST_F(QuickAddTerminalE2e, TheCommandMenuLeadsIntoQuickAdd) {
  WriteData({});
  TmuxSession tmux("vrn-e2e-quickadd", Command("12-25-2049 HOL"), InDataDirectory());
  ASSERT_TRUE(tmux.WaitFor(" Command Menu ")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(" Direct Access Options ")) << tmux.Screen();
  tmux.Keys("Left");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(" Quick Add Menu ")) << tmux.Screen();
  tmux.Text("5");
  tmux.Keys("Enter");
  tmux.Text("Team meeting");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Event added.")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  const vrn::EventTable table = Saved();
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Slot(1).NotifyDays, 5);
  EXPECT_EQ(table.Slot(1).Description.Text().substr(0, 13), "Team meeting ");
}

}  // namespace
}  // namespace vrn::e2e
