// The look-up of a DOS name in a host directory, whatever the case of the name on disk, and the
// listings of directories it keeps for the next look-up: a directory is read again only once it
// has changed.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vrn::platform {

// A name in a directory, as a listing of it found it.
struct ListedEntry {
  std::string name;
  unsigned char type = DT_UNKNOWN;  // as the directory's record gives it
};

class DirListings {
 public:
  // The entries of dir (not . and ..), from the listing kept by an earlier look-up when it still
  // describes the directory; nothing when the directory cannot be read.
  const std::vector<ListedEntry>* Entries(const std::string& dir);

 private:
  // The names in a directory and the directory's state when they were read: while a stat of the
  // directory gives the same, no entry has been made, removed or renamed in it since.
  struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    std::vector<ListedEntry> entries;
    // The directory had been unchanged long enough for its timestamps to tell of any later
    // change; a listing that is not settled serves the look-up that made it only.
    bool settled = false;

    bool Describes(const struct stat& st) const;
  };
  std::map<std::string, Listing, std::less<>> kept_;
};

// An entry of a directory, and what it leads to when the look-up already tells (it is no
// symbolic link), so that the caller need not ask the host again.
struct FoundEntry {
  std::string name;
  struct stat st {};
  bool st_known = false;
};

// The entry of dir that matches name: the exact spelling when it exists, otherwise the first (in
// byte order) of the names that differ from it only in case.
std::optional<FoundEntry> FindEntry(const std::string& dir, const std::string& name,
                                    DirListings& listings);

}  // namespace vrn::platform
