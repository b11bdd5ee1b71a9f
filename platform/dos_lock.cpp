#include "platform/dos_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include "platform/dos_path.h"
#include "platform/doserror.h"
#include "platform/host_links.h"
#include "platform/host_path.h"
#include "platform/safe_replace.h"

namespace vrn::platform {

namespace {

// The directories a lock on dir has to cover, as canonical paths when there are several: dir
// itself, and the directories that hold the real files of those of its files that are symbolic
// links (ones that may be followed), each with the names of the files written there. The same
// look at dir gives the replacements in it (stale, once the lock is held: a program that held it
// before has committed or abandoned every replacement it made).
struct LockedDirectories {
  std::map<std::string, std::vector<std::string>> dirs;
  std::string self;                // dir's own entry in dirs
  std::vector<std::string> stale;  // the replacements in dir
};

LockedDirectories DirectoriesWritten(const std::string& dir,
                                     std::span<const std::string_view> files,
                                     DirListings& listings) {
  LockedDirectories out;
  const std::vector<std::string> own(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> linked;  // directory and name of a real file
  const std::vector<ListedEntry>* entries = listings.Entries(dir);
  if (entries != nullptr) {
    for (const ListedEntry& e : *entries) {
      if ((e.type != DT_LNK && e.type != DT_UNKNOWN) ||
          std::none_of(own.begin(), own.end(),
                       [&e](const std::string& file) { return SameName(e.name, file); })) {
        continue;
      }
      struct stat link {};
      if (::lstat(JoinPath(dir, e.name).c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) continue;
      // A link that may not be followed is never written through: nothing to lock for it.
      const FollowedPath real = FollowLinks(dir, {e.name}, true);
      struct stat st {};
      if (real.error != doserr::kOk || ::stat(real.path.c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode)) {
        continue;
      }
      linked.emplace_back(ParentPath(real.path), std::string(FileName(real.path)));
    }
  }
  // Alone, dir needs no canonical name: a lock holds the directory, whatever path opened it.
  // Beside the directories of linked files, it has to be told apart from them.
  out.self = linked.empty() ? dir : CanonicalPath(dir).value_or(dir);
  out.dirs[out.self] = own;
  for (auto& [where, name] : linked) out.dirs[where].push_back(std::move(name));
  if (entries != nullptr) out.stale = StaleReplacements(dir, *entries, out.dirs[out.self]);
  return out;
}

// The lock of a directory is a file in it that only the user can open (for a lock on the
// directory itself, reading it would do, and anyone who may list it could keep the user out).
constexpr std::string_view kLockFileName = ".vrn.lock";

// Opens the lock file of dir, making it the first time; *fd is -1 when the user cannot change
// anything in dir, where there is then nothing to keep other programs from.
int OpenLockFile(const std::string& dir, int* fd) {
  const std::string path = JoinPath(dir, kLockFileName);
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (int attempt = 0; attempt < 2; ++attempt) {
    do {
      *fd = ::open(path.c_str(), kFlags);
    } while (*fd < 0 && errno == EINTR);
    if (*fd >= 0) return doserr::kOk;
    if (errno != ENOENT) break;
    *fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    if (*fd >= 0) {
      ::fchmod(*fd, 0600);  // whatever the umask
      // Made by root in another user's directory, it is that user's, as the files beside it.
      struct stat owner {};
      if (::geteuid() == 0 && ::stat(dir.c_str(), &owner) == 0 && owner.st_uid != 0 &&
          ::fchown(*fd, owner.st_uid, owner.st_gid) != 0) {
        // Not fatal: root's lock file keeps the owner out only while root has not run again.
      }
      return doserr::kOk;
    }
    if (errno != EEXIST) break;
  }
  const int err = errno;
  *fd = -1;
  if ((err == EACCES || err == EPERM || err == EROFS) &&
      ::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) != 0) {
    return doserr::kOk;
  }
  // A lock file the user cannot open (another's, or a link planted in its place) keeps the
  // directory out of reach, as a lock held would.
  return err == EACCES || err == EPERM || err == ELOOP ? doserr::kAccessDenied
                                                       : doserr::FromErrno(err, false);
}

class HostDirLock : public DirLock {
 public:
  explicit HostDirLock(std::vector<int> fds) : fds_(std::move(fds)) {}
  ~HostDirLock() override {
    for (int fd : fds_) ::close(fd);  // closing a descriptor releases its lock
  }
  HostDirLock(const HostDirLock&) = delete;
  HostDirLock& operator=(const HostDirLock&) = delete;

 private:
  std::vector<int> fds_;
};

void RemoveAll(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) ::unlink(JoinPath(dir, name).c_str());
}

}  // namespace

Dos::LockResult LockHostDirectory(const std::string& dir, std::span<const std::string_view> files,
                                  DirListings& listings) {
  // flock belongs to the open file description: a second opening, by this process or any
  // other, is refused while the first holds it. The directories are taken in one order
  // (canonical paths, sorted) and never waited for, so two programs can only both give up,
  // never wait for each other.
  const LockedDirectories locked = DirectoriesWritten(dir, files, listings);
  std::vector<int> fds;
  auto give_up = [&fds](int error) {
    for (int fd : fds) ::close(fd);
    return Dos::LockResult{nullptr, error};
  };
  for (const auto& [where, names] : locked.dirs) {
    int fd = -1;
    if (const int err = OpenLockFile(where, &fd); err != doserr::kOk) return give_up(err);
    if (fd < 0) continue;
    fds.push_back(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      return give_up(e == EWOULDBLOCK ? doserr::kAccessDenied : doserr::FromErrno(e, false));
    }
  }
  RemoveAll(dir, locked.stale);
  for (const auto& [where, names] : locked.dirs) {
    if (where == locked.self) continue;
    if (const std::vector<ListedEntry>* entries = listings.Entries(where)) {
      RemoveAll(where, StaleReplacements(where, *entries, names));
    }
  }
  return {std::make_unique<HostDirLock>(std::move(fds)), doserr::kOk};
}

}  // namespace vrn::platform
