// Building a month of the calendar: the display items of December 2050 with the repetition
// display on, over a full table of 725 weekly, biweekly, monthly and annual events dated in
// January 1989 (every one stepped from 1989 to the end of 2050), and the whole month built on
// screen (grid, cells, items, painted days).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/program_state.h"
#include "core/repetition.h"
#include "events/calendar_display.h"
#include "events/section_state.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "ui/windows.h"

namespace {

std::unique_ptr<vrn::platform::Machine> MakeMachine() {
  auto backend = std::make_unique<vrn::platform::HeadlessBackend>(
      vrn::platform::LocalDateTime{2050, 1, 3, 9, 0, 0, 0});
  return std::make_unique<vrn::platform::Machine>(
      std::move(backend), vrn::platform::DosConfig{},
      std::make_unique<vrn::platform::CapturePrinter>());
}

// Today is 3 January 2050, so occurrences are expanded up to the first ones of 2053 and every
// event reaches December 2050.
void FillState(vrn::ProgramState& state) {
  state.Colours.UseColourDefaults();
  state.Colours.IsColour = 1;
  state.Colours.PaintedBackground = vrn::kRepaintBackground;
  vrn::FillYearTypeTable(state.YearTypes);
  state.Date = vrn::DateRec{12, 1, 2050, 1, vrn::JoinDate(2050, 1, 3)};
  state.RepeatDisplay = true;
  vrn::EventTable& table = *state.Events;
  constexpr vrn::RepetitionCode kKinds[] = {
      vrn::RepetitionCode::kWeekly, vrn::RepetitionCode::kBiweekly, vrn::RepetitionCode::kMonthly,
      vrn::RepetitionCode::kAnnual};
  for (int i = 1; i <= vrn::EventTable::kMaxEvents; ++i) {
    vrn::EventRecord& e = table.Slot(i);
    e.Date = vrn::JoinDate(1989, 1, static_cast<std::uint16_t>(1 + (i - 1) * 31 / 725));
    e.Time = vrn::kNoTime;
    std::string text = "Event " + std::to_string(i);
    text.resize(50, ' ');
    e.Description.Assign(text);
    e.CategoryCode.Assign("MSC");
    e.Repetition = kKinds[i % 4];
  }
  table.Count = vrn::EventTable::kMaxEvents;
  vrn::SortEvents(table, 1, table.Count);
  vrn::InitWindowStack(state.ui);
}

void BM_ExpandDecember2050(benchmark::State& bench) {
  auto machine = MakeMachine();
  vrn::ProgramState state(*machine);
  FillState(state);
  auto section = std::make_unique<vrn::EventSectionState>();
  vrn::DrawGrid(state, *section);
  vrn::DrawMonthCells(state, *section);
  vrn::CloseAllWindows(state.ui, false);
  for (auto _ : bench) {
    vrn::ExpandMonth(state, section->DayCells, section->Items);
    vrn::CloseAllWindows(state.ui, false);
    benchmark::DoNotOptimize(section->Items.ItemCount);
  }
  bench.counters["items"] = section->Items.ItemCount;
}
BENCHMARK(BM_ExpandDecember2050)->Unit(benchmark::kMillisecond);

// The whole month as the month loop builds it: grid from its image, cells, items, painted days
// with the events window.
void BM_BuildAndPaintDecember2050(benchmark::State& bench) {
  auto machine = MakeMachine();
  vrn::ProgramState state(*machine);
  FillState(state);
  auto section = std::make_unique<vrn::EventSectionState>();
  vrn::DrawGrid(state, *section);
  for (auto _ : bench) {
    vrn::DrawGrid(state, *section);
    vrn::DrawMonthCells(state, *section);
    vrn::PaintDays(state, *section, true);
    benchmark::DoNotOptimize(section->DayEntryCount);
  }
}
BENCHMARK(BM_BuildAndPaintDecember2050)->Unit(benchmark::kMillisecond);

}  // namespace
