// The Event section's state on a headless PC for the menu, list and view tests: the program state
// as start-up leaves it (colours, categories, today's date, the year types), a section state as
// the section starts, helpers that fill the event table and the data files, and copies of the
// screen taken while the program waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/side_records.h"
#include "events/repetition_menu.h"
#include "events/section_state.h"
#include "program/program_state.h"
#include "testkit/screens.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"
#include "ui/windows.h"

namespace vrn::liststest {

// A copy of the screen (and of what the files held) taken while the program waited for a key.
struct Shot : testkit::ScreenShot {
  bool park_file = false;  // VRN_TMP.DAT existed
  int depth = 0;           // pop-ups open on the window stack
  char view = 'C';         // the display flag set: 'T', 'D', 'V', or 'C' for none
};

inline testkit::PcOptions On(int year, int month, int day, bool monochrome = false) {
  testkit::PcOptions options;
  options.now = {year, month, day, 9, 30, 0, 0};
  options.monochrome = monochrome;
  return options;
}

// One second before midnight of 8 January 1990.
inline testkit::PcOptions BeforeMidnight() {
  testkit::PcOptions options;
  options.now = {1990, 1, 8, 23, 59, 59, 0};
  return options;
}

inline EventRecord Event(PackedDate date, std::string_view description,
                         std::string_view category = "MSC", char repetition = ' ') {
  EventRecord e;
  std::string text(description);
  text.resize(50, ' ');
  e.Description.Assign(text);
  e.CategoryCode.Assign(category);
  e.Repetition = static_cast<RepetitionCode>(repetition);
  e.Date = date;
  e.NotifyDays = 0;
  e.Time = kNoTime;
  return e;
}

// n events on consecutive days from 1 February 1990, described "Event 1" .. "Event n".
inline std::vector<EventRecord> Numbered(int n, std::string_view category = "MSC") {
  std::vector<EventRecord> events;
  for (int i = 1; i <= n; ++i) {
    PackedDate date = 19900201;
    for (int k = 1; k < i; ++k) date = StepDaily(date);
    events.push_back(Event(date, "Event " + std::to_string(i), category));
  }
  return events;
}

// A file of 63-byte records: the count record, then the events (VRN_OLD.DAT, VRN_TMP.DAT).
inline std::string RecordFile(const std::vector<EventRecord>& events) {
  const auto count = MakeCountRecord(static_cast<std::int32_t>(events.size()));
  std::string out(count.begin(), count.end());
  for (const EventRecord& e : events) {
    const auto bytes = e.Encode();
    out.append(bytes.begin(), bytes.end());
  }
  return out;
}

class ListsTest : public ::testing::Test {
 protected:
  explicit ListsTest(testkit::PcOptions options = On(1990, 1, 8))
      : pc(options), state(pc.machine()) {
    if (options.monochrome) {
      state.Colours.UseMonochromeDefaults();
    } else {
      state.Colours.UseColourDefaults();
    }
    state.Colours.IsColour = options.monochrome ? 0 : 1;
    state.Colours.PaintedBackground = state.Colours.Background;
    InitWindowStack(state.ui);
    InstallRepetitionMenu(state.ui);
    pc.con().SetTextAttr(0x1F);
    pc.con().TextColor(15);
    testkit::SetToday(state);
    FillYearTypeTable(state.YearTypes);
    state.Categories = DefaultCategoryTable();
    state.EventTableLoaded = true;
    // No copies once the script has run out: the pause of the last exit question adds none.
    pc.machine().SetTickHandler([this] {
      if (pc.io().ScriptEmpty()) return;
      Shot s{pc.Shot()};
      s.park_file = pc.Exists("VRN_TMP.DAT");
      s.depth = state.Windows.Depth;
      s.view = state.View == SectionView::kText       ? 'T'
               : state.View == SectionView::kCategory ? 'D'
               : state.View == SectionView::kArchive  ? 'V'
                                                      : 'C';
      shots.push_back(s);
    });
  }

  // The key script item that takes a copy of the screen while the program waits for a key.
  // Every tick keeps one while keys remain, so pauses (the 400 ms after a Yes/No answer) that
  // come before the last key add copies of their own: tests with such pauses look at the first
  // or the last copy only.
  static constexpr const char* Look = "<Tick:1>";

  void SetEvents(const std::vector<EventRecord>& events) {
    EventTable& table = *state.Events;
    table.Count = 0;
    for (const EventRecord& e : events) table.Slot(++table.Count) = e;
    SortEvents(table, 1, table.Count);
  }
  void AddCategory(std::string_view code, std::string_view description) {
    CategoryTable& c = state.Categories;
    ++c.Count;
    c.Slot(c.Count).CategoryCode.Assign(code);
    std::string text = " = " + std::string(description);
    text.resize(27, ' ');
    c.Slot(c.Count).CategoryText.Assign(text);
  }

  std::vector<std::string> Descriptions() const {
    std::vector<std::string> out;
    for (int i = 1; i <= state.Events->Count; ++i) {
      std::string d = state.Events->Slot(i).Description.Text();
      d.erase(d.find_last_not_of(' ') + 1);
      out.push_back(d);
    }
    return out;
  }

  std::vector<EventRecord> ReadRecordFile(std::string_view name) const {
    const std::string bytes = pc.ReadFile(name);
    std::vector<EventRecord> out;
    for (std::size_t at = EventRecord::kSize; at + EventRecord::kSize <= bytes.size();
         at += EventRecord::kSize) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
      out.push_back(EventRecord::Decode(std::span(p, EventRecord::kSize)));
    }
    return out;
  }
  static std::vector<std::string> Descriptions(const std::vector<EventRecord>& events) {
    std::vector<std::string> out;
    for (const EventRecord& e : events) {
      std::string d = e.Description.Text();
      d.erase(d.find_last_not_of(' ') + 1);
      out.push_back(d);
    }
    return out;
  }

  int Beeps() const { return pc.ErrorBeeps(); }
  const Shot& LastShot() const {
    EXPECT_FALSE(shots.empty());
    return shots.back();
  }

  testkit::TestPc pc;
  ProgramState state;
  EventSectionState section;
  std::vector<Shot> shots;
};

}  // namespace vrn::liststest
