// Building a month of the calendar: the display items of December 2050 with the repetition
// display on, over a full table of 725 weekly, biweekly, monthly and annual events dated in
// January 1989 (every one stepped from 1989 to the end of 2050), and the whole month built on
// screen (grid, cells, items, painted days). Then what the terminal is sent when the calendar
// changes: the bytes of the renderer's frame after PgUp (the next month) and after Right (the
// selection one day on), reported as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/repetition.h"
#include "events/calendar_display.h"
#include "events/event_section.h"
#include "events/section_state.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/render.h"
#include "program/program_state.h"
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
// event reaches December 2050, the month selected.
void FillState(vrn::ProgramState& state, vrn::EventSectionState& section) {
  state.Colours.UseColourDefaults();
  state.Colours.IsColour = 1;
  state.Colours.PaintedBackground = vrn::kRepaintBackground;
  vrn::FillYearTypeTable(state.YearTypes);
  state.Today = vrn::DateRec{1, 3, 2050, 1, vrn::JoinDate(2050, 1, 3)};
  section.Selected = vrn::DateParts{2050, 12, 1};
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
  auto section = std::make_unique<vrn::EventSectionState>();
  FillState(state, *section);
  vrn::DrawGrid(state, *section);
  vrn::DrawMonthCells(state, *section);
  vrn::CloseAllWindows(state.ui, false);
  for (auto _ : bench) {
    vrn::ExpandMonth(state, *section);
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
  auto section = std::make_unique<vrn::EventSectionState>();
  FillState(state, *section);
  vrn::DrawGrid(state, *section);
  for (auto _ : bench) {
    vrn::DrawGrid(state, *section);
    vrn::DrawMonthCells(state, *section);
    vrn::PaintDays(state, *section);
    benchmark::DoNotOptimize(section->DayEntryCount);
  }
}
BENCHMARK(BM_BuildAndPaintDecember2050)->Unit(benchmark::kMillisecond);

// A month of ordinary use: 60 events over January and February 1990, three of them today, the
// repetition display on (or no events at all); the calendar as the Event section shows it after
// its start.
struct RunningCalendar {
  explicit RunningCalendar(bool with_events = true)
      : machine(MakeMachineOn({1990, 1, 8, 9, 30, 0, 0})), state(*machine) {
    state.Colours.UseColourDefaults();
    state.Colours.IsColour = 1;
    vrn::FillYearTypeTable(state.YearTypes);
    state.Today = vrn::DateRec{1, 8, 1990, 1, vrn::JoinDate(1990, 1, 8)};
    state.RepeatDisplay = true;
    vrn::EventTable& table = *state.Events;
    for (int i = 0; i < (with_events ? 60 : 0); ++i) {
      vrn::EventRecord& e = table.Slot(++table.Count);
      const int day = i < 3 ? 8 : 1 + (i * 7) % 59;
      e.Date = day <= 31 ? vrn::JoinDate(1990, 1, static_cast<std::uint16_t>(day))
                         : vrn::JoinDate(1990, 2, static_cast<std::uint16_t>(day - 31));
      e.Time = vrn::kNoTime;
      std::string text = "Appointment number " + std::to_string(i);
      text.resize(50, ' ');
      e.Description.Assign(text);
      e.CategoryCode.Assign("MSC");
      e.Repetition = i % 10 == 0 ? vrn::RepetitionCode::kWeekly : vrn::RepetitionCode::kNone;
    }
    vrn::SortEvents(table, 1, table.Count);
    Keys("");
  }

  static std::unique_ptr<vrn::platform::Machine> MakeMachineOn(vrn::platform::LocalDateTime now) {
    auto backend = std::make_unique<vrn::platform::HeadlessBackend>(now);
    vrn::platform::DosConfig dos;
    dos.version_major = 2;  // no clock: nothing but the keys changes the screen
    dos.version_minor = 10;
    return std::make_unique<vrn::platform::Machine>(
        std::move(backend), dos, std::make_unique<vrn::platform::CapturePrinter>());
  }

  // Runs the section on the keys until it waits for more.
  void Keys(std::string_view keys) {
    auto& backend = static_cast<vrn::platform::HeadlessBackend&>(machine->backend());
    backend.Type(keys);
    try {
      if (!started) {
        started = true;
        vrn::StartEventSection(state, *section);
        vrn::RunMonthLoop(state, *section, vrn::MonthRequest::kToday);
      } else {
        // The month loop starts again on the month shown.
        vrn::RunMonthLoop(state, *section, vrn::MonthRequest::kRedraw);
      }
    } catch (const vrn::platform::ScriptExhausted&) {
    }
  }

  std::string Frame(vrn::platform::Renderer& renderer) {
    const vrn::platform::VideoImage image = machine->video().Snapshot();
    return renderer.Frame(std::span(image).first(vrn::platform::kVideoBytes),
                          vrn::platform::CursorState{machine->CursorCol(), machine->CursorRow(),
                                                     machine->CursorVisible()},
                          vrn::platform::Adapter::kColour, 80, 25);
  }

  std::unique_ptr<vrn::platform::Machine> machine;
  vrn::ProgramState state;
  std::unique_ptr<vrn::EventSectionState> section = std::make_unique<vrn::EventSectionState>();
  bool started = false;
};

// The frame after a key, on a renderer that shows the calendar as it was before the key.
void FrameAfterKey(benchmark::State& bench, std::string_view key, bool with_events = true) {
  RunningCalendar calendar(with_events);
  vrn::platform::Renderer shown;
  const std::size_t full = calendar.Frame(shown).size();
  const vrn::platform::VideoImage before = calendar.machine->video().Snapshot();
  calendar.Keys(key);
  const vrn::platform::VideoImage image = calendar.machine->video().Snapshot();
  int changed = 0;
  for (std::size_t i = 0; i < vrn::platform::kVideoBytes; i += 2) {
    if (before[i] != image[i] || before[i + 1] != image[i + 1]) ++changed;
  }
  std::size_t bytes = 0;
  for (auto _ : bench) {
    vrn::platform::Renderer renderer = shown;
    bytes =
        renderer
            .Frame(std::span(image).first(vrn::platform::kVideoBytes),
                   vrn::platform::CursorState{1, 1, false}, vrn::platform::Adapter::kColour, 80, 25)
            .size();
    benchmark::DoNotOptimize(bytes);
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
  bench.counters["changed_cells"] = changed;
  bench.counters["full_screen_bytes"] = static_cast<double>(full);
}

void BM_TerminalBytesForMonthChange(benchmark::State& bench) {
  FrameAfterKey(bench, "<PgUp>");
}
BENCHMARK(BM_TerminalBytesForMonthChange);

void BM_TerminalBytesForOneDayMove(benchmark::State& bench) {
  FrameAfterKey(bench, "<Right>");
}
BENCHMARK(BM_TerminalBytesForOneDayMove);

// The same move on a calendar without events: only the two day cells and the hint line change.
void BM_TerminalBytesForOneDayMoveWithoutEvents(benchmark::State& bench) {
  FrameAfterKey(bench, "<Right>", false);
}
BENCHMARK(BM_TerminalBytesForOneDayMoveWithoutEvents);

}  // namespace
