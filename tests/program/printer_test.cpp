/*
 * Runs PrinterReady against the test PC's printer and checks its result, what was printed and what
 * the screen shows. One test has the printer ready from the start; the parameterised one switches
 * it off and feeds scripted answers to the question, one row for each way out.
 */
#include "program/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/ui_fixture.h"

namespace vrn::uitest {
namespace {

TEST_F(UiTest, PrinterReadyPrintsAnEmptyLineAndShowsNothing) {
  EXPECT_TRUE(PrinterReady(ui, AskedFrom::kFullScreen));
  EXPECT_EQ(pc.printer().output, "\r\n");
  EXPECT_EQ(pc.Screen(), std::string(24, '\n'));
}

struct PrinterCase {
  const char* name;
  const char* keys;
  bool switch_on_at_tick;  // the printer becomes ready at the script's tick
  AskedFrom asked_from;
  bool result;
  const char* echo;
};
class PrinterReadyTest : public UiTest, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(PrinterReadyTest, NotReadyAsksAbortOrRetry) {
  const PrinterCase& c = GetParam();
  pc.printer().ready = false;
  // The printer comes on at a tick, so in RetryUntilReady the first R finds it still off and the
  // question has to be asked again before the second R succeeds.
  if (c.switch_on_at_tick) pc.machine().SetTickHandler([this] { pc.printer().ready = true; });
  pc.con().GotoXY(1, 3);
  pc.Type(c.keys);
  EXPECT_EQ(PrinterReady(ui, c.asked_from), c.result);
  EXPECT_EQ(pc.Text(1, 3, 38), " Printer is not ready, Abort or Retry ");
  EXPECT_EQ(pc.Attr(24, 3) & 0x0F, kKeyColour);  // A
  EXPECT_EQ(pc.Attr(25, 3) & 0x0F, 15);
  EXPECT_EQ(pc.Attr(33, 3) & 0x0F, kKeyColour);  // R
  // The answer is echoed right after the 38-character question; RrA leaves just the A there, so a
  // new answer overwrites the last.
  EXPECT_EQ(pc.Text(39, 3, 2), std::string(c.echo) + " ");
  EXPECT_EQ(pc.printer().output, c.result ? "\r\n" : "");
  // A full-screen caller gets the cursor on the next line; for a pop-up it stays.
  EXPECT_EQ(pc.con().WhereY(), c.asked_from == AskedFrom::kFullScreen ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrinterReadyTest,
    ::testing::Values(
        PrinterCase{"Abort", "a", false, AskedFrom::kFullScreen, false, "a"},
        PrinterCase{"Esc", "<Esc>", false, AskedFrom::kPopUp, false, " "},
        PrinterCase{"RetryThenAbort", "RrA", false, AskedFrom::kFullScreen, false, "A"},
        PrinterCase{"RetryUntilReady", "R<Tick:1>R", true, AskedFrom::kPopUp, true, "R"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrn::uitest
