// A VRN on the test PC for the calendar tests: the program state as start-up leaves it (colours
// for the screen kind, window stack, today's date, year types), the Event section's state, and
// helpers that fill the table and build a month the way the month loop does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/repetition.h"
#include "core/side_records.h"
#include "events/calendar_display.h"
#include "events/event_section.h"
#include "events/repetition_menu.h"
#include "events/section_state.h"
#include "platform/headless.h"
#include "program/program_state.h"
#include "testkit/event_builder.h"
#include "testkit/harness.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"
#include "ui/windows.h"

namespace vrn::calendar_test {

inline testkit::PcOptions On(int year, int month, int day, bool monochrome = false) {
  testkit::PcOptions options = testkit::On(year, month, day);
  options.monochrome = monochrome;
  return options;
}

using testkit::EventOn;

// The first month is drawn in full; the table counts as read.
struct Vrn : testkit::VrnPc {
  explicit Vrn(testkit::PcOptions options = On(1990, 1, 8),
               testkit::StateOptions state_options = {.painted = testkit::Painted::kRepaint,
                                                      .table_loaded = true})
      : VrnPc(options, state_options) {
    section->Selected = SplitDate(state.Today.Packed);
  }

  void Add(const EventRecord& e) { state.Events->Slot(++state.Events->Count) = e; }
  void Add(const std::vector<EventRecord>& events) {
    for (const EventRecord& e : events) Add(e);
  }
  void Sort() { SortEvents(*state.Events, 1, state.Events->Count); }

  // Builds the month with the given day selected and paints it, as the month loop does after a
  // jump: grid, cells, items, days, events window, hint line.
  void Show(int year, int month, int day) {
    Sort();
    section->Selected =
        DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                  static_cast<std::uint16_t>(day)};
    DrawGrid(state, *section);
    DrawMonthCells(state, *section);
    PaintDays(state, *section);
  }

  // Runs body until the key script runs out (the program then waits for a key that does not
  // come), leaving the screen and the state as they were at that moment.
  void RunUntilKeysRunOut(const std::function<void()>& body) {
    EXPECT_THROW(body(), platform::ScriptExhausted);
  }

  // The Event section on this state, from its start, until the keys run out.
  void RunSection(std::string_view keys) {
    pc.Type(keys);
    RunUntilKeysRunOut([&] {
      StartEventSection(state, *section);
      RunMonthLoop(state, *section, MonthRequest::kToday);
      month_loop_ended = true;
    });
  }

  std::uint8_t Attr(int fg) const {
    return static_cast<std::uint8_t>(state.Colours.Background * 16 + fg);
  }
  // The characters of a screen row from a column, as code page 437 bytes.
  std::string Bytes(int col, int row, int length) const {
    std::string s;
    for (int c = col; c < col + length && c <= platform::kColumns; ++c) {
      s.push_back(static_cast<char>(pc.Char(c, row)));
    }
    return s;
  }

  std::unique_ptr<EventSectionState> section = std::make_unique<EventSectionState>();
  bool month_loop_ended = false;  // RunSection's month loop ended (the exit was confirmed)
};

}  // namespace vrn::calendar_test
