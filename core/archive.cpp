/*
 * Moves events whose date has passed into VRN_OLD.DAT and shows that archive through the event
 * table. RollForward takes one slot; a past event is copied into the ArchiveBuffer, then deleted
 * or stepped to a later date, and a full buffer is merged into the file. The file is a count
 * record followed by event records of the same size, oldest first, while the view in the table
 * runs newest first.
 */
#include "core/archive.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/program_state.h"
#include "platform/runtime.h"
#include "reminder/reminder.h"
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
  // Weekday yields 0..6, so the index fits the seven names; 19900305 gives 2 and " You missed,
  // Mon. 3-5-1990 ".
  line += kShortDayNames[weekday];
  line += NumericDateText(record.Date);
  line += ' ';
  line += record.Description.View();
  return line;
}

// The next occurrence by the repetition code, or nothing for a code that does not repeat.
std::optional<PackedDate> NextOccurrence(const YearTypeTable& year_types, RepetitionCode code,
                                         PackedDate date) {
  switch (code) {
    case RepetitionCode::kAnnual:
      return date + 10000;
    case RepetitionCode::kMonthly:
      return StepMonthly(year_types, date);
    case RepetitionCode::kDaily:
      return StepDaily(date);
    case RepetitionCode::kFiveDay:
      return StepFiveDay(year_types, date);
    case RepetitionCode::kBiweekly:
      return StepWeekly(StepWeekly(date));
    case RepetitionCode::kWeekly:
      return StepWeekly(date);
    default:
      return std::nullopt;
  }
}

// Must not return: LoadArchiveView dereferences the count right after its check.
[[noreturn]] void ArchiveIncompatible(ProgramState& state) {
  MessageWindow(state.ui, std::string(kArchiveFileName) + " is incompatible.  Program halting!",
                false);
  platform::Halt(0);
}

// Writes VRN_OLD.DAT anew from records, oldest first.
void WriteArchive(ProgramState& state, const std::vector<RecordBytes>& records) {
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kArchiveFileName, 1);
  if (!file) return;
  std::vector<std::uint8_t> image;
  image.reserve((records.size() + 1) * EventRecord::kSize);
  const RecordBytes count = EncodeCountRecord(static_cast<int>(records.size()));
  image.insert(image.end(), count.begin(), count.end());
  for (const RecordBytes& r : records) image.insert(image.end(), r.begin(), r.end());
  WriteRecord(*file, image);
  CloseFile(*file);
}

}  // namespace

std::array<std::uint8_t, EventRecord::kSize> EncodeCountRecord(int count) {
  RecordBytes record = {};
  const std::string digits = DecimalText(count);
  // Byte 0 holds the length, the digits follow and the rest stays 0: 250 is stored as 3, '2', '5',
  // '0'.
  record[0] = static_cast<std::uint8_t>(digits.size());
  std::copy(digits.begin(), digits.end(), record.begin() + 1);
  return record;
}

std::optional<std::int32_t> DecodeCountRecord(std::span<const std::uint8_t> record) {
  if (record.empty()) return std::nullopt;
  // The length byte comes from the file; uncut, a large one would read past the record.
  const std::size_t length = std::min<std::size_t>(record[0], record.size() - 1);
  const std::string text(record.begin() + 1, record.begin() + 1 + length);
  return ReadInteger(text);
}

void RollForward(ProgramState& state, ArchiveBuffer& buffer, int& slot) {
  EventRecord& record = state.Events->Slot(slot);
  const DateParts d = SplitDate(record.Date);
  if (!DateReached(state.Date, d.Year, d.Month, d.Day + 1u)) return;  // today or later
  if (record.NotifyDays <= 29) {
    platform::Console& con = state.ui.con();
    con.ClrEol();
    // The text is built first, because ArchiveAndAdvance changes the date in the slot that record
    // refers to, or deletes the event.
    con.WriteLn(MissedLineText(state.YearTypes, record));
    ArchiveAndAdvance(state, buffer, slot);
    state.Missed = true;
    PageLine(state.ui, buffer.MissedLines);
  } else {
    // A number above 29 carries the mark. It comes off before archiving, so the archived copy and
    // a repeating event both hold the plain number.
    record.NotifyDays = static_cast<std::uint8_t>(record.NotifyDays - kNoticeGivenMark);
    ArchiveAndAdvance(state, buffer, slot);
  }
}

