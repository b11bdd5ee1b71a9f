#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/doserror.h"
#include "platform/host_links.h"
#include "platform/host_path.h"

namespace vrn::platform {

namespace {

constexpr int kDrives = 26;
constexpr int kDriveC = 2;

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// Names compare with the ASCII letters folded; other bytes (code page 437, or UTF-8 of host
// names) must be equal.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Control characters, wildcards and the characters DOS reserves for its own syntax never
// appear in a name.
bool IsValidName(std::string_view name) {
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' ||
        c == ':') {
      return false;
    }
  }
  return true;
}

enum class Device { kNone, kPrinter, kNull };

// The device a name stands for, in any directory and with any extension.
Device DeviceOf(std::string_view name) {
  const std::string base = Upper(name.substr(0, name.find('.')));
  if (base == "PRN" || base == "LPT1") return Device::kPrinter;
  if (base == "NUL") return Device::kNull;
  return Device::kNone;
}

// The permissions a new file is made with (before the umask): a program (.EXE, .COM) may be
// run, as it could be on the PC, so a copy of one runs like the original.
mode_t NewFileMode(std::string_view p) {
  const std::string ext = Upper(Extension(p));
  return ext == ".EXE" || ext == ".COM" ? 0777 : 0666;
}

// The permissions of a directory the programs make: a calendar is personal data.
constexpr mode_t kPrivateDirectoryMode = 0700;

bool IsDirectory(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An entry of a directory, and what it leads to when the look-up already tells (it is no
// symbolic link), so that the caller need not ask the host again.
struct FoundEntry {
  std::string name;
  struct stat st {};
  bool st_known = false;
};

// The names in a directory, as a listing of it found them, and the directory's state then: while
// a stat of the directory gives the same, no entry has been made, removed or renamed in it since.
struct ListedEntry {
  std::string name;
  unsigned char type = DT_UNKNOWN;  // as the directory's record gives it
};

struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{}, ctime{};
  std::vector<ListedEntry> entries;
  // The directory had been unchanged long enough for its timestamps to tell of any later change
  // (see kSettledSeconds); a listing that is not settled serves the look-up that made it only.
  bool settled = false;

  bool Describes(const struct stat& st) const {
    return settled && st.st_dev == dev && st.st_ino == ino && Same(st.st_mtim, mtime) &&
           Same(st.st_ctim, ctime);
  }
  static bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }
};

// A directory's timestamps only tell of a change made later than the time they carry, coarsely
// kept: a listing is kept only once the directory has not changed for this long, so that no change
// after the listing can leave them as they were.
constexpr std::time_t kSettledSeconds = 2;

using Listings = std::map<std::string, Listing, std::less<>>;

// The entries of dir, from a listing kept by an earlier look-up when it still describes the
// directory; nothing when the directory cannot be read.
const std::vector<ListedEntry>* ListDirectory(const std::string& dir, Listings& kept) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return nullptr;
  const auto found = kept.find(dir);
  if (found != kept.end() && found->second.Describes(st)) return &found->second.entries;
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
  Listing& slot = kept[dir];
  slot = std::move(listing);
  return &slot.entries;
}

// The entry of dir that matches name: the exact spelling when it exists, otherwise the first (in
// byte order) of the names that differ from it only in case. listings keeps what the directories
// held, for the next look-up of a name that is missing.
std::optional<FoundEntry> FindEntry(const std::string& dir, const std::string& name,
                                    Listings& listings) {
  FoundEntry found;
  if (::lstat(JoinPath(dir, name).c_str(), &found.st) == 0) {
    found.name = name;
    found.st_known = !S_ISLNK(found.st.st_mode);
    return found;
  }
  const std::vector<ListedEntry>* entries = ListDirectory(dir, listings);
  if (entries == nullptr) return std::nullopt;
  std::optional<FoundEntry> best;
  for (const ListedEntry& entry : *entries) {
    if (SameName(entry.name, name) && (!best || entry.name < best->name)) {
      best = FoundEntry{entry.name};
    }
  }
  return best;
}

// The host file behind a DOS path, found by Dos::Impl::Resolve.
struct Resolved {
  int error = 0;  // 152 for a drive that is not ready, 3 for a malformed name
  int drive = 0;
  bool has_drive = false;
  Device device = Device::kNone;
  std::vector<std::string> parts;  // names below the drive's root, as on disk when they exist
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
  int MissingError() const { return dirs_exist ? doserr::kFileNotFound : doserr::kPathNotFound; }
  // What the host file is (as stat gives it), asking the host only when the look-up did not
  // tell; false with errno set when it cannot be told.
  bool Stat(struct stat* out) const {
    if (st_known) {
      *out = st;
      return true;
    }
    return ::stat(host.c_str(), out) == 0;
  }
  bool IsDirectory() const {
    struct stat s {};
    return Stat(&s) && S_ISDIR(s.st_mode);
  }
};

// Writes are refused on files whose read-only attribute is set (the owner's write bit is off),
// even for a user whom the host would let write them, and on files the host refuses.
bool MayWrite(const std::string& host, const struct stat& st) {
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0 || errno == EROFS;
}

int OpenFd(const std::string& host, int flags, mode_t mode, bool writing, int* fd) {
  do {
    *fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (*fd < 0 && errno == EINTR);
  return *fd < 0 ? doserr::FromErrno(errno, writing) : doserr::kOk;
}

// The directories whose flush replaces have left to a later one (FileMode::kReplaceFlushedLater).
using DeferredFlushes = std::set<std::string>;

// Flushes a directory to disk; false when the disk did not confirm it.
bool FlushDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  ::close(fd);
  return flushed;
}

// What a host file is, as the listings of host directories tell it: statx with only what they
// need, which is cheaper than a whole stat (every file of a vdir is looked at by each sync).
// The file, its size, its modification time in nanoseconds since 1970, its inode.
struct HostFileStatus {
  bool regular = false;
  bool link = false;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t inode = 0;
  uid_t owner = 0;
};
bool StatusOf(int dir_fd, const char* path, int flags, HostFileStatus* out) {
  struct statx st {};
  if (::statx(dir_fd, path, flags, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_UID,
              &st) != 0) {
    return false;
  }
  out->regular = S_ISREG(st.stx_mode);
  out->link = S_ISLNK(st.stx_mode);
  out->size = static_cast<std::int64_t>(st.stx_size);
  out->modified_ns = static_cast<std::int64_t>(st.stx_mtime.tv_sec) * 1000000000 +
                     static_cast<std::int64_t>(st.stx_mtime.tv_nsec);
  out->inode = static_cast<std::uint64_t>(st.stx_ino);
  out->owner = st.stx_uid;
  return true;
}

