#include "program/park.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/side_records.h"
#include "platform/runtime.h"
#include "program/archive.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::size_t kRecordSize = EventRecord::kSize;

std::vector<std::uint8_t> ParkImage(const std::vector<EventRecord>& records) {
  std::vector<std::uint8_t> image((records.size() + 1) * kRecordSize);
  const auto count = MakeCountRecord(static_cast<std::int32_t>(records.size()));
  std::copy(count.begin(), count.end(), image.begin());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].EncodeTo(std::span(image).subspan((i + 1) * kRecordSize, kRecordSize));
  }
  return image;
}

// The parked events cannot be trusted: the program ends without saving, so VRN.DAT keeps the
// events as they were before the view.
[[noreturn]] void TerminatingError(ProgramState& state) {
  OpenWindow(state.ui, 17, 7, 63, 11, state.Colours.WindowBackground, true, true,
             " Terminating Error ");
  platform::Console& con = state.ui.con();
  con.WriteLn("                 Program halted!");
  con.Write("        Unable to restore programs data!");
  platform::Halt(0);
}

// VRN_TMP.DAT is missing: asks for the disk that holds it. Returns when the user wants another
// try; Esc ends the program.
void CriticalError(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenWindow(ui, 17, 7, 63, 12, state.Colours.WindowBackground, true, true, " Critical Error ");
  con.WriteLn("       Can't find file " + std::string(kParkFileName) + "!");
  con.WriteLn("    Insert disk which contains the file.");
  con.Write(" Press ");
  WriteKeyHint(ui, "any key to continue, or ", ui.KeyColour(), 15, 7);
  WriteKeyHint(ui, "ESC to exit.", ui.KeyColour(), 15, 3);
  const std::string answer = InputField(ui, con.WhereX(), con.WhereY(), 1, 26, CharRange(0, 255));
  CloseWindow(ui, true);
  if (answer == std::string(1, kEscChar)) platform::Halt(1);
}

// Reads the parked events of an open VRN_TMP.DAT; nothing when the file is damaged.
std::optional<std::vector<EventRecord>> ReadParked(platform::DosFile& file) {
  std::array<std::uint8_t, kRecordSize> record{};
  if (!ReadRecord(file, record)) return std::nullopt;
  const std::optional<std::int32_t> count = ParseCountRecord(record);
  if (!count || *count < 0) return std::nullopt;
  // The count cannot promise more records than the file holds.
  const std::int64_t present = file.Size() / static_cast<std::int64_t>(kRecordSize) - 1;
  if (*count > present) return std::nullopt;
  std::vector<EventRecord> parked;
  parked.reserve(static_cast<std::size_t>(*count));
  for (std::int32_t i = 0; i < *count; ++i) {
    if (!ReadRecord(file, record)) return std::nullopt;
    EventRecord event = EventRecord::Decode(record);
    // An invalid event would make VRN.DAT unloadable once saved.
    if (EventIsInvalid(event)) return std::nullopt;
    parked.push_back(event);
  }
  return parked;
}

// Parked events that did not fit into a full table go to the archive, so the past-events view
// shows them and they can be copied back once there is room.
void ArchiveLeftOver(ProgramState& state, const std::vector<EventRecord>& left_over) {
  const bool archive_view = state.ArchiveView;
  ArchiveBuffer buffer;
  for (const EventRecord& event : left_over) {
    buffer.Records[buffer.Count++] = event;
    if (buffer.Count == kArchiveBufferSize) AppendToArchive(state, buffer);
  }
  if (buffer.Count > 0) AppendToArchive(state, buffer);
  state.ArchiveView = archive_view;
  MessageWindow(
      state.ui,
      "The calendar is full: " + DecimalText(static_cast<std::int64_t>(left_over.size())) +
          " events went to the past events list.",
      true);
}

}  // namespace

bool ParkOtherCategories(ProgramState& state, std::string_view code) {
  EventTable& table = *state.Events;
  BuildDayCounts(table, state.DayCounts);
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 1);
  if (!file) return false;
  std::vector<EventRecord> parked;
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).CategoryCode.View() != code) {
      parked.push_back(table.Slot(i));
      DeleteEvent(table, i);
    }
  }
  WriteRecord(*file, ParkImage(parked));
  CloseFile(*file);
  return true;
}

bool ParkEvent(ProgramState& state, const EventRecord& record) {
  if (!FileExists(state.ui, kParkFileName)) {
    std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 1);
    if (!file) return false;
    WriteRecord(*file, ParkImage({record}));
    CloseFile(*file);
    return true;
  }
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 2);
  if (!file) return false;
  const std::int64_t present = file->Size() / static_cast<std::int64_t>(kRecordSize) - 1;
  std::array<std::uint8_t, kRecordSize> count_record{};
  std::optional<std::int32_t> count;
  if (ReadRecord(*file, count_record)) count = ParseCountRecord(count_record);
  // A damaged count must not make the new event overwrite one parked before it: the records
  // the file holds are counted instead.
  std::int64_t n =
      count && *count >= 0 && *count <= present ? *count : std::max<std::int64_t>(0, present);
  // The event goes in first and the count after it, so a count on disk never names a record
  // that is not there.
  SeekRecord(*file, (n + 1) * static_cast<std::int64_t>(kRecordSize));
  WriteRecord(*file, record.Encode());
  SeekRecord(*file, 0);
  WriteRecord(*file, MakeCountRecord(static_cast<std::int32_t>(n + 1)));
  CloseFile(*file);
  return true;
}

void MergeParkedEvents(ProgramState& state) {
  std::vector<EventRecord> parked;
  for (;;) {
    std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 0);
    if (!file) {
      CriticalError(state);
      continue;
    }
    std::optional<std::vector<EventRecord>> read = ReadParked(*file);
    CloseFile(*file);
    if (!read) TerminatingError(state);
    parked = std::move(*read);
    break;
  }

  EventTable& table = *state.Events;
  std::vector<EventRecord> left_over;
  for (const EventRecord& event : parked) {
    if (table.Count < EventTable::kMaxEvents) {
      ++table.Count;
      table.Slot(table.Count) = event;
    } else {
      left_over.push_back(event);
    }
  }
  state.pc.dos().Delete(kParkFileName);
  SortEvents(table, 1, table.Count);
  if (!left_over.empty()) ArchiveLeftOver(state, left_over);
}

}  // namespace vrn
