// The start-up work of VRN in-process on a headless machine: loading VRN.DAT (45,691 bytes),
// checking its 725 records, rolling 65 past events forward into VRN_OLD.DAT (two appends: at 64
// records and after the last slot, each a safe rewrite of the archive) and sorting the table.
// The archive fills up to its 725 records over the first iterations and is then trimmed at each
// append, the most work an append does.
//
// The data directory is $VRN_BENCH_DIR when set, otherwise /dev/shm (memory, where flushing to
// disk costs nothing) or the system's temporary directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "program/event_file.h"
#include "program/program_state.h"
#include "ui/windows.h"

namespace {

namespace fs = std::filesystem;

constexpr vrn::PackedDate kToday = 19900108;

fs::path BenchDirectory() {
  if (const char* dir = std::getenv("VRN_BENCH_DIR")) return dir;
  if (fs::is_directory("/dev/shm")) return "/dev/shm";
  return fs::temp_directory_path();
}

// 725 events in random order; the first `past` of them lie in December 1989, their notices given
// (no missed lines), every other one repeating weekly.
std::vector<std::uint8_t> TableImage(int past) {
  std::mt19937 rng(65);
  vrn::EventTable table;
  for (int i = 1; i <= vrn::EventTable::kMaxEvents; ++i) {
    vrn::EventRecord& e = table.Slot(i);
    const bool is_past = i <= past;
    e.Date = is_past ? vrn::JoinDate(1989, 12, static_cast<std::uint16_t>(1 + rng() % 28))
                     : vrn::JoinDate(static_cast<std::uint16_t>(1990 + rng() % 5),
                                     static_cast<std::uint16_t>(1 + rng() % 12),
                                     static_cast<std::uint16_t>(9 + rng() % 20));
    e.Time = rng() % 3 == 0 ? vrn::kNoTime : static_cast<std::int16_t>(rng() % 24 * 100);
    e.Description.Assign("Event " + std::to_string(rng() % 1000));
    e.CategoryCode.Assign("MSC");
    e.Repetition =
        is_past && i % 2 == 0 ? vrn::RepetitionCode::kWeekly : vrn::RepetitionCode::kNone;
    e.NotifyDays = is_past ? vrn::kNoticeGivenMark : 3;
  }
  std::shuffle(table.Slots.begin(), table.Slots.end(), rng);
  table.Count = vrn::EventTable::kMaxEvents;
  return table.Encode();
}

class HeadlessVrn {
 public:
  HeadlessVrn() {
    std::string pattern = (BenchDirectory() / "vrn-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    vrn::platform::DosConfig config;
    config.drives['C' - 'A'] = root_;
    config.start_directory = root_;
    machine_ = std::make_unique<vrn::platform::Machine>(
        std::make_unique<vrn::platform::HeadlessBackend>(
            vrn::platform::LocalDateTime{1990, 1, 8, 7, 0, 0, 0}),
        config, std::make_unique<vrn::platform::CapturePrinter>());
    state_ = std::make_unique<vrn::ProgramState>(*machine_);
    state_->Colours.UseColourDefaults();
    vrn::InitWindowStack(state_->ui);
    state_->Today = {1, 8, 1990, 1, kToday};
    vrn::FillYearTypeTable(state_->YearTypes);
  }
  ~HeadlessVrn() {
    state_.reset();
    machine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void WriteEventFile(const std::vector<std::uint8_t>& image) {
    std::ofstream out(root_ / "VRN.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
  }

  // Load with roll-forward, then the sort start-up does.
  void StartUp() {
    machine_->runtime().Run(machine_->con(), [&] {
      if (!vrn::LoadEventTable(*state_)) std::abort();
      vrn::SortEvents(*state_->Events, 1, state_->Events->Count);
    });
  }

  const vrn::EventTable& table() const { return *state_->Events; }

 private:
  fs::path root_;
  std::unique_ptr<vrn::platform::Machine> machine_;
  std::unique_ptr<vrn::ProgramState> state_;
};

void RunStartUp(benchmark::State& state, int past) {
  const std::vector<std::uint8_t> image = TableImage(past);
  HeadlessVrn vrn;
  for (auto _ : state) {
    state.PauseTiming();
    vrn.WriteEventFile(image);
    state.ResumeTiming();
    vrn.StartUp();
    benchmark::DoNotOptimize(vrn.table().Count);
  }
  state.counters["events_left"] = vrn.table().Count;
}

// The case: 65 of 725 events have passed.
void BM_StartUpWith65PastEvents(benchmark::State& state) {
  RunStartUp(state, 65);
}
BENCHMARK(BM_StartUpWith65PastEvents)->Unit(benchmark::kMicrosecond);

// An ordinary morning: nothing has passed, so the archive is not touched.
void BM_StartUpWithoutPastEvents(benchmark::State& state) {
  RunStartUp(state, 0);
}
BENCHMARK(BM_StartUpWithoutPastEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