// A file on the host. In replace mode the writes go to temp; Close commits it over target.
class HostFile : public DosFile {
 public:
  HostFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
  HostFile(int fd, std::string temp, std::string target, std::function<int()> dir_sync_fault,
           std::shared_ptr<DeferredFlushes> deferred, bool flush_later, bool target_linked)
      : fd_(fd),
        writable_(true),
        replace_(true),
        flush_later_(flush_later),
        target_linked_(target_linked),
        temp_(std::move(temp)),
        target_(std::move(target)),
        dir_sync_fault_(std::move(dir_sync_fault)),
        deferred_(std::move(deferred)) {}
  ~HostFile() override {
    if (fd_ < 0) return;
    ::close(fd_);
    // A replacement that was never closed (the program ended on an error half way through
    // writing it) is abandoned: the old file stays as it was.
    if (replace_) ::unlink(temp_.c_str());
  }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  int Read(std::span<std::uint8_t> dst, std::size_t* got) override {
    std::size_t done = 0;
    int err = doserr::kOk;
    if (fd_ < 0) {
      err = doserr::kFileNotOpen;
    } else {
      while (done < dst.size()) {
        const ssize_t n = ::read(fd_, dst.data() + done, dst.size() - done);
        if (n < 0) {
          if (errno == EINTR) continue;
          err = doserr::FromErrno(errno, false);
          break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
      }
    }
    if (got != nullptr) *got = done;
    return err;
  }

  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    std::size_t done = 0;
    int err = doserr::kOk;
    if (fd_ < 0) {
      err = doserr::kFileNotOpen;
    } else if (!writable_) {
      err = doserr::kAccessDenied;
    } else {
      while (done < src.size()) {
        const ssize_t n = ::write(fd_, src.data() + done, src.size() - done);
        if (n < 0) {
          if (errno == EINTR) continue;
          err = doserr::FromErrno(errno, true);
          break;
        }
        if (n == 0) {
          err = doserr::kDiskWriteError;
          break;
        }
        done += static_cast<std::size_t>(n);
      }
    }
    if (put != nullptr) *put = done;
    if (err != doserr::kOk && replace_ && write_error_ == doserr::kOk) write_error_ = err;
    return err;
  }

  int Seek(std::int64_t position) override {
    if (fd_ < 0) return doserr::kFileNotOpen;
    if (position < 0) return doserr::kSeekError;
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
      return doserr::FromErrno(errno, false);
    }
    return doserr::kOk;
  }

  std::int64_t Size() override {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
  }

  int Close() override {
    if (fd_ < 0) return doserr::kOk;
    const int fd = std::exchange(fd_, -1);
    if (!replace_) {
      return ::close(fd) == 0 || errno == EINTR ? doserr::kOk : doserr::FromErrno(errno, true);
    }
    int err = write_error_;
    if (err == doserr::kOk && ::fsync(fd) != 0) err = doserr::FromErrno(errno, true);
    if (::close(fd) != 0 && errno != EINTR && err == doserr::kOk) {
      err = doserr::FromErrno(errno, true);
    }
    if (err == doserr::kOk && ::rename(temp_.c_str(), target_.c_str()) != 0) {
      err = doserr::FromErrno(errno, true);
    }
    if (err != doserr::kOk) {
      ::unlink(temp_.c_str());
      return err;
    }
    links_split_ = target_linked_;
    // The new name must reach the disk too, with those that earlier replaces left to this one.
    // Once the rename is done the new file is in place and the old one gone, so a failure here
    // can no longer undo the save: it is reported as a save the disk did not confirm, not as a
    // failed one.
    if (flush_later_) {
      deferred_->insert(ParentPath(target_));
      return doserr::kOk;
    }
    if (dir_sync_fault_ && dir_sync_fault_() != doserr::kOk) {
      unconfirmed_ = true;
      return doserr::kOk;
    }
    DeferredFlushes dirs = std::exchange(*deferred_, {});
    dirs.insert(ParentPath(target_));
    for (const std::string& dir : dirs) {
      if (!FlushDirectory(dir)) unconfirmed_ = true;
    }
    return doserr::kOk;
  }

  bool Unconfirmed() const override { return unconfirmed_; }
  bool LinksSplit() const override { return links_split_; }
  bool HostStatus(std::int64_t* modified_ns, std::uint64_t* inode) override {
    HostFileStatus st;
    if (fd_ < 0 || !StatusOf(fd_, "", AT_EMPTY_PATH, &st)) return false;
    *modified_ns = st.modified_ns;
    *inode = st.inode;
    return true;
  }

 private:
  int fd_;
  bool writable_;
  bool replace_ = false;
  bool flush_later_ = false;
  bool target_linked_ = false;  // the file replaced has other names (hard links)
  bool links_split_ = false;
  std::string temp_, target_;
  std::function<int()> dir_sync_fault_;
  std::shared_ptr<DeferredFlushes> deferred_;
  int write_error_ = doserr::kOk;
  bool unconfirmed_ = false;
};

// A file whose calls are first put to a test's fault hook.
class FaultyFile : public DosFile {
 public:
  FaultyFile(std::unique_ptr<DosFile> inner, const DosFaultHook* hook, std::string path)
      : inner_(std::move(inner)), hook_(hook), path_(std::move(path)) {}

  int Read(std::span<std::uint8_t> dst, std::size_t* got) override {
    if (const int err = Fault(DosCall::kRead)) {
      if (got != nullptr) *got = 0;
      return err;
    }
    return inner_->Read(dst, got);
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    if (const int err = Fault(DosCall::kWrite)) {
      if (put != nullptr) *put = 0;
      if (write_error_ == doserr::kOk) write_error_ = err;
      return err;
    }
    return inner_->Write(src, put);
  }
  int Seek(std::int64_t position) override {
    if (const int err = Fault(DosCall::kSeek)) return err;
    return inner_->Seek(position);
  }
  std::int64_t Size() override { return inner_->Size(); }
  int Close() override {
    if (closed_) return doserr::kOk;
    // As on the host: a replacement with a failed write is never committed.
    if (write_error_ != doserr::kOk) {
      closed_ = true;
      inner_.reset();
      return write_error_;
    }
    if (const int err = Fault(DosCall::kClose)) {
      // A replacement that cannot be committed is abandoned, as on the host.
      closed_ = true;
      inner_.reset();
      return err;
    }
    closed_ = true;
    return inner_->Close();
  }
  bool Unconfirmed() const override { return inner_ && inner_->Unconfirmed(); }
  bool LinksSplit() const override { return inner_ && inner_->LinksSplit(); }
  bool HostStatus(std::int64_t* modified_ns, std::uint64_t* inode) override {
    return inner_ && inner_->HostStatus(modified_ns, inode);
  }

