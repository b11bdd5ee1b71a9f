// The end-to-end tests of VRN in tmux share this: a temporary drive C: whose C:\VRN holds the data
// files, and the shell command that runs VRN there at a fixed time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {

class DataDirE2e : public ::testing::Test {
 protected:
  explicit DataDirE2e(const char* name) : tmp_(name) {}

  void SetUp() override {
    if (Missing("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (Missing("faketime")) GTEST_SKIP() << "faketime is not installed";
    std::filesystem::create_directories(data_);
  }

  // VRN.DAT with the events, and the side files as VRN creates them.
  void WriteDataFiles(const std::vector<EventRecord>& events, bool repeat_display = false) const {
    testkit::WriteHost(data_ / "VRN.DAT", testkit::EventFile(events, repeat_display));
    testkit::WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
    testkit::WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());
  }

  // VRN with the arguments at the given time, in colour on the pane's terminal type, with this
  // drive C: and the extra environment ("NAME=value ..."); the pane shows the exit code after
  // the run and stays.
  std::string VrnCommand(const std::string& arguments, const std::string& at,
                         const std::string& environment = "") const {
    return "env -u NO_COLOR VRN_DRIVE_C=" + Quote((root_ / "C").string()) + " " +
           (environment.empty() ? "" : environment + " ") + AtFixedTime(at) + Quote(VRN_PROGRAM) +
           " " + arguments + "; echo \"EXIT=$?\"; exec sleep 60";
  }

  // At the Add prompt of the Event section: the description, Enter at the notice, and category
  // MSC (call it in ASSERT_NO_FATAL_FAILURE: it stops at the first prompt that does not show).
  static void AnswerAddPrompts(TmuxSession& tmux, const std::string& description) {
    tmux.Text(description);
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(" do you want to start notification? ")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(" Enter category (F9-Category list) ")) << tmux.Screen();
    tmux.Text("msc");
    tmux.Keys("Enter");
  }

  // Esc and Yes at the exit question of the Event section, and the exit code 0.
  static void Leave(TmuxSession& tmux) {
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitFor(" Exit VRN ")) << tmux.Screen();
    tmux.Keys("y");
    ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  }

  // A pane of the given rows that starts in the data directory.
  PaneOptions Options(int rows = 25) const {
    PaneOptions options;
    options.rows = rows;
    options.directory = data_.string();
    return options;
  }

  testkit::TempDir tmp_;
  std::filesystem::path root_ = tmp_.path();
  std::filesystem::path data_ = root_ / "C" / "VRN";
};

}  // namespace vrn::e2e
