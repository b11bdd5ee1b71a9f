// DOS names and paths as the programs write them, taken apart without asking the host: the
// drive, the names below its root, the device a name stands for. Where such a path lies on the
// host is the drives' to find (platform/dos_drives.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vrn::platform {

inline constexpr int kDosDrives = 26;  // A: to Z:, numbered 0 = A:

char AsciiUpper(char c);
std::string UpperName(std::string_view name);
// Names compare with the ASCII letters folded; other bytes (code page 437, or UTF-8 of host
// names) must be equal.
bool SameName(std::string_view a, std::string_view b);
// Control characters, wildcards and the characters DOS reserves for its own syntax never
// appear in a name.
bool IsValidName(std::string_view name);

enum class DosDevice { kNone, kPrinter, kNull };
// The device a name stands for, in any directory and with any extension: PRN and LPT1 the
// printer, NUL the device that discards.
DosDevice DeviceOf(std::string_view name);

// The current directory of each drive, as the names below its root.
using DriveDirectories = std::array<std::vector<std::string>, kDosDrives>;

struct DosPath {
  int drive = 0;
  bool has_drive = false;  // the path names its drive ("C:...")
  // The names below the drive's root down to the one the path names, which is the last (none:
  // the root itself).
  std::vector<std::string> parts;
  DosDevice device = DosDevice::kNone;  // the device the last name stands for
};

struct ParsedDosPath {
  int error = 0;  // kPathNotFound for a drive that is no letter, or a name DOS refuses
  DosPath path;
};

// A DOS path taken apart: "X:\DIR\FILE.EXT", "\DIR\FILE" (on the current drive), "DIR\FILE" or
// "FILE" (from the current directory of the drive), "X:FILE" (from X:'s). "/" separates like
// "\"; "." is no name and ".." takes the name before it, never climbing above the root; blanks
// and dots at the end of a name are no part of it ("VRN " and "VRN." are VRN). The names keep
// their case.
ParsedDosPath ParseDosPath(std::string_view path, int current_drive,
                           const DriveDirectories& current_dirs);

}  // namespace vrn::platform