 private:
  int Fault(DosCall call) const { return *hook_ ? (*hook_)(call, path_) : doserr::kOk; }

  std::unique_ptr<DosFile> inner_;
  const DosFaultHook* hook_;
  std::string path_;
  bool closed_ = false;
  int write_error_ = doserr::kOk;
};

// The new file of a safe replace is named "." + the target's name + ".new-" + 16 random hex
// digits: no DOS name looks like it (so no program of the system ever opens one by name), and
// no other program can guess it to take it first.
constexpr std::string_view kReplaceTag = ".new-";
constexpr std::size_t kReplaceRandomDigits = 16;

}  // namespace

std::string RandomHex(std::size_t digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(digits, '0');
  for (std::size_t at = 0; at < digits; at += 16) {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
      // No entropy to be had: the clock and the process still differ from run to run.
      timespec ts{};
      ::clock_gettime(CLOCK_MONOTONIC, &ts);
      value =
          (static_cast<std::uint64_t>(ts.tv_nsec) << 20) ^ static_cast<std::uint64_t>(ts.tv_sec) ^
          (static_cast<std::uint64_t>(::getpid()) << 44) ^ (static_cast<std::uint64_t>(at) << 8);
    }
    for (std::size_t i = at; i < digits && i < at + 16; ++i) {
      out[i] = kDigits[(value >> (4 * (i - at))) & 15];
    }
  }
  return out;
}

namespace {

// True for the name the safe replace gives a new file beside the file named file (compared as
// DOS names compare): "." + file + ".new-" + 16 random hex digits.
bool IsReplacementOf(std::string_view name, std::string_view file) {
  if (name.size() != 1 + file.size() + kReplaceTag.size() + kReplaceRandomDigits ||
      name[0] != '.' || !SameName(name.substr(1, file.size()), file) ||
      name.substr(1 + file.size(), kReplaceTag.size()) != kReplaceTag) {
    return false;
  }
  return name.substr(name.size() - kReplaceRandomDigits).find_first_not_of("0123456789abcdef") ==
         std::string_view::npos;
}

bool IsReplacementOfAny(std::string_view name, const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(),
                     [name](const std::string& file) { return IsReplacementOf(name, file); });
}

// The replacements that ended programs left in dir beside the files, among the entries: regular
// files of the user's or of the directory's owner (one that another user made is not the user's
// to remove, whatever its name).
std::vector<std::string> StaleReplacements(const std::string& dir,
                                           const std::vector<ListedEntry>& entries,
                                           const std::vector<std::string>& files) {
  std::vector<std::string> stale;
  std::optional<uid_t> dir_owner;
  for (const ListedEntry& e : entries) {
    if ((e.type != DT_REG && e.type != DT_UNKNOWN) || !IsReplacementOfAny(e.name, files)) continue;
    struct stat st {};
    if (::lstat(JoinPath(dir, e.name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!dir_owner) {
      struct stat d {};
      dir_owner = ::stat(dir.c_str(), &d) == 0 ? d.st_uid : ::geteuid();
    }
    if (st.st_uid == ::geteuid() || st.st_uid == *dir_owner) stale.push_back(e.name);
  }
  return stale;
}

void RemoveAll(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) ::unlink(JoinPath(dir, name).c_str());
}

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
                                     std::span<const std::string_view> files, Listings& listings) {
  LockedDirectories out;
  const std::vector<std::string> own(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> linked;  // directory and name of a real file
  const std::vector<ListedEntry>* entries = ListDirectory(dir, listings);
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

// NUL: takes any output and has nothing to read.
class NullFile : public DosFile {
 public:
  int Read(std::span<std::uint8_t>, std::size_t* got) override {
    if (got != nullptr) *got = 0;
    return doserr::kOk;
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    if (put != nullptr) *put = src.size();
    return doserr::kOk;
  }
  int Seek(std::int64_t) override { return doserr::kOk; }
  std::int64_t Size() override { return 0; }
  int Close() override { return doserr::kOk; }
};

// PRN: an opening of the printer device.
class PrinterFile : public DosFile {
 public:
  explicit PrinterFile(PrinterDevice& printer) : printer_(printer) {}
  ~PrinterFile() override { Close(); }
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;

  int Read(std::span<std::uint8_t>, std::size_t* got) override {
    if (got != nullptr) *got = 0;
    return open_ ? doserr::kOk : doserr::kFileNotOpen;
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    const int err = open_ ? printer_.Write(src) : doserr::kFileNotOpen;
    if (put != nullptr) *put = err == doserr::kOk ? src.size() : 0;
    return err;
  }
  int Seek(std::int64_t) override { return doserr::kOk; }
  std::int64_t Size() override { return 0; }
  int Close() override {
    if (!open_) return doserr::kOk;
    open_ = false;
    return printer_.Close();
  }

 private:
  PrinterDevice& printer_;
  bool open_ = true;
};

// The printer of a Dos built without one: always switched off.
class AbsentPrinter : public PrinterDevice {
 public:
  int Open() override { return doserr::kDriveNotReady; }
  int Write(std::span<const std::uint8_t>) override { return doserr::kDriveNotReady; }
  int Close() override { return doserr::kOk; }
};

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

std::string UserHome() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

// Where the build installs them beside bin/ (share/varnel and lib/varnel/dist).
std::string ProgramDataDirectory(const std::string& exe_dir) {
  return NormalPath(JoinPath(exe_dir, "../" VRN_INSTALL_DATA_DIR));
}

std::string DistributionDirectory(const std::string& exe_dir) {
  return NormalPath(JoinPath(exe_dir, "../" VRN_INSTALL_DIST_DIR));
}

DosConfig HostDosConfig(const std::string& exe_dir) {
  DosConfig config;
  std::string data_home;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    data_home = xdg;
  } else if (const std::string home = UserHome(); !home.empty()) {
    data_home = JoinPath(home, ".local/share");
  }
  if (!data_home.empty()) config.drives[kDriveC] = JoinPath(data_home, "vrn/C");
  const std::string distribution = DistributionDirectory(exe_dir);
  config.drives[0] = distribution;
  config.program_data = ProgramDataDirectory(exe_dir);
  config.drives['Z' - 'A'] = "/";
  // VRN_DRIVE_A .. VRN_DRIVE_Z, in one look through the environment (the first of a name
  // counts, as for getenv).
  constexpr std::string_view kDriveVariable = "VRN_DRIVE_";
  std::array<bool, kDrives> named{};
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view var = *entry;
    if (var.size() < kDriveVariable.size() + 2 ||
        var.substr(0, kDriveVariable.size()) != kDriveVariable ||
        var[kDriveVariable.size() + 1] != '=') {
      continue;
    }
    const char letter = var[kDriveVariable.size()];
    if (letter < 'A' || letter > 'Z' || named[letter - 'A']) continue;
    named[letter - 'A'] = true;
    const std::string_view value = var.substr(kDriveVariable.size() + 2);
    if (!value.empty()) config.drives[letter - 'A'] = AbsolutePath(value);
  }
  // A: is the installed distribution unless VRN_DRIVE_A named another directory.
  if (config.drives[0] == distribution) config.installed_distribution_drive = 0;
  config.start_directory = WorkingDirectory();
  if (config.start_directory.empty()) config.start_directory = "/";
  // The kernel gives the working directory without links, . or ..; "/" has none either.
  config.start_directory_canonical = true;
  return config;
}

