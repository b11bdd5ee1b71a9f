// A file open on the host, as the DOS services hand it to the programs, and the few looks at host
// files that the services share: whether one may be written, what a new one's permissions are,
// and what a file is as a listing tells it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace vrn::platform {

// An open host file, read and written at its position. Closed when destroyed.
class HostFile : public DosFile {
 public:
  HostFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  int Read(std::span<std::uint8_t> dst, std::size_t* got) override;
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override;
  int Seek(std::int64_t position) override;
  std::int64_t Size() override;
  int Close() override;
  bool HostStatus(std::int64_t* modified_ns, std::uint64_t* inode) override;

 protected:
  // The descriptor, -1 once the file is closed.
  int fd() const { return fd_; }
  // Takes the descriptor out of the file, which counts as closed from then on.
  int ReleaseFd();

 private:
  int fd_;
  bool writable_;
};

// Opens a host file (retrying when a signal interrupts): 0 or the DOS code of the failure.
int OpenFd(const std::string& host, int flags, mode_t mode, bool writing, int* fd);

// Writes are refused on files whose read-only attribute is set (the owner's write bit is off),
// even for a user whom the host would let write them, and on files the host refuses.
bool MayWrite(const std::string& host, const struct stat& st);

// The permissions a new file is made with (before the umask): a program (.EXE, .COM) may be
// run, as it could be on the PC, so a copy of one runs like the original.
mode_t NewFileMode(std::string_view path);

bool IsHostDirectory(const std::string& path);

// What a host file is, as the listings of host directories tell it: statx with only what they
// need, which is cheaper than a whole stat (every file of a vdir is looked at by each sync).
struct HostFileStatus {
  bool regular = false;
  bool link = false;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  // nanoseconds since 1970
  std::uint64_t inode = 0;
  uid_t owner = 0;
};
// As statx(dir_fd, path, flags); false with errno set when the host cannot tell.
bool StatusOf(int dir_fd, const char* path, int flags, HostFileStatus* out);

}  // namespace vrn::platform
