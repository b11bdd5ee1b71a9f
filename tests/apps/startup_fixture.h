// Whole runs of VRN on the test PC, and the byte images of its data files built by hand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apps/spine.h"
#include "core/event_table.h"
#include "core/side_records.h"
#include "events/repetition_menu.h"
#include "program/program_state.h"
#include "testkit/event_builder.h"
#include "testkit/harness.h"
#include "testkit/screens.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"
#include "ui/windows.h"

namespace vrn::startup_test {

// The test PC with every screen kept at each timer tick, so that a pop-up shown while the
// program waited for a key ("<Wait:ms>" before the key) can be looked at after the run.
struct Pc {
  explicit Pc(testkit::PcOptions options = {}) : pc(options) {
    pc.machine().SetTickHandler([this] { Keep(); });
  }

  void Keep() { testkit::KeepScreen(screens, pc.Screen()); }

  // True when a kept screen, or the screen as the run left it, shows the text.
  bool Seen(std::string_view text) const {
    return pc.Screen().find(text) != std::string::npos || testkit::AnyShows(screens, text);
  }

  // Runs VRN with the arguments after typing the keys; gives the exit code.
  int Vrn(std::vector<std::string> args, std::string_view keys = {}) {
    pc.Type(keys);
    return RunVrn(pc.machine(), std::move(args));
  }

  testkit::TestPc pc;
  std::vector<std::string> screens;
};

inline testkit::PcOptions On(int year, int month, int day, std::string start_dir = "C:\\VRN") {
  testkit::PcOptions options = testkit::On(year, month, day);
  options.start_dir = std::move(start_dir);
  return options;
}

using testkit::EventOn;

using testkit::Str;

// Where two byte images first differ, or -1 when they are the same (a readable failure for
// images of 45,691 bytes).
inline long FirstDifference(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// The Count of a VRN.DAT image.
inline int CountOf(std::string_view image) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(image[0]) |
                                   (static_cast<std::uint8_t>(image[1]) << 8));
}

using testkit::CountRecord;
using testkit::EventFile;

using testkit::RecordFileWithCount;

// The older builder of VRN_TMP.DAT (or VRN_OLD.DAT), kept for tests not yet on
// RecordFileWithCount.
inline std::string RecordFile(std::string_view count_text, const std::vector<EventRecord>& events) {
  return RecordFileWithCount(count_text, events);
}

// The colour file as created: the colour defaults, painted background and adapter flag 0.
inline const std::string kDefaultColours("\x07\x0F\x0D\x01\x04\x00\x05\x00", 8);

// VRN_CAT.DAT with the count and the codes, each with the text " = <code>".
inline std::string CategoryFile(std::int16_t count, const std::vector<std::string>& codes) {
  CategoryTable table;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    table.Slots[i].CategoryCode.Assign(codes[i]);
    table.Slots[i].CategoryText.Assign(" = " + codes[i]);
  }
  table.Count = count;
  return Str(table.Encode());
}

// The three data files in a directory (DOS path with a trailing backslash, or empty for the
// current directory).
inline void WriteDataFiles(testkit::TestPc& pc, std::string_view dir,
                           const std::vector<EventRecord>& events = {}) {
  pc.WriteFile(std::string(dir) + "VRN.DAT", EventFile(events));
  testkit::WriteSideFiles(pc, dir);
}

// (Kept for older tests: testkit::PrepareState.) A program state as start-up leaves it, for
// the operations that a section calls.
inline void PrepareState(testkit::TestPc& /*pc*/, ProgramState& state) {
  testkit::PrepareState(state);
}

inline std::vector<std::string> Descriptions(const EventTable& table) {
  std::vector<std::string> out;
  for (int i = 1; i <= table.Count; ++i) out.push_back(table.Slot(i).Description.Text());
  return out;
}

}  // namespace vrn::startup_test