struct Dos::Impl {
  DosConfig config;
  std::function<LocalDateTime()> now;
  std::unique_ptr<PrinterDevice> printer;
  int current_drive = kDriveC;
  std::array<std::vector<std::string>, kDrives> cwd;
  std::int64_t day_offset = 0;
  DosFaultHook fault_hook;
  // Shared with the replaces that are open, which may outlive the Dos.
  std::shared_ptr<DeferredFlushes> deferred_flushes = std::make_shared<DeferredFlushes>();

  // Open without the fault hook.
  Dos::OpenResult OpenHost(std::string_view path, FileMode mode);
  // A safe replace of a host path, without the fault hook.
  Dos::OpenResult ReplaceHost(std::string_view host_path);

  // The opening of path by open, first put to the fault hook; the file's calls then are too.
  template <typename OpenFn>
  Dos::OpenResult Opened(std::string_view path, OpenFn&& open) {
    if (!fault_hook) return open();
    if (const int err = Fault(DosCall::kOpen, path)) return {nullptr, err};
    Dos::OpenResult opened = open();
    if (opened.file) {
      opened.file =
          std::make_unique<FaultyFile>(std::move(opened.file), &fault_hook, std::string(path));
    }
    return opened;
  }

  int Fault(DosCall call, std::string_view path) const {
    return fault_hook ? fault_hook(call, path) : doserr::kOk;
  }

  // What the run found on the host, looked up once: the drives whose root is there, and the
  // directories on the way to a file (the host path of a directory and a name as asked for give
  // the entry's name on disk). Only what exists is kept; a removal or a rename forgets the
  // directories.
  // The device and inode of the root of each drive found.
  mutable std::array<std::optional<std::pair<dev_t, ino_t>>, kDrives> drive_root{};
  struct FoundDir {
    std::string name;
    bool maybe_link = false;  // it is, or may be, a symbolic link
  };
  mutable std::map<std::string, FoundDir, std::less<>> found_dirs;
  // The names in the directories where a name was missing (see ListDirectory).
  mutable Listings listings;

  // A hard disk is always there: the host directory of C: that does not exist yet is an empty
  // disk, made when the first directory is made on it (never before: a run that makes nothing
  // leaves the host as it was).
  bool MakeRoot(int drive) const {
    if (drive != kDriveC || config.drives[drive].empty() || DriveReady(drive)) return false;
    return MakeDirectories(config.drives[drive], kPrivateDirectoryMode) && DriveReady(drive);
  }

