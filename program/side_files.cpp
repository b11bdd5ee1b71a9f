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

// Writes one whole image as a new file through a safe replace; false when it cannot be opened.
bool WriteWholeFile(ProgramState& state, std::string_view name, std::span<const std::uint8_t> image,
                    OpenFailure on_failure = OpenFailure::kReport) {
  std::unique_ptr<platform::DosFile> file;
  if (on_failure == OpenFailure::kReport) {
    file = OpenDataFile(state.ui, name, 1);
  } else {
    platform::Dos::OpenResult opened = state.pc.dos().Open(name, platform::FileMode::kReplace);
    if (opened.error == 0) file = std::move(opened.file);
  }
  if (!file) return false;
  WriteRecord(*file, image);
  CloseFile(*file);
  return true;
}

// A new VRN.DAT: an empty calendar with the repetition display off.
bool CreateEventFile(ProgramState& state) {
  EventTable& table = *state.Events;
  table.Count = 0;
  table.Reserved.fill(0);
  table.RepeatDisplay = 0;
  return WriteWholeFile(state, kEventFileName, table.Encode());
}

bool CreateColourFile(ProgramState& state) {
  state.Colours.UseColourDefaults();
  return SaveColours(state);
}

bool CreateCategoryFile(ProgramState& state) {
  state.Categories = DefaultCategoryTable();
  return SaveCategories(state);
}

// A data file is there when it can be opened, and also when it is in the directory but cannot
// be opened (no permission to read it, say): such a file is never offered for creation, which
// would replace it. Its load reports the DOS error instead.
bool Present(ProgramState& state, std::string_view name) {
  std::uint8_t attributes = 0;
  return FileExists(state.ui, name) || state.pc.dos().GetAttr(name, &attributes) == 0;
}

// Offers to create one missing data file; false when the program cannot go on.
bool EnsureFile(ProgramState& state, std::string_view name, bool (*create)(ProgramState&)) {
  if (Present(state, name)) return true;
  if (!AskCreateMissing(state, name)) return false;
  if (create(state)) return true;
  state.ui.con().WriteLn("Unable to create file");
  return false;
}

// The lock that keeps a second program of the system off the data directory for this run.
void LockDataDirectory(ProgramState& state) {
  platform::Dos::LockResult locked = state.pc.dos().LockDirectory(state.pc.dos().CurrentDir());
  if (locked.error == 0 && locked.lock) {
    state.DataLock = std::move(locked.lock);
    return;
  }
  if (locked.error == platform::doserr::kAccessDenied) {
    MessageWindow(state.ui, "VRN.DAT is in use by another program.  Program halting!", false);
  } else {
    DosErrorMessage(state.ui, locked.error != 0 ? locked.error : platform::doserr::kGeneralFailure);
  }
  platform::Halt(0);
}

}  // namespace

void CheckDataFiles(ProgramState& state) {
  if (!Present(state, kEventFileName) && !Present(state, kCategoryFileName) &&
      !Present(state, kColourFileName) && state.StartDirectory != kDefaultDataDirectory) {
    state.pc.dos().ChDir(kDefaultDataDirectory);  // a failure leaves the old directory
  }
  LockDataDirectory(state);
  if (!EnsureFile(state, kEventFileName, CreateEventFile) ||
      !EnsureFile(state, kColourFileName, CreateColourFile) ||
      !EnsureFile(state, kCategoryFileName, CreateCategoryFile)) {
    state.Continue = false;
  }
}

bool AskCreateMissing(ProgramState& state, std::string_view name) {
  platform::Console& con = state.ui.con();
  con.Write(name);
  con.Write(" file is missing.  Do you want VRN to create it? ");
  const std::string answer =
      InputField(state.ui, con.WhereX(), con.WhereY(), 1, -27, Chars("YyNn"));
  con.WriteLn();
  return answer == "Y" || answer == "y";
}

void LoadColours(ProgramState& state) {
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kColourFileName, 0);
  if (!file) return;
  std::array<std::uint8_t, ColourSet::kSize> image{};
  const bool complete = ReadRecord(*file, image);
  CloseFile(*file);
  const ColourSet loaded = ColourSet::Decode(image);
  if (complete && ColourSetIsValid(loaded)) {
    ColourSet& colours = state.Colours;
    colours.NonscheduledDay = loaded.NonscheduledDay;
    colours.CurrentDay = loaded.CurrentDay;
    colours.ScheduledDay = loaded.ScheduledDay;
    colours.Background = loaded.Background;
    colours.WindowBackground = loaded.WindowBackground;
    colours.HelpBackground = loaded.HelpBackground;
    return;
  }
  state.Colours.UseColourDefaults();
  state.Colours.IsColour = state.pc.IsMonochrome() ? 0 : 1;
  MessageWindow(
      state.ui,
      std::string(kColourFileName) + " is incompatible.  Reseting colors to original values!",
      false);
}

bool SaveColours(ProgramState& state, OpenFailure on_failure) {
  return WriteWholeFile(state, kColourFileName, state.Colours.Encode(), on_failure);
}

void LoadCategories(ProgramState& state) {
  std::array<std::uint8_t, CategoryTable::kSize> image{};
  bool complete = false;
  if (std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kCategoryFileName, 0)) {
    complete = ReadRecord(*file, image);
    CloseFile(*file);
  }
  const CategoryTable loaded = CategoryTable::Decode(image);
  if (!complete || loaded.Count < 0 || loaded.Count > CategoryTable::kMaxCategories) {
    MessageWindow(state.ui, std::string(kCategoryFileName) + " is incompatible.  Program halting!",
                  false);
    platform::Halt(0);
  }
  state.Categories = loaded;
}

bool SaveCategories(ProgramState& state) {
  return WriteWholeFile(state, kCategoryFileName, state.Categories.Encode());
}

}  // namespace vrn
