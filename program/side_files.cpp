#include "program/side_files.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "platform/runtime.h"
#include "program/event_file.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

// Writes one whole image as a new file through a safe replace; false when it cannot be opened
// (the DOS error window has been shown).
bool WriteReported(ProgramState& state, std::string_view name,
                   std::span<const std::uint8_t> image) {
  return SaveDataFile(state, name, [&] { return WriteWholeFile(state.pc.dos(), name, image); });
}

// A new VRN.DAT: an empty calendar with the repetition display off.
bool CreateEventFile(ProgramState& state) {
  EventTable& table = *state.Events;
  table.Count = 0;
  table.Reserved.fill(0);
  table.RepeatDisplay = 0;
  return WriteReported(state, kEventFileName, table.Encode());
}

bool CreateColourFile(ProgramState& state) {
  state.Colours.UseColourDefaults();
  return SaveColours(state);
}

bool CreateCategoryFile(ProgramState& state) {
  state.Categories = DefaultCategoryTable();
  return SaveCategories(state);
}

// A data file is there when it is in the directory, also when it cannot be opened (no
// permission to read it, say): such a file is never offered for creation, which would replace
// it. Its load reports the DOS error instead.
bool Present(ProgramState& state, std::string_view name) {
  std::uint8_t attributes = 0;
  return state.pc.dos().GetAttr(name, &attributes) == 0;
}

// The lock that keeps a second program of the system off the data directory for this run; while
// another program holds it, it is tried again for up to wait_ms.
void LockDataDirectory(ProgramState& state, int wait_ms);

// How often a lock held by another program is tried again.
constexpr int kLockRetryMs = 100;

// C:\VRN, made now that a file is to be created in it, becomes the data directory. Without a
// drive C: at all (none configured, or its host directory cannot be made) the files are made in
// the current directory, and a line says where that is. False (the DOS error window has told
// why) when C:\VRN cannot be made.
bool MakeDefaultDataDirectory(ProgramState& state) {
  platform::Dos& dos = state.pc.dos();
  const int made = dos.MkDir(kDefaultDataDirectory);
  if (made == platform::doserr::kDriveNotReady) {
    const std::string here = dos.HostPath(dos.CurrentDir()).value_or(dos.CurrentDir());
    state.ui.con().WriteLn("Drive C: is not ready: the data files are created in");
    state.ui.con().WriteLn(here);
  } else if (made != 0 || dos.ChDir(kDefaultDataDirectory) != 0) {
    DosErrorMessage(state.ui, made != 0 ? made : platform::doserr::kPathNotFound);
    return false;
  }
  LockDataDirectory(state, 0);
  return true;
}

// Reads one data file for its load, and offers to create it when it is missing; false when the
// program cannot go on. With make_directory the data directory C:\VRN is made first, once the
// user has agreed.
bool EnsureFile(ProgramState& state, std::string_view name, std::size_t size,
                bool (*create)(ProgramState&), bool& make_directory, FileImage& file) {
  file = ReadFileImage(state.pc.dos(), name, size);
  if (file.Read.Status != StoreStatus::kMissing || Present(state, name)) return true;
  if (!AskCreateMissing(state, name)) return false;
  if (make_directory) {
    if (!MakeDefaultDataDirectory(state)) {
      state.ui.con().WriteLn("Unable to create file");
      return false;
    }
    make_directory = false;
  }
  if (create(state)) {
    file = ReadFileImage(state.pc.dos(), name, size);
    return true;
  }
  state.ui.con().WriteLn("Unable to create file");
  return false;
}

