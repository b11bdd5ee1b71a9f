// The program vrn-ics: the events of the data directory as an iCalendar file, and the events of
// an iCalendar file added to the data directory.
//
//   vrn-ics export [FILE|-] [--archive] [--timezone]
//   vrn-ics import FILE|- [--dry-run] [--category CODE] [--strict] [--partial]
//
// The data directory, its lock and the saves are those of the holiday adders: the current
// directory when it holds VRN.DAT, else C:\VRN; the directory is locked for the whole run (a lock
// held by another program refuses the run, and nothing is written); VRN.DAT is read as it is, with
// no roll-forward; the new table is built in memory, every record checked, sorted and written in
// one safe replace, after VRN_UID.DAT (see core/identity_file.h). All or nothing.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace vrn {

// Exit codes.
inline constexpr int kIcsDone = 0;            // done, also when there was nothing to do
inline constexpr int kIcsNothingWritten = 1;  // refused or failed: nothing was written
inline constexpr int kIcsUsage = 2;           // the command line is wrong

// No calendar file of a person comes near this; a larger one is refused rather than read.
inline constexpr std::size_t kLargestIcsInput = std::size_t{64} << 20;

// The program's standard streams.
struct CommandIo {
  // Standard input read whole (for the file "-"); nothing when it cannot be read.
  std::function<std::optional<std::string>()> ReadInput;
  // Standard output (the calendar of "export -", the import report); false when it failed.
  std::function<bool(std::string_view)> WriteOutput;
  // Standard error: the refusals and failures.
  std::function<void(std::string_view)> WriteError;
};

// The usage for --help: the commands, their options and the exit codes.
std::string IcsUsage();

// Runs the command line (the arguments after the program's name) on the DOS services; gives the
// exit code.
int RunIcsCommand(platform::Dos& dos, std::span<const std::string> args, const CommandIo& io);

}  // namespace vrn
