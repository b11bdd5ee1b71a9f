// The colour menu of `vrn -e` in a real terminal (tmux) on a prepared data directory (drive C: in
// a temporary directory) and a fixed start time (faketime): a new window background chosen with
// Alt-A is written to VRN_COL.DAT, and the pop-ups of the next run come up in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/event_table.h"
#include "data_dir.h"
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

class ColoursE2e : public DataDirE2e {
 protected:
  ColoursE2e() : DataDirE2e("vrn-e2e-colours") {}

  // `vrn -e` on Monday 8 January 1990.
  std::string Command() const { return VrnCommand("-e", "1990-01-08 09:30:50"); }
};

TEST_F(ColoursE2e, NewWindowBackgroundAfterARestart) {
  WriteDataFiles({testkit::EventOn(19900108, "Dentist")});

  {
    TmuxSession tmux("vrn-e2e-colours", Command(), Options());
    ASSERT_TRUE(tmux.WaitFor("January 1990")) << tmux.Screen();
    tmux.Keys("M-a");
    ASSERT_TRUE(tmux.WaitFor(" Color Menu ")) << tmux.Screen();
    const Pane menu(tmux.ScreenWithColours());
    EXPECT_EQ(menu.At(24, 8).glyph, "╒");
    EXPECT_EQ(menu.At(24, 8).bg, 42);  // green, one above the blue background
    EXPECT_EQ(menu.At(27, 13).glyph, "W");
    EXPECT_EQ(menu.At(27, 13).bg, 41);  // the line of the window background, in red
    tmux.Keys("w");
    ASSERT_TRUE(tmux.WaitFor(" Window Background Color ")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("Esc-Exits")) << tmux.Screen();
    tmux.Keys("Left");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitUntil([&] {
      const std::string screen = tmux.Screen();
      return screen.find("Sunday     Monday") != std::string::npos &&
             screen.find("Window Background Color") == std::string::npos;
    })) << tmux.Screen();
    Leave(tmux);
  }
  EXPECT_EQ(ReadHost(data_ / "VRN_COL.DAT"), std::string("\x07\x0F\x0D\x01\x03\x63\x05\x01", 8));

  // The next run takes the new colour for its pop-ups: the events window of today and the menu.
  TmuxSession tmux("vrn-e2e-colours-again", Command(), Options());
  ASSERT_TRUE(tmux.WaitFor("Dentist")) << tmux.Screen();
  const Pane calendar(tmux.ScreenWithColours());
  EXPECT_EQ(calendar.At(2, 3).bg, 44);  // the grid on blue, as before
  EXPECT_EQ(calendar.At(12, 13).glyph, "╒");
  EXPECT_EQ(calendar.At(12, 13).bg, 46);
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor(" Special Options Menu ")) << tmux.Screen();
  const Pane menu(tmux.ScreenWithColours());
  EXPECT_EQ(menu.At(21, 5).glyph, "╒");
  EXPECT_EQ(menu.At(21, 5).bg, 46);  // cyan
  EXPECT_EQ(menu.At(25, 7).bg, 46);  // "Text display", not highlighted
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] {
    return tmux.Screen().find(" Special Options Menu ") == std::string::npos;
  })) << tmux.Screen();
  Leave(tmux);
}

}  // namespace
}  // namespace vrn::e2e
