/*
 * Turns DOS paths into host paths below the root of their drive and keeps the current drive and
 * directories. Resolve parses a path, checks its drive with Ready and has Locate walk down from
 * the root, taking directories found earlier from found_dirs_ and asking LookUp for the rest. A
 * caller looks at the result's error first and gets the host path to use from Followed. Kept
 * directories are not checked again, so a removal or rename must be followed by ForgetDirectories.
 */
#include "platform/dos_drives.h"

#include <sys/stat.h>

#include <cstddef>
#include <vector>

#include "platform/doserror.h"
#include "platform/host_file.h"
#include "platform/host_path.h"

namespace vrn::platform {

int ResolvedPath::MissingError() const {
  return dirs_exist ? doserr::kFileNotFound : doserr::kPathNotFound;
}

bool ResolvedPath::Stat(struct stat* out) const {
  if (st_known) {
    *out = st;
    return true;
  }
  return ::stat(host.c_str(), out) == 0;
}

bool ResolvedPath::IsDirectory() const {
  struct stat s {};
  return Stat(&s) && S_ISDIR(s.st_mode);
}

DosDrives::DosDrives(std::array<std::string, kDosDrives> roots, const std::string& start,
                     bool start_canonical)
    : roots_(std::move(roots)) {
  for (std::string& root : roots_) {
    if (!root.empty()) root = NormalPath(AbsolutePath(root));
  }
  StartIn(start, start_canonical);
}

void DosDrives::StartIn(const std::string& start_directory, bool start_canonical) {
  std::optional<std::string> start;
  if (start_canonical) {
    start = start_directory;
  } else if (!start_directory.empty()) {
    start = CanonicalPath(start_directory);
  }
  std::optional<DrivePlace> held;
  if (start && !start->empty() && (*start)[0] == '/') held = DriveHolding(*start);
  if (!held) {
    current_ = kDriveC;
    // C: stays current when it is ready, and also when no drive is.
    for (int d = 0; d < kDosDrives; ++d) {
      if (Ready(d) && !Ready(kDriveC)) {
        current_ = d;
        break;
      }
    }
    return;
  }
  current_ = held->drive;
  // The directories on the way down to it exist, with these names on disk: a look-up below the
  // working directory need not ask for them again.
  std::string dir = roots_[held->drive];
  for (const std::string& name : held->parts) {
    // Keys begin with the root as spelled in roots_, not with the start directory, because Locate
    // builds its paths from there.
    std::string key = JoinPath(dir, name);
    dir = key;
    found_dirs_.emplace(std::move(key), FoundDir{name, false});
  }
  cwd_[held->drive] = std::move(held->parts);
}

std::optional<DosDrives::DrivePlace> DosDrives::DriveHolding(const std::string& dir) const {
  // Roots are told by device and inode, so that a root reached through a symbolic link needs no
  // resolving.
  std::vector<std::string> parts = PathComponents(dir);
  // Called for its side effect: it fills root_ids_, which the comparison below reads.
  for (int d = 0; d < kDosDrives; ++d) Ready(d);
  // Goes from dir itself up to /: for /home/u/dos the tries are /home/u/dos, /home/u, /home and /.
  // A root at /home/u matches with held at 2 and leaves the one part dos. When two drives share a
  // root, the lower letter wins.
  for (std::size_t held = parts.size() + 1; held-- > 0;) {
    std::string up = "/";
    for (std::size_t i = 0; i < held; ++i) up = JoinPath(up, parts[i]);
    struct stat st {};
    if (::stat(up.c_str(), &st) != 0) continue;
    for (int d = 0; d < kDosDrives; ++d) {
      if (root_ids_[d] == std::pair(st.st_dev, st.st_ino)) {
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(held));
        return DrivePlace{d, std::move(parts)};
      }
    }
  }
  return std::nullopt;
}

std::string DosDrives::CurrentDirText(int drive) const {
  std::string out = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (std::size_t i = 0; i < cwd_[drive].size(); ++i) {
    if (i > 0) out += '\\';
    out += cwd_[drive][i];
  }
  return out;
}

