// VRN in a terminal of 80 x 24, the default size of most terminal emulators (tmux, on a
// prepared data directory and a fixed date): the calendar, a window near the bottom, the exit
// question and the reminder's last lines all readable and usable; resizing between 80 x 24,
// 80 x 25 and 60 x 20, with no key acted on while the too-small notice shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/event_table.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::WriteHost;

vrn::EventRecord Event(vrn::PackedDate date, const std::string& description) {
  vrn::EventRecord e;
  std::string text = description;
  text.resize(50, ' ');
  e.Description.Assign(text);
  e.CategoryCode.Assign("MSC");
  e.Repetition = vrn::RepetitionCode::kNone;
  e.Date = date;
  e.NotifyDays = 0;
  e.Time = vrn::kNoTime;
  return e;
}

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

class Rows24E2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (!Have("faketime")) GTEST_SKIP() << "faketime is not installed";
    fs::create_directories(data_);
    WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
    WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());
  }

  // vrn with the arguments on Monday 8 January 1990, in an 80 x 24 pane; the pane shows the exit
  // code afterwards.
  std::string Command(const std::string& arguments) const {
    return "env -u NO_COLOR TERM=tmux-256color VRN_DRIVE_C=" + Quote((root_ / "C").string()) +
           " VRN_PRINTER=" + Quote((root_ / "printer.txt").string()) + " " +
           AtFixedTime("1990-01-08 09:30:50") + Quote(VRN_PROGRAM) + " " + arguments +
           "; echo \"EXIT=$?\"; exec sleep 60";
  }
  PaneOptions Options() const {
    PaneOptions options;
    options.rows = 24;
    options.directory = data_.string();
    return options;
  }

  testkit::TempDir tmp_{"vrn-e2e-rows24"};
  fs::path root_ = tmp_.path();
  fs::path data_ = root_ / "C" / "VRN";
};

TEST_F(Rows24E2e, CalendarWindowNearTheBottomAndExitQuestionFitIn24Rows) {
  WriteHost(data_ / "VRN.DAT",
            testkit::EventFile({Event(19900108, "Dentist"), Event(19900108, "Staff meeting")}));
  TmuxSession tmux("vrn-e2e-rows24", Command("-e"), Options());
  ASSERT_TRUE(tmux.WaitFor("Esc-Exit")) << tmux.Screen();
  std::vector<std::string> rows = Rows(tmux.Screen());
  ASSERT_GE(rows.size(), 24u);
  // The title row on top, the key bar's two lines at the bottom: only the box's lower edge, the
  // screen's row 25, is left out.
  EXPECT_EQ(rows[0].rfind("      January 8, 1990            January 1990", 0), 0u) << rows[0];
  EXPECT_NE(rows[22].find("Add Delete Edit Copy Move"), std::string::npos) << tmux.Screen();
  EXPECT_NE(rows[23].find("Alt:  T-Txt D-Cat V-Old"), std::string::npos) << tmux.Screen();
  // Today's events window below the middle of the grid.
  EXPECT_NE(rows[13].find("│   │ Dentist "), std::string::npos) << tmux.Screen();
  EXPECT_NE(rows[14].find("│   │ Staff meeting "), std::string::npos) << tmux.Screen();

  // Adding an event: its prompt and what is typed show.
  tmux.Keys("a");
  ASSERT_TRUE(tmux.WaitFor("Enter description for 1-8-1990")) << tmux.Screen();
  tmux.Text("Lunch");
  ASSERT_TRUE(tmux.WaitFor("Lunch")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] {
    return tmux.Screen().find("Enter description") == std::string::npos;
  })) << tmux.Screen();

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(" Exit VRN (Y/N)")) << tmux.Screen();
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
}

TEST_F(Rows24E2e, TheReminderShowsItsLastLines) {
  std::vector<vrn::EventRecord> events;
  for (int i = 10; i <= 30; ++i)
    events.push_back(Event(19900108, "Appointment " + std::to_string(i)));
  WriteHost(data_ / "VRN.DAT", testkit::EventFile(events));
  TmuxSession tmux("vrn-e2e-rows24", Command("-r"), Options());
  // 21 lines of events and the heading run down to the screen's last row and scroll: the
  // question at the bottom shows with the lines above it.
  ASSERT_TRUE(tmux.WaitFor("(Y/N)")) << tmux.Screen();
  std::vector<std::string> rows = Rows(tmux.Screen());
  ASSERT_GE(rows.size(), 24u);
  EXPECT_EQ(rows[23].rfind(" Print today's agenda on the printer (Y/N)", 0), 0u) << tmux.Screen();
  EXPECT_EQ(rows[22], " Today is Appointment 30") << tmux.Screen();
  tmux.Keys("n");
  ASSERT_TRUE(tmux.WaitFor("(Y/N) No")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Press any key to continue")) << tmux.Screen();
  rows = Rows(tmux.Screen());
  EXPECT_EQ(rows[23].rfind(" Press any key to continue", 0), 0u) << tmux.Screen();
  EXPECT_EQ(rows[22].rfind(" Print today's agenda on the printer (Y/N) No", 0), 0u)
      << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
}

TEST_F(Rows24E2e, ResizingShowsTheScreenOrTheNoticeAndKeysWaitForTheScreen) {
  WriteHost(data_ / "VRN.DAT", testkit::EventFile({Event(19900108, "Dentist")}));
  TmuxSession tmux("vrn-e2e-rows24", Command("-e"), Options());
  ASSERT_TRUE(tmux.WaitFor("Esc-Exit")) << tmux.Screen();
  const std::string selected = "████ 8████";
  ASSERT_NE(tmux.Screen().find(selected), std::string::npos) << tmux.Screen();

  tmux.Run("resize-window -t 0 -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitFor("this one is 60 x 20.")) << tmux.Screen();
  // The notice fits: its sentence is broken between its clauses, not in the middle.
  EXPECT_NE(tmux.Screen().find("Varnel needs a terminal of at least 80 x 24;"), std::string::npos)
      << tmux.Screen();
  // Keys typed now, unseen, do nothing: no exit, no other day.
  tmux.Keys("Escape");
  tmux.Keys("y");
  tmux.Keys("Right");
  std::this_thread::sleep_for(500ms);

  tmux.Run("resize-window -t 0 -x 80 -y 25");
  ASSERT_TRUE(tmux.WaitFor("Esc-Exit")) << tmux.Screen();
  std::vector<std::string> rows = Rows(tmux.Screen());
  ASSERT_GE(rows.size(), 25u);
  EXPECT_NE(rows[24].find("╚══"), std::string::npos) << tmux.Screen();  // all 25 rows
  EXPECT_NE(tmux.Screen().find(selected), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Exit VRN"), std::string::npos) << tmux.Screen();

  tmux.Run("resize-window -t 0 -x 80 -y 24");
  // The title row on top again once the program has redrawn (tmux first scrolls what it shows).
  EXPECT_TRUE(tmux.WaitUntil([&] {
    rows = Rows(tmux.Screen());
    return rows.size() == 24 && rows[0].rfind("      January 8, 1990", 0) == 0 &&
           rows[23].find("Alt:  T-Txt") != std::string::npos;
  })) << tmux.Screen();
  // The keys work again.
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("████ 9████")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(" Exit VRN (Y/N)")) << tmux.Screen();
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
}

}  // namespace
}  // namespace vrn::e2e
