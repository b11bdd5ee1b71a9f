// DOS services of the emulated PC on a Linux file system: files with DOS names on drive letters,
// the current drive and directory, the date and time, disk space, attributes, and a directory
// lock that keeps two programs of the system off one data directory.
//
// Names. A DOS path is "X:\DIR\FILE.EXT", "\DIR\FILE", "DIR\FILE" or "FILE" (a path without a
// drive is on the current drive, one without a leading backslash is relative to that drive's
// current directory); "/" separates like "\". Names match the host's names case-insensitively
// (an exact match wins when several differ only in case); a file or directory created anew gets
// its name in upper case. ".." never climbs above a drive's root. The device names PRN and LPT1
// (with any extension or directory) open the printer; NUL discards.
//
// Links and permissions. A symbolic link on the way to a file (below a drive's root) is followed
// only when it may be (platform/host_links.h): the user or root owns it and no other user can
// change the directory it lies in. Otherwise the service fails with kUntrustedLink and touches
// nothing (a removal, too, of a link another user planted). A directory the programs make (MkDir,
// and the host directory of C: with those above it that are missing) is the user's alone.
//
// Drives. Drive X: is a host directory: the one named by the environment variable VRN_DRIVE_X
// when set, otherwise C: is $XDG_DATA_HOME/vrn/C (~/.local/share/vrn/C when XDG_DATA_HOME is
// unset), A: the distribution directory installed with the running program, and Z: the host's
// root "/"
// (where the working directory lies when no other drive holds it). Other letters are not ready.
// The current directory at start is the host's working directory, on the drive whose directory
// holds it (the deepest one). A C: whose host directory does not exist is made by the first
// MkDir on it, and not ready until then.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/printer.h"

