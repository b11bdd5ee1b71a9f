// The drives of the emulated PC on the host: the host directory of each drive letter, the current
// drive and the current directory of each, and where a DOS path lies on the host. A path is taken
// apart first (platform/dos_path.h) and then looked up below its drive's directory, name by name,
// whatever the case of the names on disk (platform/dir_listings.h). What the look-ups found
// exists is kept for the run: the roots of the drives and the directories on the way.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dir_listings.h"
#include "platform/dos_path.h"
#include "platform/host_links.h"

namespace vrn::platform {

inline constexpr int kDriveC = 2;

// The permissions of a directory the programs make: a calendar is personal data.
inline constexpr mode_t kPrivateDirectoryMode = 0700;

// A DOS path and the host file behind it. parts hold the names as they are on disk where they
// exist; a name that does not exist is in upper case, as a file or directory made anew is named.
struct ResolvedPath : DosPath {
  int error = 0;  // as ParsedDosPath's, or 152 for a drive that is not ready
  std::string host;
  bool dirs_exist = true;  // every directory on the way exists
  bool exists = false;     // the named entry itself exists (the root always does)
  // An entry on the way below the drive's root is a symbolic link, or may be one (the look-up
  // did not tell): the path is only used once FollowLinks has let its links be followed.
  bool maybe_link = false;
  // What the named entry leads to, when the look-up found it out.
  struct stat st {};
  bool st_known = false;

  // The code for a name that does not exist.
  int MissingError() const;
  // What the host file is (as stat gives it), asking the host only when the look-up did not
  // tell; false with errno set when it cannot be told.
  bool Stat(struct stat* out) const;
  bool IsDirectory() const;
};

class DosDrives {
 public:
  // roots: the host directory of each drive, empty for a drive that is not ready. The run starts
  // in the host's working directory start (free of links, . and .. when start_canonical), on
  // the drive that holds it most closely: the drive whose root is the nearest of the directories
  // on the way up from it. When no drive holds it, on C: (or, when C: is not ready, the first
  // drive that is) at its root.
  DosDrives(std::array<std::string, kDosDrives> roots, const std::string& start,
            bool start_canonical);

  int Current() const { return current_; }
  // The current directory of a drive as "X:\DIR\SUB", "X:\" at the root.
  std::string CurrentDirText(int drive) const;
  // The host directory of a drive (normalised, from the root), empty when there is none.
  const std::string& Root(int drive) const { return roots_[drive]; }
  bool Ready(int drive) const;
  // A hard disk is always there: the host directory of C: that does not exist yet is an empty
  // disk, made when the first directory is made on it (never before: a run that makes nothing
  // leaves the host as it was). True when it was made now.
  bool MakeRoot(int drive);

  ResolvedPath Resolve(std::string_view path) const;
  // The host path r names, once the links on the way may be followed (FollowLinks); with
  // follow_last false the entry itself is meant.
  FollowedPath Followed(const ResolvedPath& r, bool follow_last) const;

  // r, an existing directory, becomes the current directory of its drive, and its drive the
  // current drive when r names it.
  void ChangeDirectory(const ResolvedPath& r);
  bool IsCurrentDirectory(const ResolvedPath& r) const { return r.parts == cwd_[r.drive]; }
  // After a removal or a rename: the directories on the way are looked up again.
  void ForgetDirectories() { found_dirs_.clear(); }
  // The listings of the directories where a name was missing, for every look-up of the run.
  DirListings& Listings() const { return listings_; }

 private:
  void StartIn(const std::string& start, bool start_canonical);
  // The drive whose root is the nearest of the directories on the way up from dir (a path from
  // the root, free of links, . and ..), and the names below that root down to dir.
  struct DrivePlace {
    int drive = 0;
    std::vector<std::string> parts;
  };
  std::optional<DrivePlace> DriveHolding(const std::string& dir) const;
  // The steps of Resolve on the host, down from the drive's root.
  void Locate(ResolvedPath& r) const;
  bool EnterKnownDirectory(ResolvedPath& r, std::string& name) const;
  void LookUp(ResolvedPath& r, std::string& name, bool last) const;

  std::array<std::string, kDosDrives> roots_;
  int current_ = kDriveC;
  DriveDirectories cwd_;

  // The device and inode of the root of each drive found.
  mutable std::array<std::optional<std::pair<dev_t, ino_t>>, kDosDrives> root_ids_{};
  // The directories found on the way to a file: the host path of a directory and a name as
  // asked for give the entry's name on disk.
  struct FoundDir {
    std::string name;
    bool maybe_link = false;  // it is, or may be, a symbolic link
  };
  mutable std::map<std::string, FoundDir, std::less<>> found_dirs_;
  mutable DirListings listings_;
};

}  // namespace vrn::platform
