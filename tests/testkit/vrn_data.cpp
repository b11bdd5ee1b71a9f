/*
 * Translates between the program's records and the byte strings that tests write to or read from
 * the simulated drives. Events go through the program's own encoders and decoders, while count
 * records and raw record slices are handled byte by byte, so that tests can also build or see
 * contents the encoders would not give.
 */
#include "testkit/vrn_data.h"

#include <cstdint>
#include <span>

#include "core/calendar.h"
#include "core/side_records.h"

namespace vrn::testkit {

void SetToday(ProgramState& state) {
  const platform::DosDate d = state.pc.dos().GetDate();
  state.Today.Month = static_cast<std::uint16_t>(d.month);
  state.Today.Day = static_cast<std::uint16_t>(d.day);
  state.Today.Year = static_cast<std::uint16_t>(d.year);
  state.Today.DayOfWeek = static_cast<std::uint16_t>(d.day_of_week);
  // Built from the fields just stored, so it has to come after them.
  state.Today.Packed = JoinDate(state.Today.Year, state.Today.Month, state.Today.Day);
}

std::string EventFile(const std::vector<EventRecord>& events, bool repeat_display) {
  EventTable table;
  for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  table.RepeatDisplay = repeat_display ? 1 : 0;
  const std::vector<std::uint8_t> image = table.Encode();
  return std::string(image.begin(), image.end());
}

std::string CountRecord(std::string_view text) {
  // The text may have at most kSize - 1 bytes, since a longer one would lengthen the record. "12"
  // gives the bytes 2, '1', '2' and then zeros.
  std::string r(EventRecord::kSize, '\0');
  r[0] = static_cast<char>(text.size());
  r.replace(1, text.size(), text);
  return r;
}

std::string RecordFileWithCount(std::string_view count_text,
                                const std::vector<EventRecord>& events) {
  std::string out = CountRecord(count_text);
  for (const EventRecord& e : events) out += Str(e.Encode());
  return out;
}

std::vector<std::string> EventFileDescriptions(std::string_view image) {
  EventTable table;
  table.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  std::vector<std::string> out;
  for (int i = 1; i <= table.Count; ++i) {
    std::string d = table.Slot(i).Description.Text();
    // For a description of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so
    // everything is erased.
    out.push_back(d.erase(d.find_last_not_of(' ') + 1));
  }
  return out;
}

std::vector<std::string> EventFileRecords(std::string_view image) {
  // The count is stored low byte first: bytes 2 and 1 mean 258. The image needs at least these two
  // bytes.
  const int count = static_cast<std::uint8_t>(image[0]) | static_cast<std::uint8_t>(image[1]) << 8;
  std::vector<std::string> records;
  for (int i = 0; i < count; ++i) {
    records.emplace_back(
        image.substr(EventTable::kHeaderSize + static_cast<std::size_t>(i) * EventRecord::kSize,
                     EventRecord::kSize));
  }
  return records;
}

RecordFileContents ReadRecordFile(const TestPc& pc, std::string_view dos_path) {
  const std::string bytes = pc.ReadFile(dos_path);
  RecordFileContents file;
  file.count_record = bytes.substr(0, EventRecord::kSize);
  // Starts behind the count record and drops an incomplete tail: 200 bytes hold events at 63 and
  // 126, and the last 11 bytes are ignored.
  for (std::size_t at = EventRecord::kSize; at + EventRecord::kSize <= bytes.size();
       at += EventRecord::kSize) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    file.events.push_back(EventRecord::Decode(std::span(p, EventRecord::kSize)));
  }
  return file;
}

std::string DefaultCategoryFile() {
  const auto bytes = DefaultCategoryTable().Encode();
  return std::string(bytes.begin(), bytes.end());
}

std::string DefaultColourFile() {
  const auto bytes = DefaultColourSet().Encode();
  return std::string(bytes.begin(), bytes.end());
}

void WriteSideFiles(TestPc& pc, std::string_view dir) {
  const std::string d(dir);
  pc.WriteFile(d + "VRN_CAT.DAT", DefaultCategoryFile());
  pc.WriteFile(d + "VRN_COL.DAT", DefaultColourFile());
}

}  // namespace vrn::testkit