  bool DriveReady(int drive) const {
    if (drive < 0 || drive >= kDrives || config.drives[drive].empty()) return false;
    if (drive_root[drive]) return true;
    struct stat st {};
    if (::stat(config.drives[drive].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      drive_root[drive] = std::pair(st.st_dev, st.st_ino);
    }
    return drive_root[drive].has_value();
  }

  Resolved Resolve(std::string_view path) const {
    Resolved r;
    r.drive = current_drive;
    if (path.size() >= 2 && path[1] == ':') {
      const char letter = AsciiUpper(path[0]);
      if (letter < 'A' || letter > 'Z') {
        r.error = doserr::kPathNotFound;
        return r;
      }
      r.drive = letter - 'A';
      r.has_drive = true;
      path.remove_prefix(2);
    }
    const bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    if (!absolute) r.parts = cwd[r.drive];
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find_first_of("\\/", start);
      if (end == std::string_view::npos) end = path.size();
      std::string_view name = path.substr(start, end - start);
      start = end + 1;
      if (name == "." || name == "..") {
        // handled below
      } else {
        // Blanks and dots at the end are no part of a DOS name ("VRN " and "VRN." are VRN).
        while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
      }
      if (name.empty() || name == ".") continue;
      if (name == "..") {
        if (!r.parts.empty()) r.parts.pop_back();
        continue;
      }
      if (!IsValidName(name)) {
        r.error = doserr::kPathNotFound;
        return r;
      }
      r.parts.emplace_back(name);
    }
    if (!r.parts.empty()) r.device = DeviceOf(r.parts.back());
    if (!DriveReady(r.drive)) {
      if (r.device == Device::kNone) r.error = doserr::kDriveNotReady;
      return r;
    }
    r.host = config.drives[r.drive];
    r.exists = true;
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
      std::string& name = r.parts[i];
      const bool last = i + 1 == r.parts.size();
      std::string key;
      if (!last && r.dirs_exist) {
        key = JoinPath(r.host, name);
        if (const auto known = found_dirs.find(key); known != found_dirs.end()) {
          name = known->second.name;
          r.maybe_link = r.maybe_link || known->second.maybe_link;
          r.host = JoinPath(r.host, name);
          continue;
        }
      }
      std::optional<FoundEntry> found;
      if (r.dirs_exist) found = FindEntry(r.host, name, listings);
      if (found) {
        name = found->name;
        r.host = JoinPath(r.host, name);
        r.maybe_link = r.maybe_link || !found->st_known;
        if (last) {
          r.st = found->st;
          r.st_known = found->st_known;
        } else {
          if (found->st_known ? S_ISDIR(found->st.st_mode) : IsDirectory(r.host)) {
            found_dirs.emplace(std::move(key), FoundDir{name, !found->st_known});
          } else {
            r.dirs_exist = false;
          }
        }
      } else {
        name = Upper(name);  // a name made anew is upper case
        r.host = JoinPath(r.host, name);
        if (!last) r.dirs_exist = false;
      }
      if (last) r.exists = r.dirs_exist && found.has_value();
    }
    return r;
  }

  std::string DirText(int drive) const {
    std::string out = std::string(1, static_cast<char>('A' + drive)) + ":\\";
    for (std::size_t i = 0; i < cwd[drive].size(); ++i) {
      if (i > 0) out += '\\';
      out += cwd[drive][i];
    }
    return out;
  }

  // The host path r names, once the links on the way may be followed (FollowLinks); with
  // follow_last false the entry itself is meant.
  FollowedPath Followed(const Resolved& r, bool follow_last) const {
    if (!r.maybe_link) return {doserr::kOk, r.host};
    return FollowLinks(config.drives[r.drive], r.parts, follow_last);
  }

  // target: the host file to replace, without symbolic links (a link stays a link: the file it
  // leads to is the one replaced); st: its status as Open found it, when it exists.
  Dos::OpenResult OpenReplace(const Resolved& r, const std::string& target, const struct stat& st,
                              std::string_view dos_path, bool flush_later) {
    const bool existed = r.exists;
    const std::string dir = ParentPath(target);
    const std::string stem = "." + std::string(FileName(target)) + std::string(kReplaceTag);
    std::function<int()> dir_sync_fault;
    if (fault_hook) {
      dir_sync_fault = [this, path = std::string(dos_path)] {
        return Fault(DosCall::kDirSync, path);
      };
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string temp = JoinPath(dir, stem + RandomHex(kReplaceRandomDigits));
      int fd = -1;
      const int err = OpenFd(temp, O_RDWR | O_CREAT | O_EXCL, NewFileMode(target), true, &fd);
      if (err == doserr::kOk) {
        if (existed) {
          // The replacement keeps the old file's owner and permissions.
          if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not fatal: the file then belongs to the one who wrote it.
          }
          ::fchmod(fd, st.st_mode & 07777);
        }
        return {
            std::make_unique<HostFile>(fd, temp, target, std::move(dir_sync_fault),
                                       deferred_flushes, flush_later, existed && st.st_nlink > 1),
            doserr::kOk};
      }
      if (errno != EEXIST) return {nullptr, err};
    }
    return {nullptr, doserr::kAccessDenied};
  }
};

Dos::Dos(DosConfig config, std::function<LocalDateTime()> now,
         std::unique_ptr<PrinterDevice> printer)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.config = std::move(config);
  m.now = std::move(now);
  m.printer = printer ? std::move(printer) : std::make_unique<AbsentPrinter>();
  for (std::string& root : m.config.drives) {
    if (!root.empty()) root = NormalPath(AbsolutePath(root));
  }

  // Start in the host's working directory, on the drive that holds it most closely: the drive
  // whose root is the nearest of the directories on the way up from it. Roots are told by device
  // and inode, so that a root reached through a symbolic link needs no resolving.
  int best = -1;
  std::vector<std::string> best_parts;
  std::optional<std::string> start;
  if (m.config.start_directory_canonical) {
    start = m.config.start_directory;
  } else if (!m.config.start_directory.empty()) {
    start = CanonicalPath(m.config.start_directory);
  }
  if (start && !start->empty() && (*start)[0] == '/') {
    std::vector<std::string> parts = PathComponents(*start);
    for (int d = 0; d < kDrives; ++d) m.DriveReady(d);
    for (std::size_t held = parts.size() + 1; held-- > 0 && best < 0;) {
      std::string dir = "/";
      for (std::size_t i = 0; i < held; ++i) dir = JoinPath(dir, parts[i]);
      struct stat st {};
      if (::stat(dir.c_str(), &st) != 0) continue;
      for (int d = 0; d < kDrives; ++d) {
        if (m.drive_root[d] == std::pair(st.st_dev, st.st_ino)) {
          best = d;
          best_parts.assign(parts.begin() + static_cast<std::ptrdiff_t>(held), parts.end());
          break;
        }
      }
    }
  }
  if (best >= 0) {
    m.current_drive = best;
    // The directories on the way down to it exist, with these names on disk: a look-up below
    // the working directory need not ask for them again.
    std::string dir = m.config.drives[best];
    for (const std::string& name : best_parts) {
      std::string key = JoinPath(dir, name);
      dir = key;
      m.found_dirs.emplace(std::move(key), Impl::FoundDir{name, false});
    }
    m.cwd[best] = std::move(best_parts);
  } else {
    m.current_drive = kDriveC;
    for (int d = 0; d < kDrives; ++d) {
      if (m.DriveReady(d) && !m.DriveReady(kDriveC)) {
        m.current_drive = d;
        break;
      }
    }
  }
}

Dos::~Dos() {
  // The changes of name no later replace flushed reach the disk before the run ends.
  for (const std::string& dir : *impl_->deferred_flushes) FlushDirectory(dir);
  impl_->deferred_flushes->clear();
}

DosDate Dos::GetDate() const {
  const LocalDateTime t = impl_->now();
  DosDate d;
  CivilFromDays(DaysFromCivil(t.year, t.month, t.day) + impl_->day_offset, &d.year, &d.month,
                &d.day);
  d.day_of_week = DayOfWeek(d.year, d.month, d.day);
  return d;
}

bool Dos::SetDate(int year, int month, int day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const std::int64_t days = DaysFromCivil(year, month, day);
  int y = 0, mo = 0, da = 0;
  CivilFromDays(days, &y, &mo, &da);
  if (y != year || mo != month || da != day) return false;  // 31 April, 29 February 1991, ...
  const LocalDateTime t = impl_->now();
  impl_->day_offset = days - DaysFromCivil(t.year, t.month, t.day);
  return true;
}

DosTime Dos::GetTime() const {
  const LocalDateTime t = impl_->now();
  return DosTime{t.hour, t.minute, t.second, t.hundredths};
}

