// The file operations that all data files of VRN share: the existence test, the opener that
// reports DOS errors, and whole-record reads and writes that end the program with the run-time
// error report when the disk fails after the file was opened.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/dos.h"
#include "ui/ui.h"

namespace vrn {

// True when the file can be opened (it is opened and closed again; any error counts as absent).
bool FileExists(Ui& ui, std::string_view name);

// Mode 0 opens an existing file, 2 an existing file for updating, 1 creates (or truncates) it:
// through a safe replace that only takes effect when the file is closed (CloseFile), so an
// unfinished rewrite leaves the old file as it was. When the file does not exist and the mode is
// not 1 the result is nullptr and nothing is shown; any other open failure shows the DOS error
// window and gives nullptr.
std::unique_ptr<platform::DosFile> OpenDataFile(Ui& ui, std::string_view name, int mode);

// Reads exactly record.size() bytes at the file position: false when the file ends first. Any
// other failure ends the program with the run-time error report (100, disk read error).
bool ReadRecord(platform::DosFile& file, std::span<std::uint8_t> record);
// Writes the bytes at the file position; a failure or a short write (a full disk) ends the
// program with the run-time error report (101, disk write error).
void WriteRecord(platform::DosFile& file, std::span<const std::uint8_t> record);
// Moves to a byte position; a failure ends the program with the run-time error report.
void SeekRecord(platform::DosFile& file, std::int64_t position);
// Closes the file, committing a rewrite; a failure ends the program with the run-time error
// report (101) and leaves the old file as it was.
void CloseFile(platform::DosFile& file);

}  // namespace vrn
