// Start-up work on a full event table: sorting 725 events in random order, and decoding and
// validating the 45,691-byte image of VRN.DAT.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/event_table.h"

namespace {

// The fixed seed gives both benchmarks the same table on every run, so timings can be compared.
// Slots are numbered from 1, up to and including kMaxEvents.
std::unique_ptr<vrn::EventTable> RandomFullTable() {
  std::mt19937 rng(725);
  auto table = std::make_unique<vrn::EventTable>();
  for (int i = 1; i <= vrn::EventTable::kMaxEvents; ++i) {
    vrn::EventRecord& e = table->Slot(i);
    e.Date = vrn::JoinDate(static_cast<std::uint16_t>(1990 + rng() % 5),
                           static_cast<std::uint16_t>(1 + rng() % 12),
                           static_cast<std::uint16_t>(1 + rng() % 28));
    // About one event in three has no time; the rest fall on full hours, a remainder of 13 giving
    // 1300.
    e.Time = rng() % 3 == 0 ? vrn::kNoTime : static_cast<std::int16_t>(rng() % 24 * 100);
    std::string text = "Event " + std::to_string(rng() % 1000);
    text.resize(50, ' ');
    e.Description.Assign(text);
    e.CategoryCode.Assign("MSC");
    e.Repetition = vrn::RepetitionCode::kNone;
  }
  table->Count = vrn::EventTable::kMaxEvents;
  return table;
}

// Each iteration copies the unsorted table (47 KB) and sorts the copy.
void BM_SortFullTable(benchmark::State& state) {
  // Built once, outside the timed loop. The sort works in place, so without a fresh copy later
  // iterations would get a table already in order.
  const auto unsorted = RandomFullTable();
  auto table = std::make_unique<vrn::EventTable>();
  for (auto _ : state) {
    *table = *unsorted;
    vrn::SortEvents(*table, 1, table->Count);
    benchmark::DoNotOptimize(table->Slots.data());
  }
}
BENCHMARK(BM_SortFullTable);

void BM_DecodeAndValidateImage(benchmark::State& state) {
  const std::vector<std::uint8_t> image = RandomFullTable()->Encode();
  auto table = std::make_unique<vrn::EventTable>();
  for (auto _ : state) {
    table->DecodeFrom(image);
    bool invalid = false;
    // The |= does not short-circuit, so each record is checked even after an invalid one;
    // DoNotOptimize then keeps the compiler from dropping the checks.
    for (int i = 1; i <= table->Count; ++i) invalid |= vrn::EventIsInvalid(table->Slot(i));
    benchmark::DoNotOptimize(invalid);
  }
}
BENCHMARK(BM_DecodeAndValidateImage);

}  // namespace
