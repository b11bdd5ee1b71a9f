#include "program/event_file.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/doserror.h"
#include "platform/runtime.h"
#include "program/archive.h"
#include "program/park.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

// A line of the " Critical Error " window, centred between its sides.
std::string Centred(const std::string& line) {
  constexpr std::size_t kInside = 45;
  return std::string(line.size() < kInside ? (kInside - line.size()) / 2 : 0, ' ') + line;
}

// Why a data file could not be written, as the user can act on it.
std::string SaveFailureText(const StoreResult& result) {
  if (result.Status == StoreStatus::kOpenFailed) return DosErrorText(result.DosError);
  if (result.DosError == platform::doserr::kDiskWriteError) {
    return "Disk write error: is the disk full?";
  }
  return platform::RunTimeErrorText(result.DosError) + ".";
}

// What VRN.DAT holds after a read of it: the save then compares the table with it, not with a
// second read of the file.
void Remember(ProgramState& state, FileImage& file) {
  state.EventFileOnDisk = KnownOnDisk(file);
}

}  // namespace

bool LoadEventTable(ProgramState& state) {
  return LoadEventTable(state, ReadFileImage(state.pc.dos(), kEventFileName, EventTable::kSize));
}

bool LoadEventTable(ProgramState& state, FileImage file) {
  EventTable& table = *state.Events;
  const StoreResult read = EventTableFromImage(file, table);
  if (read.Status == StoreStatus::kIncompatible) HaltIncompatible(state.ui, kEventFileName);
  if (!ReportStoreResult(state.ui, read)) return false;

  // Events that an earlier run left parked join the table before the roll-forward, which takes
  // them as any other.
  const std::vector<EventRecord> brought_back = BringBackLeftOver(state);

  // Every record was checked before the first one is rolled forward, so that a file refused as
  // incompatible has not had any of its events copied into the archive. An event leaves the
  // table only once it is safely in the archive: when the archive cannot be written, the table
  // goes back to the file as read (with the events brought back), and the past events wait for
  // the next start-up.
  ArchiveBuffer buffer;
  for (int i = 1; i <= table.Count; ++i) RollForward(state, buffer, i);
  if (!buffer.Records.empty() && !AppendToArchive(state, buffer)) {
    table.DecodeFrom(file.Bytes);
    AddBehindTable(table, brought_back);
  }
  Remember(state, file);

  state.RepeatDisplay = table.RepeatDisplay == 1;
  state.EventTableLoaded = true;
  return true;
}

bool SaveEventTable(ProgramState& state, SavePoint point) {
  return state.View != SectionView::kArchive && SaveLiveTable(state, *state.Events, point);
}

bool SaveLiveTable(ProgramState& state, EventTable& table, SavePoint point) {
  if (!state.EventTableLoaded) return false;
  table.RepeatDisplay = state.RepeatDisplay ? 1 : 0;
  if (!SaveDataFile(
          state, kEventFileName,
          [&] { return WriteEventFile(state.pc.dos(), table, state.EventFileOnDisk); }, point)) {
    return false;
  }
  DropMergedLeftOver(state);
  return true;
}

bool ReportSave(ProgramState& state, const StoreResult& result) {
  const bool saved = ReportStoreResult(state.ui, result);
  if (!saved) state.SaveFailed = true;
  return saved;
}

bool SaveDataFile(ProgramState& state, std::string_view name,
                  const std::function<StoreResult()>& write, SavePoint point) {
  for (;;) {
    const StoreResult result = write();
    const bool work_lost =
        result.Status == StoreStatus::kIoError ||
        (result.Status == StoreStatus::kOpenFailed && point == SavePoint::kAtTheEnd);
    if (!work_lost || state.OnSaveFailure != SaveFailure::kAskToRetry) {
      return ReportSave(state, result);
    }
    if (!CriticalErrorWindow(state.ui, Centred("Can't save file " + std::string(name) + "!"),
                             Centred(SaveFailureText(result)), "retry")) {
      platform::Halt(kExitNotSaved);
    }
  }
}

void RestoreEventTable(ProgramState& state) {
  FileImage file = ReadFileImage(state.pc.dos(), kEventFileName, EventTable::kSize);
  if (!ReportStoreResult(state.ui, RestoreEventTableFromImage(file, *state.Events))) {
    ErrorWindow(state.ui, "Unable to restore data!  Program halting.", AfterClose::kWholeScreen);
    platform::Halt(0);
  }
  Remember(state, file);
}

}  // namespace vrn
