// The on-screen clock on the timer tick, and the " Exit VRN " question.
#include "ui/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/clock_switch.h"
#include "program/confirm_exit.h"
#include "program/program_state.h"
#include "tests/apps/startup_fixture.h"

namespace vrn::startup_test {
namespace {

testkit::PcOptions At(int hour, int minute, int second) {
  testkit::PcOptions options;
  options.now = {1990, 1, 8, hour, minute, second, 0};
  return options;
}

TEST(Clock, TheFirstTickShowsTheTimeOfTheNextSecond) {
  struct Case {
    int hour, minute, second;
    const char* shown;
  };
  for (const Case c :
       {Case{13, 5, 0, " 1:05 pm"}, Case{0, 9, 59, "12:10 am"}, Case{11, 59, 59, "12:00 pm"},
        Case{23, 59, 59, "12:00 am"}, Case{10, 0, 0, "10:00 am"}}) {
    SCOPED_TRACE(c.shown);
    Pc p(At(c.hour, c.minute, c.second));
    ProgramState state(p.pc.machine());
    testkit::PrepareState(state);
    for (int col = 66; col <= 73; ++col) p.pc.machine().video().PutCell(col, 1, 'x', 0x4E);
    ClockSwitch(state, ClockCommand::kStart);
    EXPECT_TRUE(state.ClockRunning);
    p.pc.io().StepTicks(1);
    EXPECT_EQ(p.pc.Text(66, 1, 8), c.shown);
    EXPECT_EQ(p.pc.Attr(66, 1), 0x4E);  // only the characters are written
    EXPECT_EQ(p.pc.Attr(73, 1), 0x4E);
    EXPECT_EQ(p.pc.Text(65, 1, 1), " ");
    EXPECT_EQ(p.pc.Text(74, 1, 1), " ");
    ClockSwitch(state, ClockCommand::kEnd);
  }
}

// A wait for a key ends just after midnight, and never waits more than a minute.
TEST(Clock, AKeyWaitEndsJustAfterMidnight) {
  struct Case {
    int hour, minute, second;
    int wait_ms;
  };
  for (const Case c : {Case{23, 59, 59, 1020}, Case{23, 59, 30, 30020}, Case{23, 58, 59, 60000},
                       Case{0, 0, 0, 60000}, Case{12, 0, 0, 60000}}) {
    Pc p(At(c.hour, c.minute, c.second));
    EXPECT_EQ(MsToDateCheck(p.pc.machine().dos()), c.wait_ms)
        << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST(Clock, SeventyOneCountedSecondsAdvanceItBySeventy) {
  Pc p(At(13, 5, 0));
  ProgramState state(p.pc.machine());
  testkit::PrepareState(state);
  ClockSwitch(state, ClockCommand::kStart);
  const ClockState& clock = state.Clock;
  p.pc.io().StepTicks(1 + 69 * 18);  // 70 seconds counted
  EXPECT_EQ(clock.Minutes, 6);
  EXPECT_EQ(clock.Seconds, 10);
  p.pc.io().StepTicks(17);
  EXPECT_EQ(clock.Seconds, 10);
  p.pc.io().StepTicks(1);  // the 71st is dropped
  EXPECT_EQ(clock.Seconds, 10);
  EXPECT_EQ(clock.DriftCount, 0);
  p.pc.io().StepTicks(18);
  EXPECT_EQ(clock.Seconds, 11);
  EXPECT_EQ(p.pc.Text(66, 1, 8), " 1:06 pm");
  ClockSwitch(state, ClockCommand::kEnd);
}

// The quiet ticks are exactly those that leave the clock field as it is: the one after them
// writes a new text (at the minute, with the dropped second and across noon and midnight), and
// a field that someone overwrote is written again at the next tick.
TEST(Clock, QuietTicksEndWithTheTickThatChangesTheField) {
  struct Case {
    int hour, minute, second;
    int ticks_before;  // run before the horizon is asked for
    bool overwrite;    // the field is overwritten after them
  };
  for (const Case c : {Case{13, 5, 0, 0, false}, Case{13, 5, 0, 1, false},
                       Case{13, 5, 57, 5, false}, Case{11, 59, 58, 30, false},
                       Case{23, 59, 30, 1 + 69 * 18 + 3, false}, Case{9, 0, 0, 40, true}}) {
    SCOPED_TRACE(testing::Message()
                 << c.hour << ":" << c.minute << ":" << c.second << " +" << c.ticks_before);
    Pc p(At(c.hour, c.minute, c.second));
    ProgramState state(p.pc.machine());
    testkit::PrepareState(state);
    ClockSwitch(state, ClockCommand::kStart);
    p.pc.io().StepTicks(c.ticks_before);
    if (c.overwrite) p.pc.machine().video().PutChar(68, 1, 'x');
    const platform::VideoBuffer& video = p.pc.machine().video();
    const std::int64_t quiet = ClockQuietTicks(state.Clock, video);
    const std::string before = p.pc.Text(66, 1, 8);
    for (std::int64_t i = 0; i < quiet; ++i) {
      p.pc.io().StepTicks(1);
      ASSERT_EQ(p.pc.Text(66, 1, 8), before) << "tick " << i + 1 << " of " << quiet;
    }
    p.pc.io().StepTicks(1);
    EXPECT_NE(p.pc.Text(66, 1, 8), before) << quiet;
    if (!c.overwrite && c.ticks_before > 0) {
      EXPECT_GT(quiet, 0);
    }
    ClockSwitch(state, ClockCommand::kEnd);
  }
}

TEST(Clock, EndPutsTheEarlierHandlerBack) {
  Pc p(At(13, 5, 0));
  ProgramState state(p.pc.machine());
  testkit::PrepareState(state);
  ClockSwitch(state, ClockCommand::kStart);
  p.pc.io().StepTicks(1);
  p.screens.clear();
  ClockSwitch(state, ClockCommand::kEnd);
  EXPECT_FALSE(state.ClockRunning);
  p.pc.machine().video().PutChar(66, 1, 'x');
  p.pc.io().StepTicks(18);
  EXPECT_EQ(p.pc.Text(66, 1, 1), "x");
  EXPECT_EQ(p.screens.size(), 1u);  // the test's own handler ran again
}

TEST(ConfirmExit, AsksInABlinkingPopUpAndEchoesTheAnswer) {
  struct Case {
    const char* keys;
    bool yes;
    const char* echo;
    int beeps;
  };
  for (const Case c :
       {Case{"y", true, "Yes", 0}, Case{"Y", true, "Yes", 0}, Case{"n", false, "No", 0},
        Case{"<Esc>", false, "No", 0}, Case{"x<Enter>N", false, "No", 1}}) {
    SCOPED_TRACE(c.keys);
    Pc p;
    ProgramState state(p.pc.machine());
    testkit::PrepareState(state);
    const std::string before = p.pc.Screen();
    p.pc.Type(c.keys);
    bool answer = !c.yes;
    EXPECT_EQ(p.pc.Run([&] { answer = ConfirmExit(state); }), 0);
    EXPECT_EQ(answer, c.yes);
    EXPECT_TRUE(p.Seen(std::string("│ Exit VRN (Y/N) ") + c.echo));
    EXPECT_TRUE(p.Seen("╒═════════════════════╕"));  // no title
    EXPECT_EQ(p.pc.ErrorBeeps(), c.beeps);
    EXPECT_EQ(p.pc.Screen(), before);  // the pop-up is gone
  }
}

TEST(ConfirmExit, TheFrameBlinksOnTheWindowBackground) {
  Pc p;
  ProgramState state(p.pc.machine());
  testkit::PrepareState(state);
  std::uint8_t frame = 0;
  std::uint8_t inside = 0;
  p.pc.machine().SetTickHandler([&] {
    frame = p.pc.Attr(28, 7);
    inside = p.pc.Attr(30, 8);
  });
  p.pc.Type("<Wait:100>y");
  EXPECT_EQ(p.pc.Run([&] { ConfirmExit(state); }), 0);
  EXPECT_EQ(frame, 0xCF);   // red + 8: blinking bright white on red
  EXPECT_EQ(inside, 0x4F);  // white on red
}

}  // namespace
}  // namespace vrn::startup_test
