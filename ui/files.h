// What the user is told about the data files: a file that cannot be opened shows the DOS error
// window, a disk that fails after the open ends the program with the run-time error report, and
// an incompatible file that the program cannot go on without halts it with its message.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/store.h"
#include "platform/dos.h"
#include "ui/ui.h"

namespace vrn {

// True when the file can be opened (it is opened and closed again; any error counts as absent).
bool FileExists(Ui& ui, std::string_view name);

// Opens a file (OpenMode). A missing file to be read or updated gives nullptr and shows nothing;
// any other failure shows the DOS error window and gives nullptr.
std::unique_ptr<platform::DosFile> OpenDataFile(Ui& ui, std::string_view name, OpenMode mode);

// What a text file is opened for.
enum class TextFileUse {
  kRead,   // an existing file
  kWrite,  // created or truncated: a file through a safe replace that takes effect when it is
           // closed, a device directly
};
// Opens a text file or device ("PRN", "TODAY.PRT"). Reports DOS errors with DosErrorMessage; a
// missing file for reading gives nullptr without a message.
std::unique_ptr<platform::DosFile> OpenTextFile(Ui& ui, std::string_view name, TextFileUse use);

// Shown when a save took effect but the disk did not confirm it.
inline constexpr std::string_view kUnconfirmedSave = "Saved, but the disk did not confirm it.";
// Shown when a save replaced a file that had other names (hard links), which the save leaves
// as they were.
inline constexpr std::string_view kLinksSplitSave =
    "Saved, but other hard links to the file keep its old contents.";

// True for kOk (a save the disk did not confirm shows kUnconfirmedSave first, one that split
// hard links kLinksSplitSave). kMissing and
// kIncompatible show nothing (the caller knows what they mean), an open failure shows the DOS error
// window, and an I/O error ends the program with the run-time error report (the file on disk stays
// as it was).
bool ReportStoreResult(Ui& ui, const StoreResult& result);

// "<name> is incompatible.  Program halting!" in a message window, then the program ends (exit
// code 0).
[[noreturn]] void HaltIncompatible(Ui& ui, std::string_view name);

// The " Critical Error " window (a framed pop-up with shadow from column 17, row 7 to column 63,
// row 12): the two lines as given (with their leading blanks), then " Press any key to <action>,
// or ESC to exit.", and one key. True when the user wants another try, false for Esc (the caller
// ends the program). Where output is not a terminal the two lines go out as one plain line, on
// standard error too; the end of the input answers Esc, as a script cannot mend what failed.
bool CriticalErrorWindow(Ui& ui, std::string_view problem, std::string_view advice,
                         std::string_view action);

// Whole-record reads and writes on an open file; a failure after the open ends the program with
// the run-time error report (100 for a read, 101 for a write or the close, the seek's own error).
// ReadRecord is false when the file ends first.
bool ReadRecord(platform::DosFile& file, std::span<std::uint8_t> record);
void WriteRecord(platform::DosFile& file, std::span<const std::uint8_t> record);
void SeekRecord(platform::DosFile& file, std::int64_t position);
void CloseFile(platform::DosFile& file);

}  // namespace vrn