int Dos::VersionMajor() const {
  return impl_->config.version_major;
}
int Dos::VersionMinor() const {
  return impl_->config.version_minor;
}

int Dos::CurrentDrive() const {
  return impl_->current_drive;
}

std::string Dos::CurrentDir(int drive) const {
  if (drive < 0 || drive >= kDrives) drive = impl_->current_drive;
  return impl_->DirText(drive);
}

int Dos::ChDir(std::string_view path) {
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (!impl_->DriveReady(r.drive)) return doserr::kDriveNotReady;
  if (!r.exists || !r.IsDirectory()) return doserr::kPathNotFound;
  impl_->cwd[r.drive] = r.parts;
  if (r.has_drive) impl_->current_drive = r.drive;
  return doserr::kOk;
}

int Dos::MkDir(std::string_view path) {
  if (const int err = impl_->Fault(DosCall::kMkDir, path)) return err;
  Resolved r = impl_->Resolve(path);
  if (r.error == doserr::kDriveNotReady && impl_->MakeRoot(r.drive)) r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != Device::kNone || r.parts.empty()) return doserr::kAccessDenied;
  if (!r.dirs_exist) return doserr::kPathNotFound;
  if (r.exists) return doserr::kAccessDenied;
  const FollowedPath followed = impl_->Followed(r, false);
  if (followed.error != doserr::kOk) return followed.error;
  // A disk of the emulated PC is the user's own: others may neither read it nor write it.
  if (::mkdir(followed.path.c_str(), kPrivateDirectoryMode) != 0) {
    return doserr::FromErrno(errno, true);
  }
  return doserr::kOk;
}

int Dos::RmDir(std::string_view path) {
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != Device::kNone) return doserr::kAccessDenied;
  if (!r.exists || !r.IsDirectory()) return doserr::kPathNotFound;
  // Neither a root nor the current directory of its drive can be removed.
  if (r.parts.empty() || r.parts == impl_->cwd[r.drive]) return doserr::kAccessDenied;
  const FollowedPath followed = impl_->Followed(r, false);
  if (followed.error != doserr::kOk) return followed.error;
  if (::rmdir(followed.path.c_str()) != 0) return doserr::FromErrno(errno, true);
  impl_->found_dirs.clear();
  return doserr::kOk;
}

std::int64_t Dos::DiskFree(int drive) const {
  const int d = drive == 0 ? impl_->current_drive : drive - 1;
  if (!impl_->DriveReady(d)) return -1;
  struct statvfs s {};
  if (::statvfs(impl_->config.drives[d].c_str(), &s) != 0) return -1;
  return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
}

Dos::OpenResult Dos::Open(std::string_view path, FileMode mode) {
  return impl_->Opened(path, [&] { return impl_->OpenHost(path, mode); });
}

Dos::OpenResult Dos::Impl::OpenHost(std::string_view path, FileMode mode) {
  const Resolved r = Resolve(path);
  if (r.error != doserr::kOk) return {nullptr, r.error};
  if (r.device == Device::kNull) return {std::make_unique<NullFile>(), doserr::kOk};
  if (r.device == Device::kPrinter) {
    const int err = printer->Open();
    if (err != doserr::kOk) return {nullptr, err};
    return {std::make_unique<PrinterFile>(*printer), doserr::kOk};
  }
  const bool writing = mode != FileMode::kRead;
  if (r.parts.empty()) return {nullptr, doserr::kAccessDenied};  // the root directory
  const FollowedPath followed = Followed(r, true);
  if (followed.error != doserr::kOk) return {nullptr, followed.error};
  const std::string& host = followed.path;
  struct stat st {};
  if (r.exists) {
    if (!r.Stat(&st)) return {nullptr, doserr::FromErrno(errno, writing)};
    if (!S_ISREG(st.st_mode)) return {nullptr, doserr::kAccessDenied};  // a directory, a pipe
    if (writing && !MayWrite(host, st)) return {nullptr, doserr::kWriteProtected};
  }
  int fd = -1;
  int err = doserr::kOk;
  switch (mode) {
    case FileMode::kRead:
    case FileMode::kReadWrite:
      if (!r.exists) return {nullptr, r.MissingError()};
      err = OpenFd(host, writing ? O_RDWR : O_RDONLY, 0, writing, &fd);
      if (err != doserr::kOk) return {nullptr, err};
      return {std::make_unique<HostFile>(fd, writing), doserr::kOk};
    case FileMode::kCreate:
      if (!r.dirs_exist) return {nullptr, doserr::kPathNotFound};
      err = OpenFd(host, O_RDWR | O_CREAT | O_TRUNC, NewFileMode(host), true, &fd);
      if (err != doserr::kOk) return {nullptr, err};
      return {std::make_unique<HostFile>(fd, true), doserr::kOk};
    case FileMode::kReplace:
    case FileMode::kReplaceFlushedLater:
      if (!r.dirs_exist) return {nullptr, doserr::kPathNotFound};
      return OpenReplace(r, host, st, path, mode == FileMode::kReplaceFlushedLater);
  }
  return {nullptr, doserr::kAccessDenied};
}

int Dos::Delete(std::string_view path) {
  if (const int err = impl_->Fault(DosCall::kDelete, path)) return err;
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != Device::kNone || r.parts.empty()) return doserr::kAccessDenied;
  if (!r.exists) return r.MissingError();
  // A link is removed itself, not what it leads to; but one that another user planted is not
  // the user's to remove.
  const FollowedPath followed = impl_->Followed(r, true);
  if (followed.error != doserr::kOk) return followed.error;
  struct stat st {};
  if (r.Stat(&st)) {
    if (S_ISDIR(st.st_mode)) return doserr::kAccessDenied;
    if ((st.st_mode & S_IWUSR) == 0) return doserr::kAccessDenied;  // read-only
  }
  if (::unlink(r.host.c_str()) != 0) return doserr::FromErrno(errno, true);
  return doserr::kOk;
}

