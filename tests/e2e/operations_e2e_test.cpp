// `vrn -e` in a real terminal (tmux) at a fixed start time (faketime): an event added with a
// weekly repetition on the selected day shows on every week of the month, is edited, moved and
// deleted, and VRN.DAT after the exit holds what the calendar showed last.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
using testkit::WriteHost;

class OperationsE2e : public DataDirE2e {
 protected:
  OperationsE2e() : DataDirE2e("vrn-e2e-operations") {}
};

// Monday 8 January 1990 with the repetition display on; a dentist's appointment on Saturday the
// 20th, which no Monday or Wednesday repetition reaches.
TEST_F(OperationsE2e, AddEditMoveDeleteAndTheFileAfterwards) {
  WriteDataFiles({testkit::EventOn(19900120, "Dentist")}, true);
  TmuxSession tmux("vrn-e2e-operations", VrnCommand("-e", "1990-01-08 09:30:00"), Options());
  auto gone = [&](const std::string& text) {
    return tmux.WaitUntil([&] { return tmux.Screen().find(text) == std::string::npos; });
  };
  auto selected = [&](int day) {
    const std::string digits = (day < 10 ? " " : "") + std::to_string(day);
    return tmux.WaitFor("████" + digits + "████");
  };

  ASSERT_TRUE(tmux.WaitFor("January 1990")) << tmux.Screen();

  // A: "/" and W for a weekly repetition, no notice, category msc.
  tmux.Text("a");
  ASSERT_TRUE(tmux.WaitFor(" Enter description for 1-8-1990 (F1-Help)")) << tmux.Screen();
  tmux.Text("/");
  ASSERT_TRUE(tmux.WaitFor(" Repetition Menu ")) << tmux.Screen();
  tmux.Text("w");
  ASSERT_TRUE(tmux.WaitFor("Rep= W, Desc= ")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(AnswerAddPrompts(tmux, "Team lunch"));
  ASSERT_TRUE(gone(" Enter category (")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Team lunch")) << tmux.Screen();

  // Every Monday of the month shows it.
  for (int day : {15, 22, 29}) {
    tmux.Keys("Down");
    ASSERT_TRUE(selected(day)) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitFor("Team lunch")) << day << "\n" << tmux.Screen();
  }

  // E on the 8th: a new description and three days of notice, the category kept.
  tmux.Keys("Home");
  ASSERT_TRUE(selected(8)) << tmux.Screen();
  tmux.Text("e");
  ASSERT_TRUE(tmux.WaitFor(" Edit the event (Y/N)")) << tmux.Screen();
  tmux.Text("y");
  ASSERT_TRUE(tmux.WaitFor(" Enter new description (RETURN=NO CHANGE) ")) << tmux.Screen();
  tmux.Text("Staff lunch");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("(RETURN=0) ")) << tmux.Screen();
  tmux.Text("3");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("(RETURN=MSC, F9-Category list) ")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(gone(" Enter category (")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Staff lunch")) << tmux.Screen();

  // M: to Wednesday the 10th.
  tmux.Text("m");
  ASSERT_TRUE(tmux.WaitFor(" Move the event (Y/N)")) << tmux.Screen();
  tmux.Text("y");
  ASSERT_TRUE(tmux.WaitFor(" Move to what date (mm-dd-ccyy, F1-Help Esc-Exits) ")) << tmux.Screen();
  tmux.Text("1-10-1990");
  tmux.Keys("Enter");
  ASSERT_TRUE(gone(" Move to what date")) << tmux.Screen();
  ASSERT_TRUE(gone("Staff lunch")) << tmux.Screen();  // the 8th is empty now
  tmux.Keys("Right");
  tmux.Keys("Right");
  ASSERT_TRUE(selected(10)) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Staff lunch")) << tmux.Screen();

  // D on the 10th, confirmed twice.
  tmux.Text("d");
  ASSERT_TRUE(tmux.WaitFor("  Delete the event (Y/N)")) << tmux.Screen();
  tmux.Text("y");
  ASSERT_TRUE(tmux.WaitFor("Are you sure ?")) << tmux.Screen();
  tmux.Text("y");
  ASSERT_TRUE(gone("Staff lunch")) << tmux.Screen();

  // What is left: the dentist on the 20th.
  tmux.Keys("End");
  ASSERT_TRUE(selected(20)) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Dentist")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(Leave(tmux));

  const std::string saved = ReadHost(data_ / "VRN.DAT");
  ASSERT_EQ(saved.size(), vrn::EventTable::kSize);
  vrn::EventTable written;
  written.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
  ASSERT_EQ(written.Count, 1);
  EXPECT_EQ(written.Slot(1), testkit::EventOn(19900120, "Dentist"));
}

}  // namespace
}  // namespace vrn::e2e
