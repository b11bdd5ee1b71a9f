// The platform layer in a real terminal: vrn-termcheck runs in tmux, gets real key sequences,
// and its screen is read back with its colours.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "pane.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

using namespace std::chrono_literals;

// A pane of 100 x 30 running a command; the waits give up after 5 seconds.
class Tmux : public TmuxSession {
 public:
  explicit Tmux(const std::string& command)
      : TmuxSession("vrn-e2e", command, PaneOfSize(100, 30, 5s)) {}
};

// The termcheck program in the pane; after it ends the pane shows its exit code and whether the
// terminal is back in its usual modes, and stays open.
std::string TermcheckCommand(const std::string& env = "env -u NO_COLOR") {
  return env + " " + Quote(VRN_TERMCHECK) +
         "; echo \"EXIT=$?\"; stty -a | tr ' ;' '\\n\\n' | grep -xE -- '-?(icanon|echo|isig)' |"
         " tr '\\n' ' ' | sed 's/^/MODES: /'; echo; exec sleep 60";
}

class TerminalE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Missing("tmux")) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalE2e, KeysReachTheProgramAsPcKeys) {
  Tmux tmux(TermcheckCommand());
  ASSERT_TRUE(tmux.WaitFor("last key:"));
  EXPECT_TRUE(tmux.AlternateScreen());
  struct Step {
    std::string keys;  // tmux key names, or text with "-l"
    bool literal;
    const char* shown;
  };
  const Step steps[] = {
      {"Up", false, "00 48"},   {"Left", false, "00 4B"},  {"F1", false, "00 3B"},
      {"F2", false, "00 3C"},   {"PPage", false, "00 49"}, {"NPage", false, "00 51"},
      {"Home", false, "00 47"}, {"End", false, "00 4F"},   {"DC", false, "00 53"},
      {"F10", false, "00 44"},  {"F12", false, "00 86"},   {"C-Left", false, "00 73"},
      {"M-x", false, "00 2D"},  {"Escape", false, "1B"},   {"Enter", false, "0D"},
      {"BSpace", false, "08"},  {"é", true, "82"},         {"€", true, "00 FE"},
      {"a", true, "61"},
  };
  for (const Step& s : steps) {
    if (s.literal) {
      tmux.Text(s.keys);
    } else {
      tmux.Keys(s.keys);
    }
    // (capture-pane drops the blanks at the end of a line). The first key that fails ends the
    // test, so that the waits cannot add up to the test's time limit.
    ASSERT_TRUE(tmux.WaitFor(std::string("last key: ") + s.shown + "\n")) << s.keys << "\n"
                                                                          << tmux.Screen();
  }
}

TEST_F(TerminalE2e, BoxesShadesColoursAndBlinkAreDrawn) {
  Tmux tmux(TermcheckCommand());
  ASSERT_TRUE(tmux.WaitFor("╔══════╗"));
  const std::string plain = tmux.Screen();
  EXPECT_NE(plain.find("║ colour║"), std::string::npos) << plain;
  EXPECT_NE(plain.find("░░▒▒▓▓██"), std::string::npos) << plain;
  const std::string coloured = tmux.ScreenWithColours();
  // White on blue, yellow on red, and blinking yellow on black, as tmux reports them.
  EXPECT_NE(coloured.find("\x1b[97m\x1b[44m╔"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[93m\x1b[41m░"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[5m\x1b[93mBLINK"), std::string::npos) << coloured;
}

TEST_F(TerminalE2e, TickCounterAdvances) {
  Tmux tmux(TermcheckCommand());
  ASSERT_TRUE(tmux.WaitFor("ticks:"));
  auto counter = [&] {
    const std::string s = tmux.Screen();
    const std::size_t at = s.find("ticks:");
    if (at == std::string::npos) return -1L;
    return std::strtol(s.c_str() + at + 6, nullptr, 10);
  };
  ASSERT_TRUE(tmux.WaitUntil([&] { return counter() > 0; }));
  const long first = counter();
  // About 18 ticks a second.
  EXPECT_TRUE(tmux.WaitUntil([&] { return counter() >= first + 9; })) << counter();
}

TEST_F(TerminalE2e, NormalEndRestoresTheTerminalAndLeavesTheLastScreen) {
  Tmux tmux(TermcheckCommand());
  ASSERT_TRUE(tmux.WaitFor("last key:"));
  tmux.Text("q");
  ASSERT_TRUE(tmux.WaitFor("EXIT=3")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("MODES:"));
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("MODES: isig icanon echo"), std::string::npos) << screen;
  EXPECT_FALSE(tmux.AlternateScreen());
  // What the program left on its screen is on the normal screen now.
  EXPECT_NE(screen.find("goodbye from termcheck"), std::string::npos) << screen;
  EXPECT_NE(screen.find("exit procedure ran"), std::string::npos) << screen;
  EXPECT_NE(screen.find("╔══════╗"), std::string::npos) << screen;
}

TEST_F(TerminalE2e, CtrlCEndsWith255AndRestoresTheTerminal) {
  Tmux tmux(TermcheckCommand());
  ASSERT_TRUE(tmux.WaitFor("last key:"));
  tmux.Keys("C-c");
  ASSERT_TRUE(tmux.WaitFor("EXIT=255")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("MODES:"));
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("MODES: isig icanon echo"), std::string::npos) << screen;
  EXPECT_NE(screen.find("exit procedure ran"), std::string::npos) << screen;
  EXPECT_FALSE(tmux.AlternateScreen());
}

TEST_F(TerminalE2e, SmallPaneShowsTheNoticeUntilResized) {
  Tmux tmux(TermcheckCommand());
  ASSERT_TRUE(tmux.WaitFor("last key:"));
  tmux.Run("resize-window -t 0 -x 70 -y 20");
  EXPECT_TRUE(tmux.WaitFor("this one is 70 x 20.")) << tmux.Screen();
  tmux.Run("resize-window -t 0 -x 100 -y 30");
  EXPECT_TRUE(tmux.WaitFor("last key:")) << tmux.Screen();
}

TEST_F(TerminalE2e, MonochromeWithNoColor) {
  Tmux tmux(TermcheckCommand("env NO_COLOR=1"));
  ASSERT_TRUE(tmux.WaitFor("BLINK"));
  const std::string coloured = tmux.ScreenWithColours();
  // No colours at all: the bright box is bold, the blinking text blinks.
  EXPECT_FALSE(std::regex_search(coloured, std::regex("\x1b\\[([349][0-7])m"))) << coloured;
  const Pane pane(coloured);
  EXPECT_EQ(pane.At(3, 3).glyph, "╔") << coloured;
  EXPECT_TRUE(pane.At(3, 3).bold) << coloured;
  ASSERT_EQ(pane.Find("BLINK").col, 3) << coloured;
  for (int col = 3; col <= 7; ++col) {
    EXPECT_TRUE(pane.At(col, 8).bold && pane.At(col, 8).blink) << col << "\n" << coloured;
  }
}

}  // namespace
}  // namespace vrn::e2e