int Dos::Rename(std::string_view from, std::string_view to) {
  if (const int err = impl_->Fault(DosCall::kRename, from)) return err;
  const Resolved a = impl_->Resolve(from);
  if (a.error != doserr::kOk) return a.error;
  const Resolved b = impl_->Resolve(to);
  if (b.error != doserr::kOk) return b.error;
  if (a.device != Device::kNone || b.device != Device::kNone) return doserr::kAccessDenied;
  if (a.parts.empty() || b.parts.empty()) return doserr::kAccessDenied;
  if (!a.exists) return a.MissingError();
  if (a.drive != b.drive) return doserr::kNotSameDevice;
  if (!b.dirs_exist) return doserr::kPathNotFound;
  if (b.exists) return doserr::kAccessDenied;  // DOS never renames onto an existing name
  const FollowedPath from_host = impl_->Followed(a, false);
  if (from_host.error != doserr::kOk) return from_host.error;
  const FollowedPath to_host = impl_->Followed(b, false);
  if (to_host.error != doserr::kOk) return to_host.error;
  impl_->found_dirs.clear();
  const char* from_path = from_host.path.c_str();
  const char* to_path = to_host.path.c_str();
  if (::renameat2(AT_FDCWD, from_path, AT_FDCWD, to_path, RENAME_NOREPLACE) == 0) {
    return doserr::kOk;
  }
  if (errno != EINVAL && errno != ENOSYS) return doserr::FromErrno(errno, true);
  // A file system without the no-replace rename: the check above has to do.
  if (::rename(from_path, to_path) != 0) return doserr::FromErrno(errno, true);
  return doserr::kOk;
}

int Dos::GetAttr(std::string_view path, std::uint8_t* attributes) const {
  *attributes = 0;
  if (const int err = impl_->Fault(DosCall::kGetAttr, path)) return err;
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != Device::kNone) return doserr::kOk;
  if (!r.exists) return r.MissingError();
  struct stat st {};
  if (!r.Stat(&st)) return doserr::FromErrno(errno, false);
  if (S_ISDIR(st.st_mode)) {
    *attributes = attr::kDirectory;
  } else {
    *attributes = attr::kArchive;
    if ((st.st_mode & S_IWUSR) == 0) *attributes |= attr::kReadOnly;
  }
  return doserr::kOk;
}

int Dos::SetAttr(std::string_view path, std::uint8_t attributes) {
  if (const int err = impl_->Fault(DosCall::kSetAttr, path)) return err;
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != Device::kNone) return doserr::kAccessDenied;
  if (!r.exists) return r.MissingError();
  constexpr std::uint8_t kVolumeLabel = 0x08;
  if ((attributes & (attr::kDirectory | kVolumeLabel)) != 0) return doserr::kAccessDenied;
  struct stat st {};
  if (!r.Stat(&st)) return doserr::FromErrno(errno, false);
  // A directory's attributes do not govern who may write in it: nothing to change.
  if (S_ISDIR(st.st_mode)) return doserr::kOk;
  mode_t mode = st.st_mode & 07777;
  if ((attributes & attr::kReadOnly) != 0) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  const FollowedPath followed = impl_->Followed(r, true);
  if (followed.error != doserr::kOk) return followed.error;
  if (mode != (st.st_mode & 07777) && ::chmod(followed.path.c_str(), mode) != 0) {
    return doserr::FromErrno(errno, true);
  }
  return doserr::kOk;
}

Dos::LockResult Dos::LockDirectory(std::string_view path, std::span<const std::string_view> files) {
  if (const int err = impl_->Fault(DosCall::kLock, path)) return {nullptr, err};
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk) return {nullptr, r.error};
  if (r.device != Device::kNone) return {nullptr, doserr::kAccessDenied};
  if (!r.exists || !r.IsDirectory()) return {nullptr, doserr::kPathNotFound};
  const FollowedPath host = impl_->Followed(r, true);
  if (host.error != doserr::kOk) return {nullptr, host.error};
  // flock belongs to the open file description: a second opening, by this process or any
  // other, is refused while the first holds it. The directories are taken in one order
  // (canonical paths, sorted) and never waited for, so two programs can only both give up,
  // never wait for each other.
  const LockedDirectories locked = DirectoriesWritten(host.path, files, impl_->listings);
  std::vector<int> fds;
  auto give_up = [&fds](int error) {
    for (int fd : fds) ::close(fd);
    return LockResult{nullptr, error};
  };
  for (const auto& [dir, names] : locked.dirs) {
    int fd = -1;
    if (const int err = OpenLockFile(dir, &fd); err != doserr::kOk) return give_up(err);
    if (fd < 0) continue;
    fds.push_back(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      return give_up(e == EWOULDBLOCK ? doserr::kAccessDenied : doserr::FromErrno(e, false));
    }
  }
  RemoveAll(host.path, locked.stale);
  for (const auto& [dir, names] : locked.dirs) {
    if (dir == locked.self) continue;
    if (const std::vector<ListedEntry>* entries = ListDirectory(dir, impl_->listings)) {
      RemoveAll(dir, StaleReplacements(dir, *entries, names));
    }
  }
  return {std::make_unique<HostDirLock>(std::move(fds)), doserr::kOk};
}

std::optional<std::string> Dos::HostPath(std::string_view path) const {
  const Resolved r = impl_->Resolve(path);
  if (r.error != doserr::kOk || r.host.empty()) return std::nullopt;
  return r.host;
}

bool Dos::OnInstalledDistribution(std::string_view path) const {
  const Resolved r = impl_->Resolve(path);
  return r.error == doserr::kOk && r.drive == impl_->config.installed_distribution_drive;
}

Dos::OpenResult Dos::OpenProgramFile(std::string_view name) {
  const std::string& dir = impl_->config.program_data;
  if (dir.empty() || name.empty() || !IsValidName(name) ||
      name.find_first_of("\\/") != std::string_view::npos || name == "." || name == "..") {
    return {nullptr, doserr::kFileNotFound};
  }
  std::optional<FoundEntry> entry = FindEntry(dir, std::string(name), impl_->listings);
  if (!entry) return {nullptr, doserr::kFileNotFound};
  const std::string host = JoinPath(dir, entry->name);
  if (!entry->st_known && ::stat(host.c_str(), &entry->st) != 0)
    return {nullptr, doserr::kFileNotFound};
  if (!S_ISREG(entry->st.st_mode)) return {nullptr, doserr::kFileNotFound};
  int fd = -1;
  const int err = OpenFd(host, O_RDONLY, 0, false, &fd);
  if (err != doserr::kOk) return {nullptr, err};
  return {std::make_unique<HostFile>(fd, false), doserr::kOk};
}

PrinterDevice& Dos::Printer() {
  return *impl_->printer;
}