namespace vrn::platform {

struct DosDate {
  int year = 0, month = 0, day = 0;
  int day_of_week = 0;  // 0 = Sunday .. 6 = Saturday
};

struct DosTime {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// File attribute bits.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;  // the file cannot be written
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

enum class FileMode {
  kRead,       // an existing file, for reading
  kReadWrite,  // an existing file, for reading and writing
  kCreate,     // create, or truncate an existing file, for reading and writing
  // Rewrite a file safely: writes go to a new file beside it; Close() flushes it to disk and
  // renames it over the old one, so a failure at any point leaves the old file as it was. An
  // existing file that may not be written (read-only) is refused with 150, as a Create would be.
  kReplace,
  // As kReplace, but Close leaves the flush of the directory to the next kReplace that closes
  // (which flushes both directories), or to the end of the Dos: for a file whose new name may
  // reach the disk together with a later one's. The file systems that journal their directories
  // store the two changes of name in the order they were made, so the later file is never kept
  // without the earlier one.
  kReplaceFlushedLater,
};

// An open file or device. Operations return 0 or a DOS error code.
class DosFile {
 public:
  virtual ~DosFile() = default;
  // Reads up to dst.size() bytes at the file position into dst; *got is the count (0 at the end).
  virtual int Read(std::span<std::uint8_t> dst, std::size_t* got) = 0;
  // Writes src at the file position; *put is the count written (less on a full disk).
  virtual int Write(std::span<const std::uint8_t> src, std::size_t* put) = 0;
  virtual int Seek(std::int64_t position) = 0;
  virtual std::int64_t Size() = 0;
  // Closes the file (for kReplace: commits it). Closing twice is harmless.
  virtual int Close() = 0;
  // After a Close that succeeded: the new file has taken the old one's place, but the disk did
  // not confirm that the change of name is stored (the directory could not be flushed), so a
  // power loss might still bring the old file back. The save itself has not failed.
  virtual bool Unconfirmed() const { return false; }
  // After a Close that committed a replace: the old file had other names (hard links) beside
  // the one replaced, and those still name the old contents.
  virtual bool LinksSplit() const { return false; }
  // For a file on the host: its modification time (nanoseconds since 1970) and inode number as
  // they are now; false for a device.
  virtual bool HostStatus(std::int64_t* modified_ns, std::uint64_t* inode) {
    (void)modified_ns;
    (void)inode;
    return false;
  }
};

// The services a test can make fail, one call at a time.
enum class DosCall {
  kOpen,
  kRead,
  kWrite,
  kSeek,
  kClose,    // for a replace: the commit, before anything reaches the old file
  kDirSync,  // for a replace: the flush of the directory after the new name is in place
  kDelete,
  kRename,
  kGetAttr,
  kSetAttr,
  kMkDir,
  kLock,
};
// Gives, for a call and the DOS path it concerns (for the calls on an open file, the path it was
// opened by), the DOS error the call fails with, or 0 to let it run.
using DosFaultHook = std::function<int(DosCall call, std::string_view path)>;

struct DosConfig {
  // Host directory of each drive letter (a host path), index 0 = A:. Empty: the drive is not
  // ready.
  std::array<std::string, 26> drives;
  // The host's working directory at start.
  std::string start_directory;
  // start_directory is already free of symbolic links, . and .. (as the host gives its working
  // directory), so it need not be looked up again.
  bool start_directory_canonical = false;
  // The program data directory (the installed share/varnel, or the build tree's), where the
  // programs find the data files they ship with, such as the help file. Empty: none.
  std::string program_data;
  // The drive whose directory is the distribution installed with the programs (A: unless
  // VRN_DRIVE_A names another directory), or -1. Its files belong to the system, not to the
  // user: the set-up reads them without the write test it gives a diskette.
  int installed_distribution_drive = -1;
  // DOS version reported to the programs.
  int version_major = 5, version_minor = 0;
};

// The drive map from the environment (VRN_DRIVE_X, XDG_DATA_HOME, HOME) for a program whose
// executable lies in exe_dir, and the host working directory.
DosConfig HostDosConfig(const std::string& exe_dir);
// The distribution directory (drive A:) and the program data directory of a program whose
// executable lies in exe_dir: exe_dir/../lib/varnel/dist and exe_dir/../share/varnel.
std::string DistributionDirectory(const std::string& exe_dir);
std::string ProgramDataDirectory(const std::string& exe_dir);

// The name of the file whose safe replace (platform/safe_replace.h) made a new file of this name
// (".NAME.new-" and 16 hex digits beside NAME), or nothing for any other name.
std::optional<std::string_view> ReplacedFileName(std::string_view name);

// Random hexadecimal digits (lower case), from the kernel's entropy source.
std::string RandomHex(std::size_t digits);

// A held lock on a directory; released when destroyed.
class DirLock {
 public:
  virtual ~DirLock() = default;
};

class Dos {
 public:
  // now gives the host's local date and time; printer is the PRN device.
  Dos(DosConfig config, std::function<LocalDateTime()> now, std::unique_ptr<PrinterDevice> printer);
  ~Dos();

  // Date and time. SetDate changes the date this program sees for the rest of its run (the host
  // clock is never touched); it refuses dates outside 1980..2099 and impossible dates.
  DosDate GetDate() const;
  bool SetDate(int year, int month, int day);
  DosTime GetTime() const;
  int VersionMajor() const;
  int VersionMinor() const;

  // Drives are numbered 0 = A: here.
  int CurrentDrive() const;
  // The current directory of a drive (-1: the current drive) as "X:\DIR\SUB", "X:\" at the root.
  std::string CurrentDir(int drive = -1) const;
  // Changes the current directory; a drive in the path also becomes the current drive.
  int ChDir(std::string_view path);
  int MkDir(std::string_view path);
  int RmDir(std::string_view path);
  // Free bytes on a drive (0 = the current drive, 1 = A:, ...), or -1 for a drive that does not
  // exist or is not ready.
  std::int64_t DiskFree(int drive) const;

  struct OpenResult {
    std::unique_ptr<DosFile> file;
    int error = 0;
  };
  OpenResult Open(std::string_view path, FileMode mode);
  int Delete(std::string_view path);
  int Rename(std::string_view from, std::string_view to);
  int GetAttr(std::string_view path, std::uint8_t* attributes) const;
  int SetAttr(std::string_view path, std::uint8_t attributes);

