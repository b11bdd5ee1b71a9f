// The emulated PC on the host: the machine a program's main builds.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/machine.h"

namespace vrn::platform {

// The directory of the running executable (from /proc/self/exe, else from argv0 and PATH).
std::filesystem::path ExecutableDirectory(const char* argv0);

// The machine with the host's drives and printer, on the terminal when standard output is one,
// otherwise with plain lines on standard output and keys from standard input.
std::unique_ptr<Machine> MakeHostMachine(const char* argv0);

}  // namespace vrn::platform
