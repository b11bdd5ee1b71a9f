#include "platform/safe_replace.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <utility>

#include "platform/dos_path.h"
#include "platform/doserror.h"
#include "platform/host_file.h"
#include "platform/host_path.h"

namespace vrn::platform {

namespace {

constexpr std::string_view kReplaceTag = ".new-";
constexpr std::size_t kReplaceRandomDigits = 16;

using DeferredFlushes = std::set<std::string>;

// The new file of a replace: the writes go to temp; Close commits it over target.
class ReplaceFile : public HostFile {
 public:
  ReplaceFile(int fd, std::string temp, std::string target, std::function<int()> dir_sync_fault,
              std::shared_ptr<DeferredFlushes> deferred, bool flush_later, bool target_linked)
      : HostFile(fd, true),
        flush_later_(flush_later),
        target_linked_(target_linked),
        temp_(std::move(temp)),
        target_(std::move(target)),
        dir_sync_fault_(std::move(dir_sync_fault)),
        deferred_(std::move(deferred)) {}
  ~ReplaceFile() override {
    if (fd() < 0) return;
    ::close(ReleaseFd());
    // A replacement that was never closed (the program ended on an error half way through
    // writing it) is abandoned: the old file stays as it was.
    ::unlink(temp_.c_str());
  }

  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    const int err = HostFile::Write(src, put);
    if (err != doserr::kOk && write_error_ == doserr::kOk) write_error_ = err;
    return err;
  }

  int Close() override {
    if (fd() < 0) return doserr::kOk;
    const int descriptor = ReleaseFd();
    int err = write_error_;
    if (err == doserr::kOk && ::fsync(descriptor) != 0) err = doserr::FromErrno(errno, true);
    if (::close(descriptor) != 0 && errno != EINTR && err == doserr::kOk) {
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

 private:
  bool flush_later_ = false;
  bool target_linked_ = false;  // the file replaced has other names (hard links)
  bool links_split_ = false;
  std::string temp_, target_;
  std::function<int()> dir_sync_fault_;
  std::shared_ptr<DeferredFlushes> deferred_;
  int write_error_ = doserr::kOk;
  bool unconfirmed_ = false;
};

bool IsReplacementOfAny(std::string_view name, const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(),
                     [name](const std::string& file) { return IsReplacementOf(name, file); });
}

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

bool IsReplacementOf(std::string_view name, std::string_view file) {
  if (name.size() != 1 + file.size() + kReplaceTag.size() + kReplaceRandomDigits ||
      name[0] != '.' || !SameName(name.substr(1, file.size()), file) ||
      name.substr(1 + file.size(), kReplaceTag.size()) != kReplaceTag) {
    return false;
  }
  return name.substr(name.size() - kReplaceRandomDigits).find_first_not_of("0123456789abcdef") ==
         std::string_view::npos;
}

std::optional<std::string_view> ReplacedFileName(std::string_view name) {
  constexpr std::size_t kAround = 1 + kReplaceTag.size() + kReplaceRandomDigits;
  if (name.size() <= kAround || name[0] != '.') return std::nullopt;
  const std::string_view file = name.substr(1, name.size() - kAround);
  if (!IsReplacementOf(name, file)) return std::nullopt;
  return file;
}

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

bool FlushDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  ::close(fd);
  return flushed;
}

SafeReplace::SafeReplace() : deferred_flushes_(std::make_shared<DeferredFlushes>()) {}

SafeReplace::~SafeReplace() {
  // The changes of name no later replace flushed reach the disk before the run ends.
  for (const std::string& dir : *deferred_flushes_) FlushDirectory(dir);
  deferred_flushes_->clear();
}

Dos::OpenResult SafeReplace::Open(const std::string& target, const struct stat* existing,
                                  bool flush_later, std::function<int()> dir_sync_fault) {
  const std::string dir = ParentPath(target);
  const std::string stem = "." + std::string(FileName(target)) + std::string(kReplaceTag);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = JoinPath(dir, stem + RandomHex(kReplaceRandomDigits));
    int fd = -1;
    const int err = OpenFd(temp, O_RDWR | O_CREAT | O_EXCL, NewFileMode(target), true, &fd);
    if (err == doserr::kOk) {
      if (existing != nullptr) {
        // The replacement keeps the old file's owner and permissions.
        if (::geteuid() == 0 && ::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
          // Not fatal: the file then belongs to the one who wrote it.
        }
        ::fchmod(fd, existing->st_mode & 07777);
      }
      return {std::make_unique<ReplaceFile>(fd, temp, target, std::move(dir_sync_fault),
                                            deferred_flushes_, flush_later,
                                            existing != nullptr && existing->st_nlink > 1),
              doserr::kOk};
    }
    if (errno != EEXIST) return {nullptr, err};
  }
  return {nullptr, doserr::kAccessDenied};
}

}  // namespace vrn::platform