  // Takes an exclusive lock on a directory for as long as the returned object lives. Fails with
  // kAccessDenied when another process holds it. The lock is a file in the directory, .vrn.lock,
  // made the first time, that only the user can open (root makes it its owner's); in a directory
  // the user cannot write, where nothing can be changed, none is taken. files names the files
  // the programs write in the directory: one of them that is a symbolic link (which may be
  // followed) is written where it leads, so the directory that holds the real file is locked as
  // well, and two data directories that share one VRN.DAT through links keep each other out.
  // Once the lock is held, the replacements of these files that a program ended before
  // committing (files of the user's, named exactly as the safe replace names them, beside the
  // files themselves) are removed: no program of the system can be writing them any more.
  struct LockResult {
    std::unique_ptr<DirLock> lock;
    int error = 0;
  };
  LockResult LockDirectory(std::string_view path, std::span<const std::string_view> files = {});

  // The host path a DOS path names (existing names resolved case-insensitively, missing ones in
  // upper case), or nothing when its drive is not ready.
  std::optional<std::string> HostPath(std::string_view path) const;
  // Whether a DOS path lies on the drive of the installed distribution (see DosConfig).
  bool OnInstalledDistribution(std::string_view path) const;
  // Opens a file the programs ship with, by its plain name (no drive or directory), for
  // reading, from the program data directory. kFileNotFound when it is not there.
  OpenResult OpenProgramFile(std::string_view name);

  // The printer device behind PRN.
  PrinterDevice& Printer();

  // Files named by host paths: the names a user gives a program that exchanges files with other
  // programs, which are no DOS names. A relative path is taken from the host's working directory.
  // The fault hook sees these calls with the host path (kOpen, and kRead, kWrite, kClose on the
  // file).
  //
  // The whole of a file (a pipe or a device is read to its end): kFileNotFound or kPathNotFound
  // when it is missing, kAccessDenied for a directory, kInsufficientMemory for one larger than
  // max_size.
  struct HostFileRead {
    std::string bytes;
    int error = 0;
  };
  HostFileRead ReadHostFile(std::string_view host_path, std::size_t max_size);
  // A safe replace of a host file, as FileMode::kReplace: the writes go to a new file in the same
  // directory, which Close flushes and renames over the old one (a symbolic link stays a link, and
  // the file it leads to is replaced). kPathNotFound when the directory does not exist,
  // kAccessDenied for a name that is a directory or a device, kWriteProtected for a file that may
  // not be written.
  OpenResult ReplaceHostFile(std::string_view host_path);
  // The entries of a host directory (not . and ..), in no particular order; for an entry that is
  // a regular file (or a link to one) its size and modification time. 0 or a DOS error code.
  // A symbolic link that may not be followed (see platform/host_links.h) is listed as no regular
  // file, with untrusted_link set.
  struct HostEntry {
    std::string name;
    bool regular = false;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // nanoseconds since 1970
    std::uint64_t inode = 0;
    bool untrusted_link = false;
  };
  int ListHostDirectory(std::string_view host_path, std::vector<HostEntry>* entries);
  // A host file written whole with bytes through ReplaceHostFile, and the entry it has then, as
  // ListHostDirectory lists it: its size, modification time and inode are taken before the new
  // file takes the old one's place, so that they are those of these bytes and of no change
  // another program makes afterwards.
  struct HostFileWritten {
    int error = 0;
    HostEntry entry;
    bool unconfirmed = false;  // as DosFile::Unconfirmed
  };
  HostFileWritten WriteHostFile(std::string_view host_path, std::string_view bytes);
  // Removes a host file, a symbolic link itself (never the file it leads to), when it is still
  // what expected lists (the same size, modification time and inode): 0; kFileNotFound when it
  // is gone; kAccessDenied, leaving it, for a directory, an entry another user owns, or a file
  // that changed since. The fault hook sees kDelete with the host path.
  int DeleteHostFile(std::string_view host_path, const HostEntry& expected);

  // For tests: every later call is first put to the hook, and fails with the error it gives.
  // An empty hook lets every call run.
  void SetFaultHook(DosFaultHook hook);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vrn::platform
