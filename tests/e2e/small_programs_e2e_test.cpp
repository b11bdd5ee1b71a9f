// The set-up program and a holiday adder as built, in a real terminal (tmux): keys typed at the
// prompts, files copied from the distribution directory into a temporary C: drive, and what the
// programs leave on their screen still on the terminal after they end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/host.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::ReadHost;

// A pane of 100 x 30 running a shell command; the pane shows the program's exit code after it
// ends and stays open. The waits give up after 8 seconds.
class Pane : public TmuxSession {
 public:
  explicit Pane(const std::string& command)
      : TmuxSession("vrn-small", command + "; echo \"EXIT=$?\"; exec sleep 60",
                    PaneOfSize(100, 30, 8s)) {}
};

class SmallProgramsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Missing("tmux")) GTEST_SKIP() << "tmux is not installed";
  }

  testkit::TempDir tmp_{"vrn-small-e2e"};
  fs::path drive_c_ = tmp_.path();
};

TEST_F(SmallProgramsE2e, SetUpCopiesTheDistributionIntoDriveC) {
  const fs::path dist = VRN_DIST_DIR;
  ASSERT_TRUE(fs::exists(dist / "README.TXT")) << "the distribution directory is not built";
  // Started in the temporary drive C:; A: is the distribution beside the program.
  Pane pane("cd " + Quote(drive_c_.string()) + " && env -u VRN_DRIVE_A VRN_DRIVE_C=" +
            Quote(drive_c_.string()) + " " + Quote(VRN_INSTALL_PROGRAM));
  ASSERT_TRUE(pane.WaitFor("Source drive/path (Drive w/ Path) = A:")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Destination drive/path (Drive w/ Path) = C:\\VRN")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Perform set up? (Y/N)")) << pane.Screen();
  pane.Keys("Y");
  ASSERT_TRUE(pane.WaitFor("Press any key to continue")) << pane.Screen();
  EXPECT_TRUE(pane.WaitFor("Set up completed.")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  // The window stays on the terminal after the program has ended.
  EXPECT_NE(pane.Screen().find("VRN Set Up Menu"), std::string::npos) << pane.Screen();

  int copied = 0;
  for (const auto& entry : fs::directory_iterator(dist)) {
    const std::string name = entry.path().filename().string();
    const fs::path installed = drive_c_ / "VRN" / name;
    ASSERT_TRUE(fs::exists(installed)) << name;
    EXPECT_EQ(ReadHost(installed), ReadHost(entry.path())) << name;
    // A copied program runs like the one it was copied from.
    const fs::perms exec = fs::perms::owner_exec;
    EXPECT_EQ(fs::status(installed).permissions() & exec,
              fs::status(entry.path()).permissions() & exec)
        << name;
    ++copied;
  }
  EXPECT_GE(copied, 4);  // at least the two adders, README.TXT and VRN.DOC
  EXPECT_FALSE(fs::exists(dist / "KO.TST"));
  EXPECT_EQ(ReadHost(drive_c_ / "AUTOEXEC.BAT"), "Cd\\VRN\r\nVrn -r\r\nCd\\\r\nPath=C:\\VRN;\r\n");
}

TEST_F(SmallProgramsE2e, HolidayAdderLeavesItsLinesOnTheTerminal) {
  if (Missing("faketime")) GTEST_SKIP() << "faketime is not installed";
  // An empty calendar; on 15 December 1990 one holiday of 1990 is still ahead.
  const fs::path dir = drive_c_ / "VRN";
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "VRN.DAT", std::ios::binary);
    out << std::string(45691, '\0');
  }
  Pane pane("cd " + Quote(dir.string()) + " && VRN_DRIVE_C=" + Quote(drive_c_.string()) + " " +
            AtFixedTime("1990-12-15 09:00:00") + Quote(VRNDAT90_PROGRAM));
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Adding ... First Day of Winter"), std::string::npos)
      << pane.Screen();
  const std::string bytes = ReadHost(dir / "VRN.DAT");
  ASSERT_EQ(bytes.size(), 45691u);
  EXPECT_EQ(bytes[0], 1);  // one event now
  EXPECT_EQ(bytes.substr(17, 19), "First Day of Winter");
}

}  // namespace
}  // namespace vrn::e2e
