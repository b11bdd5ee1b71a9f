#include "program/event_file.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/runtime.h"
#include "program/archive.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/primitives.h"

namespace vrn {

bool LoadEventTable(ProgramState& state) {
  EventTable& table = *state.Events;
  const StoreResult read = ReadEventFile(state.pc.dos(), table);
  if (read.Status == StoreStatus::kIncompatible) HaltIncompatible(state.ui, kEventFileName);
  if (!ReportStoreResult(state.ui, read)) return false;

  // Every record was checked before the first one is rolled forward, so that a file refused as
  // incompatible has not had any of its events copied into the archive. An event leaves the
  // table only once it is safely in the archive: when the archive cannot be written, the table
  // goes back to the file as read, and the past events wait for the next start-up.
  const auto as_read = std::make_unique<EventTable>(table);
  ArchiveBuffer buffer;
  for (int i = 1; i <= table.Count; ++i) RollForward(state, buffer, i);
  if (!buffer.Records.empty() && !AppendToArchive(state, buffer)) table = *as_read;

  state.RepeatDisplay = table.RepeatDisplay == 1;
  state.EventTableLoaded = true;
  return true;
}

bool SaveEventTable(ProgramState& state) {
  if (state.View == SectionView::kArchive || !state.EventTableLoaded) return false;
  EventTable& table = *state.Events;
  table.RepeatDisplay = state.RepeatDisplay ? 1 : 0;
  const bool saved = ReportStoreResult(state.ui, WriteEventFile(state.pc.dos(), table));
  if (!saved) state.SaveFailed = true;
  return saved;
}

void RestoreEventTable(ProgramState& state) {
  if (!ReportStoreResult(state.ui, RestoreEventFile(state.pc.dos(), *state.Events))) {
    ErrorWindow(state.ui, "Unable to restore data!  Program halting.", false);
    platform::Halt(0);
  }
}

}  // namespace vrn
