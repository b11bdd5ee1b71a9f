// A small VRN on the test PC for the event file, archive and reminder tests: the program state
// set up as start-up leaves it (colours, window stack, today's date, year types), and helpers
// that build event records and the byte images of VRN.DAT and VRN_OLD.DAT by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "events/repetition_menu.h"
#include "program/program_state.h"
#include "testkit/event_builder.h"
#include "testkit/harness.h"
#include "testkit/screens.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"
#include "ui/windows.h"

namespace vrn::eventfile_test {

struct Vrn : testkit::VrnPc {
  explicit Vrn(testkit::PcOptions options = {}) : VrnPc(options) {
    // Pop-ups close before the program ends: the screen is kept at every timer tick, so a
    // message that was shown while the program waited (a "<Wait:ms>" before the key) is seen.
    pc.machine().SetTickHandler([this] {
      testkit::KeepScreen(screens, pc.Screen());
      if (OnTick) OnTick();
    });
  }

  // True when a screen kept at a tick showed the text.
  bool Seen(std::string_view text) const { return testkit::AnyShows(screens, text); }

  std::vector<std::string> screens;
  std::function<void()> OnTick;  // runs at every tick after the screen was kept
};

inline testkit::PcOptions On(int year, int month, int day) {
  return testkit::On(year, month, day, 7, 0);
}

using testkit::EventOn;

inline std::string Bytes(const std::vector<std::uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

using testkit::CountRecord;
using testkit::EventFile;

using testkit::ReadRecordFile;
using testkit::RecordFileWithCount;

// The older builder and reader of VRN_OLD.DAT, kept for tests not yet on RecordFileWithCount and
// ReadRecordFile.
inline std::string ArchiveFile(std::string_view count_text,
                               const std::vector<EventRecord>& events) {
  return RecordFileWithCount(count_text, events);
}
using Archive = testkit::RecordFileContents;
inline Archive ReadArchive(const testkit::TestPc& pc) {
  return ReadRecordFile(pc, "VRN_OLD.DAT");
}

inline std::vector<std::string> Descriptions(const std::vector<EventRecord>& events) {
  std::vector<std::string> out;
  for (const EventRecord& e : events) out.push_back(e.Description.Text());
  return out;
}

inline std::vector<std::string> Descriptions(const EventTable& table) {
  std::vector<std::string> out;
  for (int i = 1; i <= table.Count; ++i) out.push_back(table.Slot(i).Description.Text());
  return out;
}

}  // namespace vrn::eventfile_test
