// The emulated PC on the host: the machine a program's main builds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace vrn::platform {

// The directory of the running executable (from /proc/self/exe, else from argv0 and PATH).
std::string ExecutableDirectory(const char* argv0);

// The machine with the host's drives and printer, on the terminal when standard output is one,
// otherwise with plain lines on standard output and keys from standard input.
std::unique_ptr<Machine> MakeHostMachine(const char* argv0);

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
