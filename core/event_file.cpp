#include "core/event_file.h"

#include <string>
#include <vector>

#include "core/archive.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/program_state.h"
#include "platform/runtime.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

[[noreturn]] void Incompatible(ProgramState& state) {
  MessageWindow(state.ui, std::string(kEventFileName) + " is incompatible.  Program halting!",
                false);
  platform::Halt(0);
}

bool CountInRange(std::int16_t count) {
  return count >= 0 && count <= EventTable::kMaxEvents;
}

}  // namespace

bool LoadEventTable(ProgramState& state) {
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kEventFileName, 0);
  if (!file) return false;
  std::vector<std::uint8_t> image(EventTable::kSize);
  const bool complete = ReadRecord(*file, image);
  CloseFile(*file);
  if (!complete) Incompatible(state);

  EventTable& table = *state.Events;
  table.DecodeFrom(image);
  if (!CountInRange(table.Count)) Incompatible(state);
  // Every record is checked before the first one is rolled forward, so that a file refused as
  // incompatible has not yet had any of its events copied into the archive.
  for (int i = 1; i <= table.Count; ++i) {
    if (EventIsInvalid(table.Slot(i))) Incompatible(state);
  }

  ArchiveBuffer buffer;
  state.ArchiveView = false;
  for (int i = 1; i <= table.Count; ++i) RollForward(state, buffer, i);
  if (state.ArchiveView) AppendToArchive(state, buffer);

  state.RepeatDisplay = table.RepeatDisplay == 1;
  state.EventTableLoaded = true;
  return true;
}

bool SaveEventTable(ProgramState& state) {
  if (state.ArchiveView || !state.EventTableLoaded) return false;
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kEventFileName, 1);
  if (!file) return false;
  EventTable& table = *state.Events;
  table.RepeatDisplay = state.RepeatDisplay ? 1 : 0;
  WriteRecord(*file, table.Encode());
  CloseFile(*file);
  return true;
}

void RestoreEventTable(ProgramState& state) {
  std::vector<std::uint8_t> image(EventTable::kSize);
  bool complete = false;
  if (std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kEventFileName, 0)) {
    complete = ReadRecord(*file, image);
    CloseFile(*file);
  }
  // A Count outside 0..725 could only come from a file changed behind the program's back; the
  // table must never carry one.
  if (complete) {
    complete = CountInRange(GetLeInt16(image, 0));
  }
  if (!complete) {
    MessageWindow(state.ui, "Unable to restore data!  Program halting.", false);
    platform::Halt(0);
  }
  state.Events->DecodeFrom(image);
}

}  // namespace vrn
