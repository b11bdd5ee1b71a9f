// `vrn -e` in a real terminal (tmux) on a prepared data directory (drive C: in a temporary
// directory) and a fixed start time (faketime): the month calendar with its box characters,
// shades, colours and blinking, PgUp, F2 and the menu, the text display, the clock, and the end
// with Esc and Y, after which the terminal is back as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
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
using namespace std::chrono_literals;
using testkit::ReadHost;
using testkit::WriteHost;

std::string Row(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

class CalendarE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Missing("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (Missing("faketime")) GTEST_SKIP() << "faketime is not installed";
    fs::create_directories(data_);
  }

  testkit::TempDir tmp_{"vrn-e2e-calendar"};
  fs::path root_ = tmp_.path();
  fs::path data_ = root_ / "C" / "VRN";
};

// Monday 8 January 1990, 9:30:50: two events today, one on the 15th, choir practice every
// Wednesday from the 10th on, with the repetition display on.
TEST_F(CalendarE2e, CalendarMenuTextDisplayClockAndExit) {
  WriteHost(data_ / "VRN.DAT",
            testkit::EventFile(
                {testkit::EventOn(19900108, "Dentist"), testkit::EventOn(19900108, "Staff meeting"),
                 testkit::EventOn(19900110, "Choir practice").Repeats('W'),
                 testkit::EventOn(19900115, "Car service")},
                true));
  WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
  WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());

  // After the program: its exit code and the terminal's line discipline, which must be back.
  const std::string command =
      "env -u NO_COLOR VRN_DRIVE_C=" + Quote((root_ / "C").string()) + " " +
      AtFixedTime("1990-01-08 09:30:50") + Quote(VRN_PROGRAM) +
      " -e; echo \"EXIT=$?\"; stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(icanon|echo|isig)$' |"
      " tr '\\n' ' '; echo; exec sleep 60";
  PaneOptions options;
  options.directory = data_.string();
  TmuxSession tmux("vrn-e2e-calendar", command, options);

  ASSERT_TRUE(tmux.WaitFor("January 1990")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(" 9:30 am")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_EQ(Row(screen, 1).rfind("      January 8, 1990            January 1990", 0), 0u) << screen;
  EXPECT_EQ(Row(screen, 2),
            "    Sunday     Monday    Tuesday    Wednesday  Thursday    Friday    Saturday");
  EXPECT_EQ(Row(screen, 3),
            " ┌──────────┬──────────┬──────────┬──────────┬──────────┬──────────┬──────────┐");
  EXPECT_EQ(Row(screen, 4),
            " │          │░░░░ 1░░░░│░░░░ 2░░░░│░░░░ 3░░░░│░░░░ 4░░░░│░░░░ 5░░░░│░░░░ 6░░░░│");
  EXPECT_EQ(Row(screen, 7).rfind(" │░░░░ 7░░░░│████ 8████│░░░░ 9░░░░│░░░░10░░░░│", 0), 0u)
      << screen;
  EXPECT_EQ(Row(screen, 21),
            " └──────────┴──────────┴──────────┴──────────┴──────────┴──────────┴──────────┘");
  // The events window of today, below the middle of the grid.
  EXPECT_NE(Row(screen, 13).find("╒═══╤════"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 14).find("│   │ Dentist "), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 15).find("│   │ Staff meeting "), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 16).find("╘═══╧════"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 23).find("Add Delete Edit Copy Move ↑ ↓ → ← PgUp PgDn End F1-Help"),
            std::string::npos)
      << screen;
  EXPECT_NE(Row(screen, 24).find("Alt:  T-Txt D-Cat V-Old J-Jmp F-For B-Bac R-Rep U-Upd A-Col"),
            std::string::npos)
      << screen;

  // Colours and blinking: white on blue, today's digits and its events window's frame blink,
  // scheduled days (also a repeated occurrence on the 17th) in light magenta, the window red.
  const Pane pane(tmux.ScreenWithColours());
  const Cell today_fill = pane.At(14, 7);
  EXPECT_EQ(today_fill.glyph, "█");
  EXPECT_EQ(today_fill.fg, 97);
  EXPECT_EQ(today_fill.bg, 44);
  EXPECT_FALSE(today_fill.blink);
  EXPECT_EQ(pane.At(19, 7).glyph, "8");
  EXPECT_TRUE(pane.At(19, 7).blink);
  EXPECT_EQ(pane.At(25, 4).fg, 37);  // a day without events
  EXPECT_EQ(pane.At(25, 4).glyph, "░");
  EXPECT_EQ(pane.At(14, 10).fg, 95);  // the 15th
  EXPECT_EQ(pane.At(36, 10).fg, 95);  // the 17th: choir practice again
  EXPECT_EQ(pane.At(2, 3).glyph, "┌");
  EXPECT_EQ(pane.At(2, 3).fg, 37);
  EXPECT_EQ(pane.At(12, 13).glyph, "╒");
  EXPECT_TRUE(pane.At(12, 13).blink);
  EXPECT_EQ(pane.At(12, 13).bg, 41);
  EXPECT_TRUE(pane.At(16, 14).blink);  // the divider
  EXPECT_EQ(pane.At(18, 14).glyph, "D");
  EXPECT_FALSE(pane.At(18, 14).blink);
  EXPECT_EQ(pane.At(18, 14).bg, 41);

  // PgUp: February, its first day selected (no event of its own), choir practice on Wednesdays.
  tmux.Keys("PPage");
  ASSERT_TRUE(tmux.WaitFor("February 1990")) << tmux.Screen();
  EXPECT_NE(Row(tmux.Screen(), 4).find("████ 1████"), std::string::npos) << tmux.Screen();
  const Pane february(tmux.ScreenWithColours());
  EXPECT_EQ(february.At(36, 7).fg, 95);  // the 7th

  // F2 opens the menu; T the text display; Esc there asks for the exit, and no stays.
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor(" Special Options Menu ")) << tmux.Screen();
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor("Description of Event")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("   3 W Choir practice"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(" Exit VRN ")) << tmux.Screen();
  tmux.Keys("n");
  ASSERT_TRUE(tmux.WaitFor("(Y/N) No")) << tmux.Screen();
  // Back to the calendar through the menu's C.
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor(" Special Options Menu ")) << tmux.Screen();
  tmux.Keys("c");
  ASSERT_TRUE(tmux.WaitFor("February 1990")) << tmux.Screen();

  // The clock goes on by itself.
  ASSERT_TRUE(tmux.WaitFor(" 9:31 am", 20s)) << tmux.Screen();

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(" Exit VRN ")) << tmux.Screen();
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  const std::string after = tmux.Screen();
  EXPECT_NE(after.find("isig icanon echo"), std::string::npos) << after;
  // The program cleared its screen: nothing of the calendar is left on the terminal.
  EXPECT_EQ(after.find("January"), std::string::npos) << after;
  EXPECT_EQ(after.find("░"), std::string::npos) << after;

  // The table was written back at the end, with the repetition display still on.
  const std::string saved = ReadHost(data_ / "VRN.DAT");
  ASSERT_EQ(saved.size(), vrn::EventTable::kSize);
  vrn::EventTable written;
  written.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
  EXPECT_EQ(written.Count, 4);
  EXPECT_EQ(written.RepeatDisplay, 1);
}

}  // namespace
}  // namespace vrn::e2e
