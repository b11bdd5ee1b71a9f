#include "program/archive.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/occurrence.h"
#include "core/side_records.h"
#include "platform/runtime.h"
#include "program/event_file.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

using RecordBytes = std::array<std::uint8_t, EventRecord::kSize>;

// The short weekday names of the missed lines, by Weekday (0 = Saturday).
constexpr std::string_view kShortDayNames[] = {" Sat. ", " Sun. ", " Mon. ", " Tue. ",
                                               " Wed. ", " Thu. ", " Fri. "};

std::string MissedLineText(const YearTypeTable& year_types, const EventRecord& record) {
  const DateParts d = SplitDate(record.Date);
  const int weekday = Weekday(year_types, d.Month, d.Day, d.Year);
  std::string line = " You missed,";
  line += kShortDayNames[weekday];
  line += NumericDateText(record.Date);
  line += ' ';
  line += record.Description.View();
  return line;
}

[[noreturn]] void ArchiveIncompatible(ProgramState& state) {
  MessageWindow(state.ui, std::string(kArchiveFileName) + " is incompatible.  Program halting!",
                false);
  platform::Halt(0);
}

// Writes VRN_OLD.DAT anew: the count record, then the records (63 bytes each), oldest first.
void WriteArchive(ProgramState& state, const std::vector<std::uint8_t>& records) {
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kArchiveFileName, 1);
  if (!file) return;
  const RecordBytes count = MakeCountRecord(static_cast<int>(records.size() / EventRecord::kSize));
  WriteRecord(*file, count);
  WriteRecord(*file, records);
  CloseFile(*file);
}

// Reads n records behind the count record in one piece (n * 63 bytes); false when the file
// ends first.
bool ReadRecords(platform::DosFile& file, std::size_t n, std::vector<std::uint8_t>& records) {
  records.resize(n * EventRecord::kSize);
  return records.empty() || ReadRecord(file, records);
}

std::span<const std::uint8_t> RecordAt(const std::vector<std::uint8_t>& records, std::size_t k) {
  return std::span(records).subspan(k * EventRecord::kSize, EventRecord::kSize);
}

}  // namespace

void RollForward(ProgramState& state, ArchiveBuffer& buffer, int& slot) {
  EventRecord& record = state.Events->Slot(slot);
  const DateParts d = SplitDate(record.Date);
  if (!DateReached(state.Date, d.Year, d.Month, d.Day + 1u)) return;  // today or later
  if (record.NotifyDays <= 29) {
    platform::Console& con = state.ui.con();
    con.ClrEol();
    con.WriteLn(MissedLineText(state.YearTypes, record));
    ArchiveAndAdvance(state, buffer, slot);
    state.Missed = true;
    PageLine(state.ui, buffer.MissedLines);
  } else {
    record.NotifyDays = static_cast<std::uint8_t>(record.NotifyDays - kNoticeGivenMark);
    ArchiveAndAdvance(state, buffer, slot);
  }
}

void ArchiveAndAdvance(ProgramState& state, ArchiveBuffer& buffer, int& slot) {
  state.ArchiveView = true;
  buffer.Records[buffer.Count++] = state.Events->Slot(slot);
  if (buffer.Count >= kArchiveBufferSize) AppendToArchive(state, buffer);
  if (state.Events->Slot(slot).Repetition == RepetitionCode::kNone) {
    DeleteEvent(*state.Events, slot);
  } else {
    AdvanceToToday(state, slot);
  }
}

void AdvanceToToday(ProgramState& state, int& slot) {
  EventRecord& record = state.Events->Slot(slot);
  const PackedDate today = state.Date.Packed;
  // To the first occurrence on or after today, or the first one after 2050 when today lies
  // beyond it. An unknown code leaves the date as it is.
  if (record.Date < today && record.Date <= kLastDate) {
    record.Date = FirstOccurrenceAfter(state.YearTypes, record.Repetition, record.Date,
                                       std::min(today - 1, kLastDate))
                      .Date;
  }
  // The calendar ends with 2050: a file holding a later date could not be loaded again.
  if (record.Date > kLastDate) DeleteEvent(*state.Events, slot);
}

void AppendToArchive(ProgramState& state, ArchiveBuffer& buffer) {
  std::vector<std::uint8_t> records;
  if (std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kArchiveFileName, 0)) {
    RecordBytes record;
    std::optional<std::int32_t> n;
    if (ReadRecord(*file, record)) n = ParseCountRecord(record);
    // A count record that cannot be read or is no count starts a new archive. A count larger
    // than the records the file holds keeps those it holds.
    if (n && *n > 0) {
      const std::int64_t held = file->Size() / static_cast<std::int64_t>(EventRecord::kSize) - 1;
      const std::int64_t kept = std::clamp<std::int64_t>(held, 0, *n);
      if (!ReadRecords(*file, static_cast<std::size_t>(kept), records)) records.clear();
    }
    CloseFile(*file);
  }
  const std::size_t old_size = records.size();
  records.resize(old_size + buffer.Count * EventRecord::kSize);
  for (int i = 0; i < buffer.Count; ++i) {
    buffer.Records[i].EncodeTo(
        std::span(records).subspan(old_size + i * EventRecord::kSize, EventRecord::kSize));
  }
  const std::size_t limit = static_cast<std::size_t>(kMaxArchivedEvents) * EventRecord::kSize;
  if (records.size() > limit) {
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(limit));
  }
  WriteArchive(state, records);
  state.ArchiveView = false;
  buffer.Count = 0;
}

bool LoadArchiveView(ProgramState& state) {
  if (!SaveEventTable(state)) return false;
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kArchiveFileName, 0);
  if (!file) return false;
  RecordBytes record;
  if (!ReadRecord(*file, record)) ArchiveIncompatible(state);
  const std::optional<std::int32_t> n = ParseCountRecord(record);
  if (!n || *n < 0 || *n > kMaxArchivedEvents) ArchiveIncompatible(state);
  std::vector<std::uint8_t> archived;
  if (!ReadRecords(*file, static_cast<std::size_t>(*n), archived)) ArchiveIncompatible(state);
  // All are checked before the table is touched; slot 1 gets the newest.
  std::vector<EventRecord> events(static_cast<std::size_t>(*n));
  for (std::size_t k = 0; k < events.size(); ++k) {
    EventRecord& event = events[events.size() - 1 - k];
    event.DecodeFrom(RecordAt(archived, k));
    if (EventIsInvalid(event)) ArchiveIncompatible(state);
  }
  CloseFile(*file);
  EventTable& table = *state.Events;
  table.Count = 0;
  for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  return true;
}

void StoreArchiveView(ProgramState& state) {
  const EventTable& table = *state.Events;
  const int n = table.UsedSlots();
  std::vector<std::uint8_t> records(static_cast<std::size_t>(n) * EventRecord::kSize);
  for (int k = 0; k < n; ++k) {
    table.Slot(n - k).EncodeTo(
        std::span(records).subspan(k * EventRecord::kSize, EventRecord::kSize));
  }
  WriteArchive(state, records);
}

}  // namespace vrn
