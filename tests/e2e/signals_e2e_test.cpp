// `vrn -e` in a real terminal (tmux) told to end from outside: SIGTERM, SIGHUP and the terminal
// closing save what was done, as the exit question's Yes does, also while the printer that never
// opens is being asked for; the run then ends with the signal's exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "data_dir.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadHost;

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The process id of the program that the pane runs (below its shell and faketime).
std::string VrnPid(TmuxSession& tmux) {
  std::string pid = FirstLine(tmux.Run("list-panes -F '#{pane_pid}'"));
  for (int depth = 0; depth < 4 && !pid.empty(); ++depth) {
    if (FirstLine(Shell("ps -o comm= -p " + pid)) == "vrn") return pid;
    pid = FirstLine(Shell("pgrep -P " + pid));
  }
  return "";
}

class SignalsE2e : public DataDirE2e {
 protected:
  SignalsE2e() : DataDirE2e("vrn-e2e-signals") {}

  // The descriptions VRN.DAT holds.
  std::vector<std::string> Saved() const {
    return testkit::EventFileDescriptions(ReadHost(data_ / "VRN.DAT"));
  }

  fs::path printer_ = root_ / "printer";
};

// Monday 8 January 1990: an event is added today, then the run is ended from outside, at the
// calendar or while " Printer is not ready, " waits for its answer (a FIFO that nobody reads).
TEST_F(SignalsE2e, EndedFromOutsideTheEventSectionSavesWhatWasDone) {
  struct Case {
    const char* name;
    const char* signal;  // kill's signal name; nullptr: the terminal closes
    bool at_the_printer;
    const char* exit_line;
  };
  const std::vector<Case> cases = {
      {"SIGTERM", "TERM", false, "EXIT=143"},
      {"SIGHUP", "HUP", false, "EXIT=129"},
      {"SIGTERM at the printer", "TERM", true, "EXIT=143"},
      {"the terminal closed", nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFiles({testkit::EventOn(19900115, "Car service")});
    fs::remove(printer_);
    ASSERT_EQ(::mkfifo(printer_.c_str(), 0600), 0);
    TmuxSession tmux(
        "vrn-e2e-signals",
        VrnCommand("-e", "1990-01-08 09:30:00", "VRN_PRINTER=" + Quote(printer_.string())),
        Options());
    ASSERT_TRUE(tmux.WaitFor("January 1990")) << tmux.Screen();
    tmux.Text("a");
    ASSERT_TRUE(tmux.WaitFor(" Enter description for 1-8-1990 (F1-Help)")) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(AnswerAddPrompts(tmux, "Dentist"));
    ASSERT_TRUE(tmux.WaitFor("│   │ Dentist ")) << tmux.Screen();
    if (c.at_the_printer) {
      tmux.Keys("F2");
      ASSERT_TRUE(tmux.WaitFor(" Special Options Menu ")) << tmux.Screen();
      tmux.Keys("p");
      ASSERT_TRUE(tmux.WaitFor("the IBM character set (Y/N, Esc-Exits)")) << tmux.Screen();
      tmux.Keys("y");
      ASSERT_TRUE(tmux.WaitFor(" Printer is not ready, Abort or Retry ")) << tmux.Screen();
    }
    const std::string vrn = VrnPid(tmux);
    ASSERT_FALSE(vrn.empty()) << tmux.Screen();
    if (c.signal) {
      Shell("kill -" + std::string(c.signal) + " " + vrn);
      EXPECT_TRUE(tmux.WaitFor(c.exit_line)) << tmux.Screen();
    } else {
      tmux.Run("kill-pane -t 0");
      EXPECT_TRUE(tmux.WaitUntil([&] { return Shell("ps -o pid= -p " + vrn).empty(); }));
    }
    EXPECT_EQ(Saved(), (std::vector<std::string>{"Dentist", "Car service"}));
    EXPECT_FALSE(fs::exists(data_ / "VRN_TMP.DAT"));
  }
}

}  // namespace
}  // namespace vrn::e2e
