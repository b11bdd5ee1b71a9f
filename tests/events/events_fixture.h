// The calendar fixture with the two standard categories, and helpers for the operations started
// from a list display, which are called directly with their keys typed ahead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/side_records.h"
#include "platform/headless.h"
#include "tests/events/calendar_fixture.h"

namespace vrn::events_test {

using calendar_test::On;

using testkit::EventOn;

// n events on one date, "Entry 10", "Entry 11", ... (so that they sort as they are numbered).
inline std::vector<EventRecord> Entries(PackedDate date, int n, std::string_view category = "MSC") {
  std::vector<EventRecord> events;
  for (int i = 0; i < n; ++i) {
    events.push_back(EventOn(date, "Entry " + std::to_string(10 + i)).Category(category));
  }
  return events;
}

// n events on consecutive days from 1 February 1990, "Event 1" .. "Event n".
inline std::vector<EventRecord> Daily(int n) {
  std::vector<EventRecord> events;
  PackedDate date = 19900201;
  for (int i = 1; i <= n; ++i) {
    events.push_back(EventOn(date, "Event " + std::to_string(i)));
    date = StepDaily(date);
  }
  return events;
}

// As a list display finds it once the calendar was drawn, with the two standard categories.
struct Ops : calendar_test::Vrn {
  explicit Ops(testkit::PcOptions options = On(1990, 1, 8))
      : Vrn(options,
            {.painted = testkit::Painted::kBackground, .categories = true, .table_loaded = true}) {}

  // Runs an operation with the keys typed ahead; when the keys run out first the screen and the
  // state stay as they were while the program waited.
  void Keys(std::string_view keys, const std::function<void()>& body) {
    pc.Type(keys);
    try {
      body();
    } catch (const platform::ScriptExhausted&) {
    }
  }

  bool ScreenHas(std::string_view text) const {
    return pc.Screen().find(text) != std::string::npos;
  }

  std::string Description(int slot) const {
    std::string d = state.Events->Slot(slot).Description.Text();
    d.erase(d.find_last_not_of(' ') + 1);
    return d;
  }
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> out;
    for (int i = 1; i <= state.Events->Count; ++i) out.push_back(Description(i));
    return out;
  }
  // The slot of the first event with this description, or 0.
  int SlotOf(std::string_view description) const {
    for (int i = 1; i <= state.Events->Count; ++i) {
      if (Description(i) == description) return i;
    }
    return 0;
  }
  const EventRecord& EventNamed(std::string_view description) const {
    const int slot = SlotOf(description);
    EXPECT_GT(slot, 0) << description;
    return state.Events->Slot(slot > 0 ? slot : 1);
  }

  // The older reader, kept for tests not yet on testkit::ReadRecordFile.
  std::vector<EventRecord> ParkedEvents() const {
    return testkit::ReadRecordFile(pc, "VRN_TMP.DAT").events;
  }

  // The display by category of code: the day counts of the whole table, then only that
  // category's events in it.
  void ShowCategoryOnly(std::string_view code) {
    Sort();
    BuildDayCounts(*state.Events, state.DayCounts);
    EventTable& table = *state.Events;
    for (int i = 1; i <= table.Count; ++i) {
      if (table.Slot(i).CategoryCode.View() != code) DeleteEvent(table, i);
    }
    state.View = SectionView::kCategory;
    section->DisplayedCategory = {.ShowNext = std::string(code), .ShownLast = std::string(code)};
  }
};

}  // namespace vrn::events_test
