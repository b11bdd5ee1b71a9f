#include "platform/dir_listings.h"

#include <ctime>
#include <utility>

#include "platform/dos_path.h"
#include "platform/host_path.h"

namespace vrn::platform {

namespace {

// A directory's timestamps only tell of a change made later than the time they carry, coarsely
// kept: a listing is kept only once the directory has not changed for this long, so that no change
// after the listing can leave them as they were.
constexpr std::time_t kSettledSeconds = 2;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool DirListings::Listing::Describes(const struct stat& st) const {
  return settled && st.st_dev == dev && st.st_ino == ino && SameTime(st.st_mtim, mtime) &&
         SameTime(st.st_ctim, ctime);
}

const std::vector<ListedEntry>* DirListings::Entries(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return nullptr;
  const auto found = kept_.find(dir);
  if (found != kept_.end() && found->second.Describes(st)) return &found->second.entries;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return nullptr;
  const std::time_t now = std::time(nullptr);
  Listing listing{
      st.st_dev,
      st.st_ino,
      st.st_mtim,
      st.st_ctim,
      {},
      now - st.st_mtim.tv_sec >= kSettledSeconds && now - st.st_ctim.tv_sec >= kSettledSeconds};
  while (dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry != "." && entry != "..") listing.entries.push_back({std::string(entry), e->d_type});
  }
  ::closedir(d);
  Listing& slot = kept_[dir];
  slot = std::move(listing);
  return &slot.entries;
}

std::optional<FoundEntry> FindEntry(const std::string& dir, const std::string& name,
                                    DirListings& listings) {
  FoundEntry found;
  if (::lstat(JoinPath(dir, name).c_str(), &found.st) == 0) {
    found.name = name;
    found.st_known = !S_ISLNK(found.st.st_mode);
    return found;
  }
  const std::vector<ListedEntry>* entries = listings.Entries(dir);
  if (entries == nullptr) return std::nullopt;
  std::optional<FoundEntry> best;
  for (const ListedEntry& entry : *entries) {
    if (SameName(entry.name, name) && (!best || entry.name < best->name)) {
      best = FoundEntry{entry.name};
    }
  }
  return best;
}

}  // namespace vrn::platform