void ArchiveAndAdvance(ProgramState& state, ArchiveBuffer& buffer, int& slot) {
  // Set before the append below, which clears it; set afterwards, it would stay true over an empty
  // buffer.
  state.ArchiveView = true;
  // Copied before the step, so the archive keeps the missed date. Writing as soon as the buffer is
  // full leaves a free place for the next call.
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
  // A weekly event of 19900301 with today 19900320 moves to 8, 15 and 22 March and stops; a date
  // equal to today stays. The dates passed on the way are not archived.
  while (record.Date < today && record.Date <= kLastDate) {
    const std::optional<PackedDate> next =
        NextOccurrence(state.YearTypes, record.Repetition, record.Date);
    // An unknown code leaves the date as it is; a step that would not move the date forward
    // (only possible for digits no real date has) ends the stepping as well.
    if (!next || *next <= record.Date) return;
    record.Date = *next;
  }
  // The calendar ends with 2050: a file holding a later date could not be loaded again.
  if (record.Date > kLastDate) DeleteEvent(*state.Events, slot);
}

void AppendToArchive(ProgramState& state, ArchiveBuffer& buffer) {
  std::vector<RecordBytes> records;
  if (std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kArchiveFileName, 0)) {
    RecordBytes record;
    std::optional<std::int32_t> n;
    if (ReadRecord(*file, record)) n = DecodeCountRecord(record);
    // A count record that cannot be read or is no count starts a new archive. A count larger
    // than the records the file holds keeps those it holds.
    if (n && *n > 0) {
      // Limits the memory reserved when a damaged file gives a huge count.
      records.reserve(static_cast<std::size_t>(std::min(*n, kMaxArchivedEvents + 64)));
      for (std::int32_t k = 1; k <= *n && ReadRecord(*file, record); ++k) {
        records.push_back(record);
      }
    }
    CloseFile(*file);
  }
  for (int i = 0; i < buffer.Count; ++i) records.push_back(buffer.Records[i].Encode());
  // The oldest records stand in front, so two over the limit drops the first two.
  if (records.size() > static_cast<std::size_t>(kMaxArchivedEvents)) {
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(kMaxArchivedEvents));
  }
  WriteArchive(state, records);
  state.ArchiveView = false;
  buffer.Count = 0;
}

bool LoadArchiveView(ProgramState& state) {
  // The archive takes the place of the events in the table, so they are saved first; if that
  // fails, the view is not loaded.
  if (!SaveEventTable(state)) return false;
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kArchiveFileName, 0);
  if (!file) return false;
  RecordBytes record;
  if (!ReadRecord(*file, record)) ArchiveIncompatible(state);
  const std::optional<std::int32_t> n = DecodeCountRecord(record);
  // Stricter than AppendToArchive, which starts anew or trims: a bad count halts the program here.
  // 0 is accepted and gives an empty view.
  if (!n || *n < 0 || *n > kMaxArchivedEvents) ArchiveIncompatible(state);
  // Every record is decoded and checked here before the table is touched.
  std::vector<EventRecord> archived(static_cast<std::size_t>(*n));
  for (EventRecord& event : archived) {
    if (!ReadRecord(*file, record)) ArchiveIncompatible(state);
    event.DecodeFrom(record);
    if (EventIsInvalid(event)) ArchiveIncompatible(state);
  }
  CloseFile(*file);

  EventTable& table = *state.Events;
  table.Count = 0;
  // Read backwards, so the newest archived event lands in slot 1; slots count from 1.
  for (auto it = archived.rbegin(); it != archived.rend(); ++it) table.Slot(++table.Count) = *it;
  return true;
}

void StoreArchiveView(ProgramState& state) {
  const EventTable& table = *state.Events;
  std::vector<RecordBytes> records;
  records.reserve(static_cast<std::size_t>(table.UsedSlots()));
  // Going down to slot 1 restores the file's oldest-first order, which AppendToArchive relies on
  // when it drops records from the front.
  for (int i = table.UsedSlots(); i >= 1; --i) records.push_back(table.Slot(i).Encode());
  WriteArchive(state, records);
}

}  // namespace vrn
