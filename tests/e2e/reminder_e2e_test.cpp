// `vrn -r` as it runs at login, in a real terminal (tmux), on a prepared data directory (drive
// C: in a temporary directory) and a fixed date (faketime): the report in colour, the prompts,
// and the report still on the terminal after the program has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "pane.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadHost;
using testkit::WriteHost;

// The foreground colour (SGR 30..37, 90..97, or 39 for the default) in which a text starts (its
// first character that is not a blank) in a pane captured with its escape sequences; -1 when the
// pane does not show the text.
int ForegroundOf(const std::string& coloured, const std::string& text) {
  const Pane pane(coloured);
  const PanePosition at = pane.Find(text);
  if (at.col == 0) return -1;
  return pane.At(at.col + static_cast<int>(text.find_first_not_of(' ')), at.row).fg;
}

class ReminderE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Missing("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (Missing("faketime")) GTEST_SKIP() << "faketime is not installed";
    fs::create_directories(data_);
  }

  testkit::TempDir tmp_{"vrn-e2e-reminder"};
  fs::path root_ = tmp_.path();
  fs::path data_ = root_ / "C" / "VRN";
};

// Monday 8 January 1990: one event missed yesterday, two today, one tomorrow.
TEST_F(ReminderE2e, ReportInColourStaysOnTheTerminal) {
  WriteHost(
      data_ / "VRN.DAT",
      testkit::EventFile({testkit::EventOn(19900107, "Old appointment").Unpadded(),
                          testkit::EventOn(19900108, "9:00 AM Staff meeting").Unpadded().At(900),
                          testkit::EventOn(19900108, "Dentist").Unpadded(),
                          testkit::EventOn(19900109, "Car service").Unpadded().Notice(2)}));
  WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
  WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());

  const std::string command = "env -u NO_COLOR VRN_DRIVE_C=" + Quote((root_ / "C").string()) +
                              " VRN_PRINTER=" + Quote((root_ / "printer.txt").string()) + " " +
                              AtFixedTime("1990-01-08 08:00:00") + Quote(VRN_PROGRAM) +
                              " -r; echo \"EXIT=$?\"; exec sleep 60";
  PaneOptions options;
  options.directory = data_.string();
  TmuxSession tmux("vrn-e2e-reminder", command, options);

  ASSERT_TRUE(tmux.WaitFor("any key to continue")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" You missed, Sun. 1-7-1990 Old appointment"), std::string::npos)
      << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("(Y/N)")) << tmux.Screen();
  const std::string running = tmux.ScreenWithColours();
  EXPECT_EQ(ForegroundOf(running, " Today at 9:00 AM Staff meeting"), 95) << running;
  EXPECT_EQ(ForegroundOf(running, " Today is Dentist"), 95) << running;
  EXPECT_EQ(ForegroundOf(running, " Tomorrow, Tuesday, is Car service"), 93) << running;
  tmux.Keys("n");
  ASSERT_TRUE(tmux.WaitFor("(Y/N) No")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();

  // After the end the report is still there, in its colours.
  const std::string plain = tmux.Screen();
  for (const char* line :
       {" You missed, Sun. 1-7-1990 Old appointment", " Today is Monday 1-8-1990",
        " Today at 9:00 AM Staff meeting", " Today is Dentist",
        " Tomorrow, Tuesday, is Car service", " Print today's agenda on the printer (Y/N) No",
        " Press any key to continue ..."}) {
    EXPECT_NE(plain.find(line), std::string::npos) << line << "\n" << plain;
  }
  const std::string coloured = tmux.ScreenWithColours();
  EXPECT_EQ(ForegroundOf(coloured, " Today is Dentist"), 95) << coloured;
  EXPECT_EQ(ForegroundOf(coloured, " Tomorrow, Tuesday, is Car service"), 93) << coloured;
  EXPECT_EQ(ForegroundOf(coloured, " Today is Monday 1-8-1990"), 97) << coloured;

  // What the run left on disk: the agenda, the archived event and today's notices marked.
  EXPECT_EQ(ReadHost(data_ / "TODAY.PRT"),
            "Today's agenda for Monday 1-8-1990 is:\r\n\r\n 9:00 AM Staff meeting\r\n"
            " Dentist\r\n\f\r\n");
  const std::string archive = ReadHost(data_ / "VRN_OLD.DAT");
  EXPECT_EQ(archive.size(), 2 * vrn::EventRecord::kSize);
  const std::string saved = ReadHost(data_ / "VRN.DAT");
  ASSERT_EQ(saved.size(), vrn::EventTable::kSize);
  vrn::EventTable after;
  after.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
  ASSERT_EQ(after.Count, 3);
  EXPECT_EQ(after.Slot(1).NotifyDays, 30);
  EXPECT_EQ(after.Slot(2).NotifyDays, 30);
  EXPECT_EQ(after.Slot(3).NotifyDays, 2);
}

}  // namespace
}  // namespace vrn::e2e
