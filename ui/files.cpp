#include "ui/files.h"

#include <string>

#include "platform/doserror.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// An I/O error ends the program; anything else is handed back.
StoreResult Checked(const StoreResult& result) {
  if (result.Status == StoreStatus::kIoError) platform::RunError(result.DosError);
  return result;
}

}  // namespace

bool FileExists(Ui& ui, std::string_view name) {
  return FileExists(ui.pc.dos(), name);
}

// A null result means that the open failed and any message has already been shown, so the caller
// need not report it again.
std::unique_ptr<platform::DosFile> OpenDataFile(Ui& ui, std::string_view name, OpenMode mode) {
  OpenedFile opened = OpenStoreFile(ui.pc.dos(), name, mode);
  if (!ReportStoreResult(ui, opened.Result)) return nullptr;
  return std::move(opened.File);
}

std::unique_ptr<platform::DosFile> OpenTextFile(Ui& ui, std::string_view name, TextFileUse use) {
  const bool write = use == TextFileUse::kWrite;
  if (!write && !FileExists(ui, name)) return nullptr;
  // A device (PRN) opens as the device; a file is rewritten through a safe replace.
  const platform::FileMode file_mode =
      write ? platform::FileMode::kReplace : platform::FileMode::kRead;
  platform::Dos::OpenResult opened = ui.pc.dos().Open(name, file_mode);
  if (opened.error != 0 || !opened.file) {
    DosErrorMessage(ui, opened.error != 0 ? opened.error : platform::doserr::kGeneralFailure);
    return nullptr;
  }
  return std::move(opened.file);
}

bool ReportStoreResult(Ui& ui, const StoreResult& result) {
  switch (Checked(result).Status) {
    case StoreStatus::kOk:
      // The file is written; the user only learns that a power loss might still undo it.
      if (result.Unconfirmed)
        MessageWindow(ui, std::string(kUnconfirmedSave), AfterClose::kWholeScreen);
      if (result.LinksSplit)
        MessageWindow(ui, std::string(kLinksSplitSave), AfterClose::kWholeScreen);
      return true;
    case StoreStatus::kOpenFailed:
      DosErrorMessage(ui, result.DosError);
      return false;
    default:
      return false;
  }
}

void HaltIncompatible(Ui& ui, std::string_view name) {
  ErrorWindow(ui, std::string(name) + " is incompatible.  Program halting!",
              AfterClose::kWholeScreen);
  platform::Halt(0);
}

bool CriticalErrorWindow(Ui& ui, std::string_view problem, std::string_view advice,
                         std::string_view action) {
  platform::Console& con = ui.con();
  auto trimmed = [](std::string_view line) { return line.substr(line.find_first_not_of(' ')); };
  ui.pc.backend().Announce(std::string(trimmed(problem)) + " " + std::string(trimmed(advice)),
                           true);
  OpenWindow(ui, 17, 7, 63, 12, ui.Colours.WindowBackground, WindowStyle::kShadowed,
             " Critical Error ");
  con.WriteLn(problem);
  con.WriteLn(advice);
  con.Write(" Press ");
  WriteHint(ui, "any key to " + std::string(action) + ", or ", 7);
  WriteHint(ui, "ESC to exit.", 3);
  FieldAnswer answer;
  {
    const platform::EndOfInputAnswer give_up(ui.pc.keyboard(), platform::key::kEsc);
    answer =
        InputField(ui, con.WhereX(), con.WhereY(), 1, HelpTopic::kFileNotFound, CharRange(0, 255));
  }
  CloseWindow(ui, AfterClose::kPopUpBelow);
  return !answer.Escaped();
}

// False means that the record was not read in full, for a reason other than an I/O error.
bool ReadRecord(platform::DosFile& file, std::span<std::uint8_t> record) {
  return Checked(ReadExact(file, record)).Ok();
}

void WriteRecord(platform::DosFile& file, std::span<const std::uint8_t> record) {
  Checked(WriteAll(file, record));
}

void SeekRecord(platform::DosFile& file, std::int64_t position) {
  Checked(SeekTo(file, position));
}

void CloseFile(platform::DosFile& file) {
  Checked(CloseStoreFile(file));
}

}  // namespace vrn
