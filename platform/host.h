// The emulated PC on the host: the machine a program's main builds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "platform/machine.h"

namespace vrn::platform {

// The directory of the running executable (from /proc/self/exe, else from argv0 and PATH).
std::string ExecutableDirectory(const char* argv0);

// The machine with the host's drives and printer, on the terminal when standard output is one,
// otherwise with plain lines on standard output and keys from standard input.
std::unique_ptr<Machine> MakeHostMachine(const char* argv0);

// The DOS services alone, with the host's drives and clock and no printer, for a program that
// draws no screen and reads no keys.
std::unique_ptr<Dos> MakeHostDos(const char* argv0);

// Standard input read to its end (nothing after a read error, or when it holds more than
// max_size bytes), and text written to standard output or standard error (false when it could
// not be written whole).
std::optional<std::string> ReadStandardInput(std::size_t max_size);
bool WriteStandardOutput(std::string_view text);
bool WriteStandardError(std::string_view text);

// The name of the host's time zone as the time zone database names it ("Europe/Berlin"): from
// TZ, else /etc/timezone, else the link /etc/localtime; nothing when none of them tells.
std::optional<std::string> HostTimeZoneName();

// The answers every program gives before it starts its machine, touching no file: "--help"
// and "-h" as the first argument write usage (the program's own part, then the drives and the
// environment), "--version" the program's name and version, on standard output. Gives the exit
// code when the arguments asked for one of them.
std::optional<int> AnswerInfoOption(int argc, char** argv, std::string_view program,
                                    std::string_view version, std::string_view usage);
// The part of every usage that tells where the data and the drives are and which environment
// variables the programs read.
std::string HostEnvironmentUsage();

}  // namespace vrn::platform
