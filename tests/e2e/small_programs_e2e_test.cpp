// The set-up program and a holiday adder as built, in a real terminal (tmux): keys typed at the
// prompts, files copied from the distribution directory into a temporary C: drive, and what the
// programs leave on their screen still on the terminal after they end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A tmux server of its own with one 100 x 30 pane running a shell command; the pane shows the
// program's exit code after it ends and stays open.
class Pane {
 public:
  explicit Pane(const std::string& command) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    socket_ = "vrn-small-" + std::to_string(::getpid()) + "-" + info->name();
    Run("new-session -d -x 100 -y 30 " + Quote(command + "; echo \"EXIT=$?\"; exec sleep 60"));
  }
  ~Pane() { Run("kill-server"); }

  std::string Run(const std::string& args) {
    return Shell("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  void Keys(const std::string& keys) { Run("send-keys -t 0 " + keys); }
  std::string Screen() { return Run("capture-pane -p -t 0"); }

  // Polls the screen until it holds the text, for a few seconds.
  bool WaitFor(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < until) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return Screen().find(text) != std::string::npos;
  }

 private:
  std::string socket_;
};

class SmallProgramsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (fs::temp_directory_path() / "vrn-small-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    drive_c_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!drive_c_.empty()) fs::remove_all(drive_c_, ec);
  }

  fs::path drive_c_;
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
    EXPECT_EQ(ReadFile(installed), ReadFile(entry.path())) << name;
    ++copied;
  }
  EXPECT_GE(copied, 4);  // at least the two adders, README.TXT and VRN.DOC
  EXPECT_FALSE(fs::exists(dist / "KO.TST"));
  EXPECT_EQ(ReadFile(drive_c_ / "AUTOEXEC.BAT"), "Cd\\VRN\r\nVrn -r\r\nCd\\\r\nPath=C:\\VRN;\r\n");
}

TEST_F(SmallProgramsE2e, HolidayAdderLeavesItsLinesOnTheTerminal) {
  if (!Have("faketime")) GTEST_SKIP() << "faketime is not installed";
  // An empty calendar; on 15 December 1990 one holiday of 1990 is still ahead. faketime must
  // leave the monotonic clock alone: the machine's waits run on it.
  const fs::path dir = drive_c_ / "VRN";
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "VRN.DAT", std::ios::binary);
    out << std::string(45691, '\0');
  }
  Pane pane("cd " + Quote(dir.string()) + " && VRN_DRIVE_C=" + Quote(drive_c_.string()) +
            " FAKETIME_DONT_FAKE_MONOTONIC=1"
            " faketime -f '@1990-12-15 09:00:00' " +
            Quote(VRNDAT90_PROGRAM));
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Adding ... First Day of Winter"), std::string::npos)
      << pane.Screen();
  const std::string bytes = ReadFile(dir / "VRN.DAT");
  ASSERT_EQ(bytes.size(), 45691u);
  EXPECT_EQ(bytes[0], 1);  // one event now
  EXPECT_EQ(bytes.substr(17, 19), "First Day of Winter");
}

}  // namespace
