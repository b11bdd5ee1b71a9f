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
#include "core/store.h"
#include "events/repetition_menu.h"
#include "events/section_state.h"
#include "program/program_state.h"
#include "testkit/event_builder.h"
#include "testkit/harness.h"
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
  testkit::PcOptions options = testkit::On(year, month, day);
  options.monochrome = monochrome;
  return options;
}

// One second before midnight of 8 January 1990.
inline testkit::PcOptions BeforeMidnight() {
  testkit::PcOptions options = testkit::On(1990, 1, 8, 23, 59);
  options.now.second = 59;
  return options;
}

using testkit::EventOn;

// n events on consecutive days from 1 February 1990, described "Event 1" .. "Event n".
inline std::vector<EventRecord> Numbered(int n, std::string_view category = "MSC") {
  std::vector<EventRecord> events;
  for (int i = 1; i <= n; ++i) {
    PackedDate date = 19900201;
    for (int k = 1; k < i; ++k) date = StepDaily(date);
    events.push_back(EventOn(date, "Event " + std::to_string(i)).Category(category));
  }
  return events;
}

// The older builder of a file of 63-byte records, kept for tests not yet on EncodeRecordFile.
inline std::string RecordFile(const std::vector<EventRecord>& events) {
  return testkit::Str(EncodeRecordFile(events));
}

// As a list display finds it once the calendar was drawn, with the two standard categories and
// the table counting as read.
class ListsTest : public ::testing::Test, public testkit::VrnPc {
 protected:
  explicit ListsTest(testkit::PcOptions options = On(1990, 1, 8))
      : VrnPc(
            options,
            {.painted = testkit::Painted::kBackground, .categories = true, .table_loaded = true}) {
    section.Selected = SplitDate(state.Today.Packed);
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

  // The older reader, kept for tests not yet on testkit::ReadRecordFile.
  std::vector<EventRecord> ReadRecordFile(std::string_view name) const {
    return testkit::ReadRecordFile(pc, name).events;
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

  EventSectionState section;
  std::vector<Shot> shots;
};

// A list view one second before midnight, with one event of the category "HOL": the date line
// and the view's title share row 1.
class MidnightViewTest : public ListsTest {
 protected:
  MidnightViewTest() : ListsTest(BeforeMidnight()) {
    AddCategory("HOL", "Holidays");
    SetEvents({EventOn(19900210, "Party").Category("HOL")});
  }
};

}  // namespace vrn::liststest
