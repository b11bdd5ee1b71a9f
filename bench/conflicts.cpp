// The scheduling-conflict scans at their worst: a full table (725) of daily and Monday-to-Friday
// events dated in January 1989 with today in December 2050, so that the same-day scan steps
// every one of them over 62 years; and the future scan of a daily event dated January 1989 over
// a full table of events in the last days of 2050, so that each of them is reached from 1989.
// Both are compared with the same scans stepping one occurrence at a time (the reference, timed
// once in the same run): the counters give its time and the ratio to it.
#include "core/conflicts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"

namespace {

constexpr vrn::PackedDate kToday = 20501215;

vrn::EventRecord Event(vrn::PackedDate date, int n, vrn::RepetitionCode code) {
  vrn::EventRecord e;
  std::string text = "Event " + std::to_string(n);
  text.resize(50, ' ');
  e.Description.Assign(text);
  e.CategoryCode.Assign("MSC");
  e.Repetition = code;
  e.Date = date;
  e.Time = vrn::kNoTime;
  return e;
}

vrn::RepetitionCode Kind(int i) {
  return i % 2 == 0 ? vrn::RepetitionCode::kDaily : vrn::RepetitionCode::kFiveDay;
}

// 724 events on the days of January 1989, and the new daily event of today in the last slot.
std::unique_ptr<vrn::EventTable> SameDayTable() {
  auto table = std::make_unique<vrn::EventTable>();
  for (int i = 1; i < vrn::EventTable::kMaxEvents; ++i) {
    table->Slot(i) = Event(
        vrn::JoinDate(1989, 1, static_cast<std::uint16_t>(1 + (i - 1) * 31 / 724)), i, Kind(i));
  }
  table->Count = vrn::EventTable::kMaxEvents - 1;
  vrn::SortEvents(*table, 1, table->Count);
  table->Slot(++table->Count) = Event(kToday, 0, vrn::RepetitionCode::kDaily);
  return table;
}

// 724 events from 16 to 31 December 2050, and the new daily event of 1 January 1989.
std::unique_ptr<vrn::EventTable> FutureTable() {
  auto table = std::make_unique<vrn::EventTable>();
  for (int i = 1; i < vrn::EventTable::kMaxEvents; ++i) {
    table->Slot(i) = Event(
        vrn::JoinDate(2050, 12, static_cast<std::uint16_t>(16 + (i - 1) * 16 / 724)), i, Kind(i));
  }
  table->Count = vrn::EventTable::kMaxEvents - 1;
  vrn::SortEvents(*table, 1, table->Count);
  table->Slot(++table->Count) = Event(19890101, 0, vrn::RepetitionCode::kDaily);
  return table;
}

// The reference: the scans with every repetition stepped one occurrence at a time.
void StepOneAtATime(const vrn::YearTypeTable& year_types, vrn::EventRecord& work,
                    vrn::PackedDate lower, vrn::PackedDate upper) {
  do {
    work.Date = work.Repetition == vrn::RepetitionCode::kDaily
                    ? vrn::StepDaily(work.Date)
                    : vrn::StepFiveDay(year_types, work.Date);
  } while (work.Date <= lower && work.Date <= upper);
}

std::vector<int> SteppedSameDay(const vrn::EventTable& table,
                                const vrn::YearTypeTable& year_types) {
  const vrn::ConflictDates dates = vrn::ConflictDatesFor(table.Slot(table.Count).Date, kToday);
  std::vector<int> found;
  for (int i = 1; i < table.Count && table.Slot(i).Date <= dates.Event + 1; ++i) {
    vrn::EventRecord work = table.Slot(i);
    if (work.Date != dates.Event) StepOneAtATime(year_types, work, dates.DayBefore, dates.Horizon);
    if (work.Date == dates.Event && found.size() < 64) found.push_back(i);
  }
  return found;
}

std::vector<int> SteppedFuture(const vrn::EventTable& table, const vrn::YearTypeTable& year_types) {
  const vrn::EventRecord& event = table.Slot(table.Count);
  const vrn::ConflictDates dates = vrn::ConflictDatesFor(event.Date, kToday);
  std::vector<int> found;
  for (int i = 1; i < table.Count && table.Slot(i).Date <= dates.Limit; ++i) {
    const vrn::PackedDate day = table.Slot(i).Date;
    if (day <= dates.Event) continue;
    vrn::EventRecord work = event;
    StepOneAtATime(year_types, work, day - 1, dates.Limit);
    if (work.Date == day && found.size() < 64) found.push_back(i);
  }
  return found;
}

std::vector<int> Slots(const vrn::ConflictScan& scan) {
  return std::vector<int>(scan.Conflicts.View().begin(), scan.Conflicts.View().end());
}

void BM_WorstSameDayAndFutureScans(benchmark::State& bench) {
  vrn::YearTypeTable year_types;
  vrn::FillYearTypeTable(year_types);
  const auto same_day = SameDayTable();
  const auto future = FutureTable();

  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<int> stepped_same_day = SteppedSameDay(*same_day, year_types);
  const std::vector<int> stepped_future = SteppedFuture(*future, year_types);
  const double reference_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

  const auto t1 = std::chrono::steady_clock::now();
  for (auto _ : bench) {
    const vrn::ConflictScan a =
        vrn::SameDayConflicts(*same_day, year_types, kToday, same_day->Count);
    const vrn::ConflictScan b = vrn::FutureConflicts(*future, year_types, kToday, future->Count);
    benchmark::DoNotOptimize(a.Conflicts.Count + b.Conflicts.Count);
  }
  const double scans_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(bench.iterations(), 1));
  const vrn::ConflictScan a = vrn::SameDayConflicts(*same_day, year_types, kToday, same_day->Count);
  const vrn::ConflictScan b = vrn::FutureConflicts(*future, year_types, kToday, future->Count);
  if (Slots(a) != stepped_same_day || Slots(b) != stepped_future) {
    std::cerr << "the scans found other conflicts than single steps find\n";
    std::abort();
  }
  bench.counters["reference_ms"] = reference_ms;
  bench.counters["ratio"] = reference_ms / scans_ms;
  bench.counters["conflicts"] = a.Conflicts.Count + b.Conflicts.Count;
}
BENCHMARK(BM_WorstSameDayAndFutureScans)->Unit(benchmark::kMillisecond);

}  // namespace
