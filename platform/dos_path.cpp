/*
 * Takes DOS paths apart by text alone. ParseDosPath settles the drive, starts a relative path from
 * that drive's current directory, and has AddNames apply the written names on top. The last name
 * left then decides whether the path means a device. Nothing here keeps state between calls.
 */
#include "platform/dos_path.h"

#include "platform/doserror.h"

namespace vrn::platform {

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool IsValidName(std::string_view name) {
  for (char c : name) {
    // Unsigned, so that bytes from 0x80 up are not taken for control characters where char is
    // signed.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' ||
        c == ':') {
      return false;
    }
  }
  return true;
}

DosDevice DeviceOf(std::string_view name) {
  // Cut at the first dot: "nul.txt" gives "NUL".
  const std::string base = UpperName(name.substr(0, name.find('.')));
  if (base == "PRN" || base == "LPT1") return DosDevice::kPrinter;
  if (base == "NUL") return DosDevice::kNull;
  return DosDevice::kNone;
}

namespace {

// The names of path, one after another, added to parts: "." is none, ".." takes the one before.
// 0, or kPathNotFound for a name DOS refuses.
int AddNames(std::string_view path, std::vector<std::string>& parts) {
  std::size_t start = 0;
  // For "A\B" start goes 0, 2, 4; 4 is past the size of 3 and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view name = path.substr(start, end - start);
    start = end + 1;
    if (name == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    // Trimmed after the test for "..", so "..." shrinks to nothing and is skipped instead of
    // climbing.
    if (name != ".") {
      while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    }
    if (name.empty() || name == ".") continue;
    if (!IsValidName(name)) return doserr::kPathNotFound;
    parts.emplace_back(name);
  }
  return doserr::kOk;
}

}  // namespace

ParsedDosPath ParseDosPath(std::string_view path, int current_drive,
                           const DriveDirectories& current_dirs) {
  ParsedDosPath parsed;
  DosPath& p = parsed.path;
  p.drive = current_drive;
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = AsciiUpper(path[0]);
    if (letter < 'A' || letter > 'Z') {
      parsed.error = doserr::kPathNotFound;
      return parsed;
    }
    p.drive = letter - 'A';
    p.has_drive = true;
    path.remove_prefix(2);
  }
  const bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  // The index is not checked: current_drive must be 0 to 25. With C: in DIR\SUB, "C:..\A" becomes
  // DIR, A.
  if (!absolute) p.parts = current_dirs[p.drive];
  parsed.error = AddNames(path, p.parts);
  if (parsed.error == doserr::kOk && !p.parts.empty()) p.device = DeviceOf(p.parts.back());
  return parsed;
}

}  // namespace vrn::platform
