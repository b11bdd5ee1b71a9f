/*
 * Gives DOS programs their files through host descriptors, with errno turned into DOS codes
 * wherever a code is returned. A HostFile owns its descriptor, and -1 marks it closed. Read and
 * Write repeat the host call until the request is met or cannot go on, and report the bytes moved
 * even after an error.
 */
#include "platform/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_path.h"
#include "platform/doserror.h"
#include "platform/host_path.h"

namespace vrn::platform {

HostFile::~HostFile() {
  if (fd_ >= 0) ::close(fd_);
}

int HostFile::ReleaseFd() {
  return std::exchange(fd_, -1);
}

int HostFile::Read(std::span<std::uint8_t> dst, std::size_t* got) {
  std::size_t done = 0;
  int err = doserr::kOk;
  if (fd_ < 0) {
    err = doserr::kFileNotOpen;
  } else {
    // The host may give less than was asked: for 512 bytes, a first read of 200 leaves 312 for the
    // next round.
    while (done < dst.size()) {
      const ssize_t n = ::read(fd_, dst.data() + done, dst.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = doserr::FromErrno(errno, false);
        break;
      }
      // The end of the file is no error: the caller sees kOk and a count below the size asked for.
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  if (got != nullptr) *got = done;
  return err;
}

int HostFile::Write(std::span<const std::uint8_t> src, std::size_t* put) {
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
      // Without this exit, a write that takes nothing would repeat forever.
      if (n == 0) {
        err = doserr::kDiskWriteError;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  if (put != nullptr) *put = done;
  return err;
}

int HostFile::Seek(std::int64_t position) {
  if (fd_ < 0) return doserr::kFileNotOpen;
  if (position < 0) return doserr::kSeekError;
  // A position past the end is accepted, and the file grows only when something is written there.
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
    return doserr::FromErrno(errno, false);
  }
  return doserr::kOk;
}

std::int64_t HostFile::Size() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

int HostFile::Close() {
  if (fd_ < 0) return doserr::kOk;
  // The descriptor is given up before the result is known, so the destructor cannot close it
  // again. After EINTR, Linux has already freed it, and a retry could hit a file opened since.
  return ::close(ReleaseFd()) == 0 || errno == EINTR ? doserr::kOk : doserr::FromErrno(errno, true);
}

bool HostFile::HostStatus(std::int64_t* modified_ns, std::uint64_t* inode) {
  HostFileStatus st;
  // The empty path with AT_EMPTY_PATH makes statx look at the open descriptor itself, so a rename
  // does not matter.
  if (fd_ < 0 || !StatusOf(fd_, "", AT_EMPTY_PATH, &st)) return false;
  *modified_ns = st.modified_ns;
  *inode = st.inode;
  return true;
}

int OpenFd(const std::string& host, int flags, mode_t mode, bool writing, int* fd) {
  do {
    *fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (*fd < 0 && errno == EINTR);
  return *fd < 0 ? doserr::FromErrno(errno, writing) : doserr::kOk;
}

bool MayWrite(const std::string& host, const struct stat& st) {
  if ((st.st_mode & S_IWUSR) == 0) return false;
  // AT_EACCESS checks with the effective user and group, as an open does, instead of the real
  // ones.
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0 || errno == EROFS;
}

mode_t NewFileMode(std::string_view path) {
  // Upper case lets "a.exe" match too; under a umask of 022 it gets 0755, and "a.txt" 0644.
  const std::string ext = UpperName(Extension(path));
  return ext == ".EXE" || ext == ".COM" ? 0777 : 0666;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st {};
  // Links are followed, so a link to a directory counts as one.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool StatusOf(int dir_fd, const char* path, int flags, HostFileStatus* out) {
  struct statx st {};
  if (::statx(dir_fd, path, flags, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_UID,
              &st) != 0) {
    return false;
  }
  out->regular = S_ISREG(st.stx_mode);
  // True only when flags hold AT_SYMLINK_NOFOLLOW; otherwise the link's target is described.
  out->link = S_ISLNK(st.stx_mode);
  out->size = static_cast<std::int64_t>(st.stx_size);
  out->modified_ns = static_cast<std::int64_t>(st.stx_mtime.tv_sec) * 1000000000 +
                     static_cast<std::int64_t>(st.stx_mtime.tv_nsec);
  out->inode = static_cast<std::uint64_t>(st.stx_ino);
  out->owner = st.stx_uid;
  return true;
}

}  // namespace vrn::platform
