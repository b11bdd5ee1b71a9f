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
#include "program/event_file.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// The parked events cannot be trusted: the program ends without saving, so VRN.DAT keeps the
// events as they were before the view.
[[noreturn]] void TerminatingError(ProgramState& state) {
  OpenWindow(state.ui, 17, 7, 63, 11, state.Colours.WindowBackground, WindowStyle::kShadowed,
             " Terminating Error ");
  platform::Console& con = state.ui.con();
  static constexpr std::string_view kHalted = "Program halted!";
  static constexpr std::string_view kUnable = "Unable to restore programs data!";
  state.pc.backend().Announce(kHalted, true);
  state.pc.backend().Announce(kUnable, true);
  con.WriteLn(std::string(17, ' ') + std::string(kHalted));
  con.Write(std::string(8, ' ') + std::string(kUnable));
  platform::Halt(0);
}

// VRN_TMP.DAT is missing: asks for the disk that holds it. Returns when the user wants another
// try; Esc ends the program.
void CriticalError(ProgramState& state) {
  if (!CriticalErrorWindow(state.ui, "       Can't find file " + std::string(kParkFileName) + "!",
                           "    Insert disk which contains the file.", "continue")) {
    platform::Halt(kExitNotSaved);
  }
}

// Parked events that did not fit into a full table go to the archive, so the past-events view
// shows them and they can be copied back once there is room. False when the archive could not be
// written (the DOS error window has told why).
bool ArchiveLeftOver(ProgramState& state, const std::vector<EventRecord>& left_over) {
  if (!AppendEventsToArchive(state, left_over)) return false;
  MessageWindow(
      state.ui,
      "The calendar is full: " + DecimalText(static_cast<std::int64_t>(left_over.size())) +
          " events went to the past events list.",
      AfterClose::kPopUpBelow);
  return true;
}

// The parked events are in the table now: a file that cannot be deleted is emptied instead, so
// that a later merge cannot bring them in a second time (and the exit procedure tries again).
void DiscardParkFile(ProgramState& state) {
  state.ParkFile = ParkFileState::kNone;
  if (state.pc.dos().Delete(kParkFileName) != 0) {
    ReportStoreResult(state.ui, WriteWholeFile(state.pc.dos(), kParkFileName,
                                               EncodeRecordFile(std::span<const EventRecord>())));
    state.ParkFile = ParkFileState::kOwn;
  }
}

}  // namespace

bool ParkOtherCategories(ProgramState& state, std::string_view code) {
  EventTable& table = *state.Events;
  if (state.EventTableLoaded && !SaveLiveTable(state, table)) return false;
  BuildDayCounts(table, state.DayCounts);
  std::vector<EventRecord> parked;
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).CategoryCode.View() != code) parked.push_back(table.Slot(i));
  }
  // The events leave the table only once they are safely in the file.
  if (!ReportStoreResult(state.ui,
                         WriteWholeFile(state.pc.dos(), kParkFileName, EncodeRecordFile(parked)))) {
    return false;
  }
  state.ParkFile = ParkFileState::kOwn;
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).CategoryCode.View() != code) DeleteEvent(table, i);
  }
  return true;
}

bool ParkEvent(ProgramState& state, const EventRecord& record) {
  if (!ReportStoreResult(state.ui, AppendParkedEvent(state.pc.dos(), record))) return false;
  state.ParkFile = ParkFileState::kOwn;
  return true;
}

bool SaveTableWithParked(ProgramState& state) {
  if (!state.EventTableLoaded) return false;
  std::vector<EventRecord> parked;
  if (!ReportStoreResult(state.ui, ReadRecordFile(state.pc.dos(), kParkFileName, parked))) {
    return false;
  }
  auto whole = std::make_unique<EventTable>(*state.Events);
  // The parked events came out of this table, so together they fit into its 725 slots.
  AddBehindTable(*whole, parked);
  SortEvents(*whole, 1, whole->Count);
  return SaveLiveTable(state, *whole);
}

void MergeParkedEvents(ProgramState& state) {
  std::vector<EventRecord> parked;
  for (;;) {
    const StoreResult read = ReadRecordFile(state.pc.dos(), kParkFileName, parked);
    if (read.Ok()) break;
    if (read.Status == StoreStatus::kIncompatible) TerminatingError(state);
    ReportStoreResult(state.ui, read);  // a file that exists but cannot be opened says why
    CriticalError(state);
  }

  EventTable& table = *state.Events;
  const std::vector<EventRecord> left_over = AddBehindTable(table, parked);
  DiscardParkFile(state);
  SortEvents(table, 1, table.Count);
  if (!left_over.empty()) ArchiveLeftOver(state, left_over);
}

std::vector<EventRecord> BringBackLeftOver(ProgramState& state) {
  std::vector<EventRecord> parked;
  const StoreResult read = ReadRecordFile(state.pc.dos(), kParkFileName, parked);
  if (read.Status == StoreStatus::kMissing) {
    state.ParkFile = ParkFileState::kNone;
    return {};
  }
  if (read.Status == StoreStatus::kIncompatible) {
    MessageWindow(
        state.ui,
        std::string(kParkFileName) + " is incompatible: its events cannot be brought back.",
        AfterClose::kWholeScreen);
    state.ParkFile = ParkFileState::kOwn;  // nothing in it can be kept: it goes at the end
    return {};
  }
  if (!ReportStoreResult(state.ui, read)) return {};
  EventTable& table = *state.Events;
  std::vector<bool> matched(static_cast<std::size_t>(table.Count) + 1, false);
  std::vector<EventRecord> missing;
  for (const EventRecord& event : parked) {
    int i = 1;
    while (i <= table.Count &&
           (matched[static_cast<std::size_t>(i)] || !(table.Slot(i) == event))) {
      ++i;
    }
    if (i <= table.Count) {
      matched[static_cast<std::size_t>(i)] = true;
    } else {
      missing.push_back(event);
    }
  }
  const std::vector<EventRecord> left_over = AddBehindTable(table, missing);
  state.ParkFile = ParkFileState::kLeftOverMerged;
  // Events that could be put nowhere keep the file for the next start-up.
  if (!left_over.empty() && !ArchiveLeftOver(state, left_over)) {
    state.ParkFile = ParkFileState::kNotOurs;
  }
  missing.resize(missing.size() - left_over.size());
  return missing;
}

void DropMergedLeftOver(ProgramState& state) {
  if (state.ParkFile == ParkFileState::kLeftOverMerged) DiscardParkFile(state);
}

std::vector<EventRecord> AddBehindTable(EventTable& table, const std::vector<EventRecord>& events) {
  std::vector<EventRecord> left_over;
  for (const EventRecord& event : events) {
    if (table.Count < EventTable::kMaxEvents) {
      ++table.Count;
      table.Slot(table.Count) = event;
    } else {
      left_over.push_back(event);
    }
  }
  return left_over;
}

}  // namespace vrn
