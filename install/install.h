// INSTALL, the set-up program: copies the system's files from a source directory (normally the
// distribution, drive A:) into a destination directory (normally C:\VRN), keeping the user's
// data files there, and on drive C puts the boot-time reminder and the destination's PATH entry
// into C:\AUTOEXEC.BAT.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace vrn {

struct InstallFile {
  std::string_view Name;
  // A data file of the user: copied only when the destination does not have it yet.
  bool KeepExisting = false;
};

// The files that are copied, in this order, when they are present at the source.
inline constexpr std::array<InstallFile, 11> kInstallFiles = {{
    {"VRN.EXE", false},
    {"VRN.DAT", true},
    {"VRN_COL.DAT", true},
    {"VRN_CAT.DAT", true},
    {"VRN_HLP.MSG", false},
    {"VRN.DOC", false},
    {"README.TXT", false},
    {"HELP.EXE", false},
    {"VRNDAT--.EXE", false},
    {"VRNDAT90.EXE", false},
    {"VRNDAT91.EXE", false},
}};

inline constexpr std::size_t kInstallCopyBuffer = 20000;
// Free space the destination drive needs: more than this many bytes.
inline constexpr long long kInstallMinFree = 3LL * 65536 + 23392;  // 220000
inline constexpr std::size_t kAutoexecLineLength = 128;
inline constexpr std::string_view kAutoexecPath = "C:\\AUTOEXEC.BAT";

// The lines of C:\AUTOEXEC.BAT after a set-up into dest (the destination path without its
// final "\", e.g. "C:\VRN"): the three lines that run the reminder at boot in front, unless the
// first line already changes into the directory; the destination added to every PATH line after
// the first that lacks it, or a "Path=" line of its own when there is none. A second set-up into
// the same directory changes nothing.
std::vector<std::string> EditAutoexecLines(const std::vector<std::string>& lines,
                                           std::string_view dest);

// Runs the set-up and gives the exit code: 0 at the normal end (whether or not anything was
// copied), 1 after " Disk write error." and when a file of the source exists but could not be
// read (the final message names it instead of "Set up completed."). A C:\AUTOEXEC.BAT that
// exists but cannot be read ends the set-up with the run-time error report and is left as it is.
int RunInstall(platform::Machine& pc);

}  // namespace vrn
