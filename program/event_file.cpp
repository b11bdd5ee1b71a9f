#include "program/event_file.h"

#include <string>
#include <vector>

#include "core/numbers.h"
#include "platform/dos.h"
#include "platform/runtime.h"
#include "program/archive.h"
#include "program/program_state.h"
#include "ui/files.h"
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

// True when VRN.DAT already holds exactly the image and may be written: rewriting it would
// change nothing on disk but cost a flush to disk at every end of a run that changed nothing
// (an ordinary morning's reminder). A read-only file always goes the way of the rewrite, which
// refuses it.
bool FileHolds(ProgramState& state, const std::vector<std::uint8_t>& image) {
  platform::Dos& dos = state.pc.dos();
  std::uint8_t attributes = 0;
  if (dos.GetAttr(kEventFileName, &attributes) != 0) return false;
  if ((attributes & (platform::attr::kReadOnly | platform::attr::kDirectory)) != 0) return false;
  platform::Dos::OpenResult opened = dos.Open(kEventFileName, platform::FileMode::kRead);
  if (opened.error != 0 || !opened.file) return false;
  platform::DosFile& file = *opened.file;
  bool same = file.Size() == static_cast<std::int64_t>(image.size());
  std::vector<std::uint8_t> on_disk(image.size());
  std::size_t done = 0;
  while (same && done < on_disk.size()) {
    std::size_t got = 0;
    if (file.Read(std::span(on_disk).subspan(done), &got) != 0 || got == 0) same = false;
    done += got;
  }
  file.Close();
  return same && on_disk == image;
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
  EventTable& table = *state.Events;
  table.RepeatDisplay = state.RepeatDisplay ? 1 : 0;
  const std::vector<std::uint8_t> image = table.Encode();
  if (FileHolds(state, image)) return true;
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kEventFileName, 1);
  if (!file) return false;
  WriteRecord(*file, image);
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