void LockDataDirectory(ProgramState& state, int wait_ms) {
  platform::Dos& dos = state.pc.dos();
  platform::Dos::LockResult locked = dos.LockDirectory(dos.CurrentDir(), kDataFileNames);
  for (int waited = 0; locked.error == platform::doserr::kAccessDenied && waited < wait_ms;
       waited += kLockRetryMs) {
    state.ui.con().Delay(kLockRetryMs);
    locked = dos.LockDirectory(dos.CurrentDir(), kDataFileNames);
  }
  if (locked.error == 0 && locked.lock) {
    state.DataLock = std::move(locked.lock);
    return;
  }
  if (locked.error == platform::doserr::kAccessDenied) {
    ErrorWindow(state.ui, kInUseMessage, AfterClose::kWholeScreen);
    platform::Halt(kExitInUse);
  }
  DosErrorMessage(state.ui, locked.error != 0 ? locked.error : platform::doserr::kGeneralFailure);
  platform::Halt(0);
}

}  // namespace

DataFileImages CheckDataFiles(ProgramState& state, int lock_wait_ms) {
  // Without a data file here the data directory is C:\VRN; when that does not exist yet it is
  // made with the first file the user agrees to create, so that a run from anywhere finds the
  // same files afterwards.
  bool make_directory = false;
  if (!Present(state, kEventFileName) && !Present(state, kCategoryFileName) &&
      !Present(state, kColourFileName) && state.StartDirectory != kDefaultDataDirectory) {
    const int moved = state.pc.dos().ChDir(kDefaultDataDirectory);
    make_directory =
        moved == platform::doserr::kPathNotFound || moved == platform::doserr::kDriveNotReady;
  }
  if (!make_directory) LockDataDirectory(state, lock_wait_ms);
  DataFileImages files;
  if (!EnsureFile(state, kEventFileName, EventTable::kSize, CreateEventFile, make_directory,
                  files.Events) ||
      !EnsureFile(state, kColourFileName, ColourSet::kSize, CreateColourFile, make_directory,
                  files.Colours) ||
      !EnsureFile(state, kCategoryFileName, CategoryTable::kSize, CreateCategoryFile,
                  make_directory, files.Categories)) {
    state.Continue = false;
  }
  return files;
}

bool AskCreateMissing(ProgramState& state, std::string_view name) {
  platform::Console& con = state.ui.con();
  con.Write(name);
  con.Write(" file is missing.  Do you want VRN to create it? ");
  const FieldAnswer answer =
      InputField(state.ui, con.WhereX(), con.WhereY(), 1,
                 {HelpTopic::kMissingDataFile, AskedFrom::kFullScreen}, Chars("YyNn"));
  con.WriteLn();
  return AnsweredYes(answer);
}

void LoadColours(ProgramState& state, const FileImage& file) {
  ColourSet loaded;
  const StoreResult read = ColoursFromImage(file, loaded);
  if (read.Ok()) {
    ColourSet& colours = state.Colours;
    colours.NonscheduledDay = loaded.NonscheduledDay;
    colours.CurrentDay = loaded.CurrentDay;
    colours.ScheduledDay = loaded.ScheduledDay;
    colours.Background = loaded.Background;
    colours.WindowBackground = loaded.WindowBackground;
    colours.HelpBackground = loaded.HelpBackground;
    return;
  }
  if (read.Status != StoreStatus::kIncompatible) {
    ReportStoreResult(state.ui, read);  // a missing file keeps the colours as they are
    return;
  }
  state.Colours.UseColourDefaults();
  state.Colours.IsColour = state.pc.IsMonochrome() ? 0 : 1;
  MessageWindow(
      state.ui,
      std::string(kColourFileName) + " is incompatible.  Reseting colors to original values!",
      AfterClose::kWholeScreen);
}

bool SaveColours(ProgramState& state) {
  return WriteReported(state, kColourFileName, state.Colours.Encode());
}

void LoadCategories(ProgramState& state, const FileImage& file) {
  // The program cannot go on without its categories: a file that cannot be read counts as
  // incompatible.
  if (!ReportStoreResult(state.ui, CategoriesFromImage(file, state.Categories))) {
    HaltIncompatible(state.ui, kCategoryFileName);
  }
}

bool SaveCategories(ProgramState& state) {
  return WriteReported(state, kCategoryFileName, state.Categories.Encode());
}

}  // namespace vrn
