// VRN's own data on the test PC: today's date in the program state as start-up sets it, byte
// images of the data files built by hand, and the side files as the program creates them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/event_table.h"
#include "program/program_state.h"
#include "testkit/test_pc.h"

namespace vrn::testkit {

// Today from the machine's date: the month, day, year and day of week of state.Today, and its
// PackedDate.
void SetToday(ProgramState& state);

// VRN.DAT holding the events in slots 1..n (in the order given), with the repetition display
// flag.
std::string EventFile(const std::vector<EventRecord>& events, bool repeat_display = false);

// The descriptions of the events in a VRN.DAT image, in slot order, without trailing blanks.
std::vector<std::string> EventFileDescriptions(std::string_view image);
// The 63-byte records of the events in a VRN.DAT image (slots 1 to its count), as they stand.
std::vector<std::string> EventFileRecords(std::string_view image);

// A 63-byte count record: the length byte, the text, zeros.
std::string CountRecord(std::string_view text);

// Files of 63-byte event records (VRN_OLD.DAT, VRN_TMP.DAT): a count record, then the events.
// A well-formed one is core/store.h's EncodeRecordFile (TestPc::WriteFile takes its bytes); this
// one has any count text, which need not be the number of the events nor a number at all.
std::string RecordFileWithCount(std::string_view count_text,
                                const std::vector<EventRecord>& events);

// A file of 63-byte event records as a drive holds it: its count record, and the whole records
// after it.
struct RecordFileContents {
  std::string count_record;
  std::vector<EventRecord> events;
};
RecordFileContents ReadRecordFile(const TestPc& pc, std::string_view dos_path);

// Bytes (a byte image) as a string.
template <typename Bytes>
std::string Str(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// VRN_CAT.DAT with the two standard categories and VRN_COL.DAT with the colour defaults, as the
// program creates them; both written in a directory (a DOS path with a trailing backslash, or
// empty for the current directory).
std::string DefaultCategoryFile();
std::string DefaultColourFile();
void WriteSideFiles(TestPc& pc, std::string_view dir);

}  // namespace vrn::testkit