bool DosDrives::Ready(int drive) const {
  if (drive < 0 || drive >= kDosDrives || roots_[drive].empty()) return false;
  if (root_ids_[drive]) return true;
  struct stat st {};
  if (::stat(roots_[drive].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // Success is kept for the run and not checked again; a failure is not kept, so the second
    // Ready in MakeRoot can find the directory just made.
    root_ids_[drive] = std::pair(st.st_dev, st.st_ino);
  }
  return root_ids_[drive].has_value();
}

bool DosDrives::MakeRoot(int drive) {
  if (drive != kDriveC || roots_[drive].empty() || Ready(drive)) return false;
  return MakeDirectories(roots_[drive], kPrivateDirectoryMode) && Ready(drive);
}

ResolvedPath DosDrives::Resolve(std::string_view path) const {
  ParsedDosPath parsed = ParseDosPath(path, current_, cwd_);
  ResolvedPath r;
  static_cast<DosPath&>(r) = std::move(parsed.path);
  r.error = parsed.error;
  if (r.error != doserr::kOk) return r;
  // A device is there on any drive.
  if (!Ready(r.drive)) {
    // A device on such a drive comes back without an error but with an empty host, as Locate has
    // not run.
    if (r.device == DosDevice::kNone) r.error = doserr::kDriveNotReady;
    return r;
  }
  Locate(r);
  return r;
}

void DosDrives::Locate(ResolvedPath& r) const {
  r.host = roots_[r.drive];
  r.exists = true;
  for (std::size_t i = 0; i < r.parts.size(); ++i) {
    const bool last = i + 1 == r.parts.size();
    // The last name is not taken from the kept directories, so exists and st come from LookUp.
    if (!last && r.dirs_exist && EnterKnownDirectory(r, r.parts[i])) continue;
    LookUp(r, r.parts[i], last);
  }
}

// A directory on the way that an earlier look-up found: entered by its name on disk.
bool DosDrives::EnterKnownDirectory(ResolvedPath& r, std::string& name) const {
  const auto known = found_dirs_.find(JoinPath(r.host, name));
  if (known == found_dirs_.end()) return false;
  name = known->second.name;
  r.maybe_link = r.maybe_link || known->second.maybe_link;
  r.host = JoinPath(r.host, name);
  return true;
}

// The next name, in the directory r has reached: its name on disk when it exists there, in
// upper case when it would be made anew.
void DosDrives::LookUp(ResolvedPath& r, std::string& name, bool last) const {
  std::optional<FoundEntry> found;
  // Below a missing directory nothing is searched: for \New\sub\a.txt with no New on disk, host
  // ends as NEW/SUB/A.TXT below the root, with dirs_exist and exists both false.
  if (r.dirs_exist) found = FindEntry(r.host, name, listings_);
  if (!found) {
    name = UpperName(name);
    r.host = JoinPath(r.host, name);
    if (last) {
      r.exists = false;
    } else {
      r.dirs_exist = false;
    }
    return;
  }
  std::string key = JoinPath(r.host, name);  // by the name as asked for
  name = found->name;
  r.host = JoinPath(r.host, name);
  r.maybe_link = r.maybe_link || !found->st_known;
  if (last) {
    r.st = found->st;
    r.st_known = found->st_known;
  } else if (found->st_known ? S_ISDIR(found->st.st_mode) : IsHostDirectory(r.host)) {
    found_dirs_.emplace(std::move(key), FoundDir{name, !found->st_known});
  } else {
    // What was found is not known to be a directory, so the names after it count as missing.
    r.dirs_exist = false;
  }
}

FollowedPath DosDrives::Followed(const ResolvedPath& r, bool follow_last) const {
  if (!r.maybe_link) return {doserr::kOk, r.host};
  return FollowLinks(roots_[r.drive], r.parts, follow_last);
}

void DosDrives::ChangeDirectory(const ResolvedPath& r) {
  // IsCurrentDirectory compares these parts exactly, so they must be the names as Resolve left
  // them.
  cwd_[r.drive] = r.parts;
  if (r.has_drive) current_ = r.drive;
}

}  // namespace vrn::platform