Dos::HostFileRead Dos::ReadHostFile(std::string_view host_path, std::size_t max_size) {
  HostFileRead result;
  const std::string host = AbsolutePath(host_path);
  OpenResult opened = impl_->Opened(host_path, [&]() -> OpenResult {
    if (host_path.empty()) return {nullptr, doserr::kFileNotFound};
    int fd = -1;
    const int err = OpenFd(host, O_RDONLY, 0, false, &fd);
    if (err != doserr::kOk) return {nullptr, err};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd);
      return {nullptr, doserr::kAccessDenied};
    }
    return {std::make_unique<HostFile>(fd, false), doserr::kOk};
  });
  if (!opened.file) {
    result.error = opened.error != 0 ? opened.error : doserr::kGeneralFailure;
    return result;
  }
  std::vector<std::uint8_t> chunk(65536);
  for (;;) {
    std::size_t got = 0;
    if (const int err = opened.file->Read(chunk, &got); err != doserr::kOk) {
      result.error = err;
      break;
    }
    if (got == 0) break;
    if (result.bytes.size() + got > max_size) {
      result.error = doserr::kInsufficientMemory;
      break;
    }
    result.bytes.append(reinterpret_cast<const char*>(chunk.data()), got);
  }
  const int closed = opened.file->Close();
  if (result.error == doserr::kOk) result.error = closed;
  if (result.error != doserr::kOk) result.bytes.clear();
  return result;
}

Dos::OpenResult Dos::ReplaceHostFile(std::string_view host_path) {
  return impl_->Opened(host_path, [&] { return impl_->ReplaceHost(host_path); });
}

Dos::OpenResult Dos::Impl::ReplaceHost(std::string_view host_path) {
  const std::string given = AbsolutePath(host_path);
  if (host_path.empty() || FileName(given).empty() || !IsDirectory(ParentPath(given))) {
    return {nullptr, doserr::kPathNotFound};
  }
  // A link the user names is followed as the data files' links are: never one that another user
  // planted or could swap.
  const FollowedPath followed =
      FollowLinks(ParentPath(given), {std::string(FileName(given))}, true);
  if (followed.error != doserr::kOk) return {nullptr, followed.error};
  Resolved r;
  r.host = followed.path;
  r.dirs_exist = IsDirectory(ParentPath(r.host));
  if (!r.dirs_exist) return {nullptr, doserr::kPathNotFound};
  struct stat st {};
  if (::lstat(r.host.c_str(), &r.st) == 0) {
    r.exists = true;
    r.st_known = !S_ISLNK(r.st.st_mode);
    if (!r.Stat(&st)) return {nullptr, doserr::FromErrno(errno, true)};
    if (!S_ISREG(st.st_mode)) return {nullptr, doserr::kAccessDenied};
    if (!MayWrite(r.host, st)) return {nullptr, doserr::kWriteProtected};
  } else if (errno != ENOENT) {
    return {nullptr, doserr::FromErrno(errno, true)};
  }
  return OpenReplace(r, r.host, st, host_path, false);
}

int Dos::ListHostDirectory(std::string_view host_path, std::vector<HostEntry>* entries) {
  entries->clear();
  if (const int err = impl_->Fault(DosCall::kOpen, host_path)) return err;
  const std::string dir = AbsolutePath(host_path);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return doserr::FromErrno(errno, false);
  const int dir_fd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    HostEntry entry;
    entry.name = std::string(name);
    HostFileStatus st;
    if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) &&
        StatusOf(dir_fd, e->d_name, AT_SYMLINK_NOFOLLOW, &st) && st.link &&
        FollowLinks(dir, {entry.name}, true).error == doserr::kUntrustedLink) {
      entry.untrusted_link = true;
    } else if (StatusOf(dir_fd, e->d_name, 0, &st) && st.regular) {
      entry.regular = true;
      entry.size = st.size;
      entry.modified_ns = st.modified_ns;
      entry.inode = st.inode;
    }
    entries->push_back(std::move(entry));
  }
  ::closedir(d);
  return doserr::kOk;
}

Dos::HostFileWritten Dos::WriteHostFile(std::string_view host_path, std::string_view bytes) {
  HostFileWritten result;
  OpenResult out = ReplaceHostFile(host_path);
  if (!out.file) {
    result.error = out.error != doserr::kOk ? out.error : doserr::kGeneralFailure;
    return result;
  }
  std::size_t put = 0;
  int err = out.file->Write(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &put);
  if (err == doserr::kOk && put != bytes.size()) err = doserr::kDiskWriteError;
  HostEntry& entry = result.entry;
  entry.name = std::string(FileName(AbsolutePath(host_path)));
  entry.regular = true;
  entry.size = static_cast<std::int64_t>(bytes.size());
  if (err == doserr::kOk && !out.file->HostStatus(&entry.modified_ns, &entry.inode)) {
    err = doserr::kGeneralFailure;
  }
  if (err != doserr::kOk) {
    out.file.reset();  // abandoned: the old file stays
    result.error = err;
    return result;
  }
  result.error = out.file->Close();
  result.unconfirmed = out.file->Unconfirmed();
  return result;
}

int Dos::DeleteHostFile(std::string_view host_path, const HostEntry& expected) {
  if (const int err = impl_->Fault(DosCall::kDelete, host_path)) return err;
  const std::string path = AbsolutePath(host_path);
  // Looked at as ListHostDirectory looks, so that the times compare.
  HostFileStatus st;
  if (!StatusOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, &st)) {
    return doserr::FromErrno(errno, false);
  }
  if ((!st.regular && !st.link) || st.owner != ::geteuid()) return doserr::kAccessDenied;
  if (!st.link && (st.size != expected.size || st.modified_ns != expected.modified_ns ||
                   st.inode != expected.inode)) {
    return doserr::kAccessDenied;
  }
  if (::unlink(path.c_str()) != 0) return doserr::FromErrno(errno, true);
  return doserr::kOk;
}

std::optional<std::string_view> ReplacedFileName(std::string_view name) {
  constexpr std::size_t kAround = 1 + kReplaceTag.size() + kReplaceRandomDigits;
  if (name.size() <= kAround || name[0] != '.') return std::nullopt;
  const std::string_view file = name.substr(1, name.size() - kAround);
  if (!IsReplacementOf(name, file)) return std::nullopt;
  return file;
}

void Dos::SetFaultHook(DosFaultHook hook) {
  impl_->fault_hook = std::move(hook);
}

}  // namespace vrn::platform
