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
#include "data_dir.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::WriteHost;

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

class Rows24E2e : public DataDirE2e {
 protected:
  Rows24E2e() : DataDirE2e("vrn-e2e-rows24") {}
  void SetUp() override {
    DataDirE2e::SetUp();
    WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
    WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());
  }

  // vrn with the arguments on Monday 8 January 1990, for an 80 x 24 pane.
  std::string Command(const std::string& arguments) const {
    return VrnCommand(arguments, "1990-01-08 09:30:50",
                      "VRN_PRINTER=" + Quote((root_ / "printer.txt").string()));
  }
  PaneOptions Options() const { return DataDirE2e::Options(24); }
};

TEST_F(Rows24E2e, CalendarWindowNearTheBottomAndExitQuestionFitIn24Rows) {
  WriteHost(data_ / "VRN.DAT", testkit::EventFile({testkit::EventOn(19900108, "Dentist"),
                                                   testkit::EventOn(19900108, "Staff meeting")}));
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

// An invalid date on the command line opens the Quick Add menu: all of it shows in 24 rows (its
// lowest line is the screen's row 22), and the date typed into it adds the event.
TEST_F(Rows24E2e, TheQuickAddMenuFitsIn24Rows) {
  WriteHost(data_ / "VRN.DAT", testkit::EventFile({}));
  TmuxSession tmux("vrn-e2e-rows24", Command("13-45-1990 HOL 5 Party"), Options());
  ASSERT_TRUE(tmux.WaitFor(" Quick Add Menu ")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("(mm-dd-ccyy)")) << tmux.Screen();
  std::vector<std::string> rows = Rows(tmux.Screen());
  ASSERT_GE(rows.size(), 22u);
  EXPECT_NE(rows[1].find(" Quick Add Menu "), std::string::npos) << tmux.Screen();
  EXPECT_NE(rows[13].find("The date is"), std::string::npos) << tmux.Screen();
  EXPECT_NE(rows[19].find("The description is"), std::string::npos) << tmux.Screen();
  EXPECT_NE(rows[21].find("╘"), std::string::npos) << tmux.Screen();
  tmux.Text("1-10-1990");
  ASSERT_TRUE(tmux.WaitFor("1-10-1990")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Event added.")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  const std::string file = testkit::ReadHost(data_ / "VRN.DAT");
  EXPECT_EQ(static_cast<unsigned char>(file[0]), 1u);  // one event
}

TEST_F(Rows24E2e, TheReminderShowsItsLastLines) {
  std::vector<vrn::EventRecord> events;
  for (int i = 10; i <= 30; ++i)
    events.push_back(testkit::EventOn(19900108, "Appointment " + std::to_string(i)));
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
  WriteHost(data_ / "VRN.DAT", testkit::EventFile({testkit::EventOn(19900108, "Dentist")}));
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
