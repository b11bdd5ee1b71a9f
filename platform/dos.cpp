/*
 * Turns DOS calls into Linux system calls. A call that takes a DOS path has the drives object
 * resolve it, gives back the error found there, and rules out devices and roots where they make no
 * sense. Before a call changes anything on disk it also asks for the followed path, whose error
 * stops it when a link may not be used. Failures of the host come back as DOS codes made from
 * errno. Drives, clock offset, fault hook and safe replace live in one Impl, so calls on DOS paths
 * and calls on host paths work with the same state.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_devices.h"
#include "platform/dos_drives.h"
#include "platform/dos_faults.h"
#include "platform/dos_lock.h"
#include "platform/doserror.h"
#include "platform/host_file.h"
#include "platform/host_path.h"
#include "platform/host_path_files.h"
#include "platform/safe_replace.h"

namespace vrn::platform {

struct Dos::Impl {
  // A null printer is replaced by an absent one, so printer is never null after construction and
  // can be dereferenced without a test.
  Impl(DosConfig config, std::function<LocalDateTime()> clock, std::unique_ptr<PrinterDevice> prn)
      : drives(std::move(config.drives), config.start_directory, config.start_directory_canonical),
        program_data(std::move(config.program_data)),
        installed_distribution_drive(config.installed_distribution_drive),
        version_major(config.version_major),
        version_minor(config.version_minor),
        now(std::move(clock)),
        printer(prn ? std::move(prn) : MakeAbsentPrinter()) {}

  // Open without the fault hook.
  Dos::OpenResult OpenFile(std::string_view path, FileMode mode);

  DosDrives drives;
  std::string program_data;
  int installed_distribution_drive;
  int version_major, version_minor;
  std::function<LocalDateTime()> now;
  std::unique_ptr<PrinterDevice> printer;
  std::int64_t day_offset = 0;  // SetDate's change of the date
  DosFaults faults;
  SafeReplace replace;
  // Members are initialised in the order they are declared, and this one is built from faults and
  // replace, so it has to stay below both.
  HostPathFiles host_files{faults, replace};
};

Dos::Dos(DosConfig config, std::function<LocalDateTime()> now,
         std::unique_ptr<PrinterDevice> printer)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(now), std::move(printer))) {}

// Defined here, where Impl is complete: the unique_ptr in the header could not delete a type that
// is only declared there.
Dos::~Dos() = default;

// The host's date moved by day_offset whole days, so the date keeps advancing at the host's
// midnight. If the host says 10 May and SetDate chose 7 May, the offset is -3, and on the host's
// 11 May this gives 8 May.
DosDate Dos::GetDate() const {
  const LocalDateTime t = impl_->now();
  DosDate d;
  CivilFromDays(DaysFromCivil(t.year, t.month, t.day) + impl_->day_offset, &d.year, &d.month,
                &d.day);
  // Worked out from the shifted date, since the host's own weekday would be wrong after a SetDate.
  d.day_of_week = DayOfWeek(d.year, d.month, d.day);
  return d;
}

bool Dos::SetDate(int year, int month, int day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const std::int64_t days = DaysFromCivil(year, month, day);
  int y = 0, mo = 0, da = 0;
  // The date is turned into a day count and back. Only a date that exists comes through unchanged,
  // so no table of month lengths or leap years is needed here.
  CivilFromDays(days, &y, &mo, &da);
  if (y != year || mo != month || da != day) return false;  // 31 April, 29 February 1991, ...
  const LocalDateTime t = impl_->now();
  // Measured from the host's date, not from the date GetDate shows, so a second SetDate replaces
  // the first instead of adding to it.
  impl_->day_offset = days - DaysFromCivil(t.year, t.month, t.day);
  return true;
}

DosTime Dos::GetTime() const {
  const LocalDateTime t = impl_->now();
  return DosTime{t.hour, t.minute, t.second, t.hundredths};
}

int Dos::VersionMajor() const {
  return impl_->version_major;
}
int Dos::VersionMinor() const {
  return impl_->version_minor;
}

int Dos::CurrentDrive() const {
  return impl_->drives.Current();
}

std::string Dos::CurrentDir(int drive) const {
  // Any number outside the drive range means the current drive, not only the default -1.
  if (drive < 0 || drive >= kDosDrives) drive = impl_->drives.Current();
  return impl_->drives.CurrentDirText(drive);
}

int Dos::ChDir(std::string_view path) {
  DosDrives& drives = impl_->drives;
  const ResolvedPath r = drives.Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  // Tested before existence, so that a drive without a usable directory is reported as not ready
  // and not as a missing path.
  if (!drives.Ready(r.drive)) return doserr::kDriveNotReady;
  if (!r.exists || !r.IsDirectory()) return doserr::kPathNotFound;
  drives.ChangeDirectory(r);
  return doserr::kOk;
}

int Dos::MkDir(std::string_view path) {
  if (const int err = impl_->faults.Fault(DosCall::kMkDir, path)) return err;
  DosDrives& drives = impl_->drives;
  ResolvedPath r = drives.Resolve(path);
  // The first result was made while the drive had no root directory, so the path is resolved again
  // once MakeRoot has made one. If that fails, r keeps kDriveNotReady and the next line returns
  // it.
  if (r.error == doserr::kDriveNotReady && drives.MakeRoot(r.drive)) r = drives.Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != DosDevice::kNone || r.parts.empty()) return doserr::kAccessDenied;
  if (!r.dirs_exist) return doserr::kPathNotFound;
  if (r.exists) return doserr::kAccessDenied;
  const FollowedPath followed = drives.Followed(r, false);
  if (followed.error != doserr::kOk) return followed.error;
  // A disk of the emulated PC is the user's own: others may neither read it nor write it.
  if (::mkdir(followed.path.c_str(), kPrivateDirectoryMode) != 0) {
    return doserr::FromErrno(errno, true);
  }
  return doserr::kOk;
}

int Dos::RmDir(std::string_view path) {
  DosDrives& drives = impl_->drives;
  const ResolvedPath r = drives.Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != DosDevice::kNone) return doserr::kAccessDenied;
  if (!r.exists || !r.IsDirectory()) return doserr::kPathNotFound;
  // Neither a root nor the current directory of its drive can be removed.
  if (r.parts.empty() || drives.IsCurrentDirectory(r)) return doserr::kAccessDenied;
  const FollowedPath followed = drives.Followed(r, false);
  if (followed.error != doserr::kOk) return followed.error;
  if (::rmdir(followed.path.c_str()) != 0) return doserr::FromErrno(errno, true);
  // Done only after the removal succeeded, so that the drives do not go on using what they
  // remember of a directory that is gone.
  drives.ForgetDirectories();
  return doserr::kOk;
}

std::int64_t Dos::DiskFree(int drive) const {
  const DosDrives& drives = impl_->drives;
  // Here 0 is the current drive and 1 is A:, while the drives object counts from 0 = A:. So 3
  // becomes index 2, drive C:.
  const int d = drive == 0 ? drives.Current() : drive - 1;
  if (!drives.Ready(d)) return -1;
  struct statvfs s {};
  if (::statvfs(drives.Root(d).c_str(), &s) != 0) return -1;
  // Counts the blocks an ordinary user may still fill, without those kept for root, in units of
  // f_frsize: 1000 blocks of 4096 bytes give 4096000. Both factors are widened first so that the
  // product is formed in 64 bits.
  return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
}

Dos::OpenResult Dos::Open(std::string_view path, FileMode mode) {
  return impl_->faults.Opened(path, [&] { return impl_->OpenFile(path, mode); });
}

// Devices are answered first, whatever the mode, because they have no host file to check. The
// checks that follow run before the switch, so a refused open has not created or truncated
// anything.
Dos::OpenResult Dos::Impl::OpenFile(std::string_view path, FileMode mode) {
  const ResolvedPath r = drives.Resolve(path);
  if (r.error != doserr::kOk) return {nullptr, r.error};
  if (r.device == DosDevice::kNull) return {OpenNullDevice(), doserr::kOk};
  if (r.device == DosDevice::kPrinter) return OpenPrinterDevice(*printer);
  const bool writing = mode != FileMode::kRead;
  if (r.parts.empty()) return {nullptr, doserr::kAccessDenied};  // the root directory
  const FollowedPath followed = drives.Followed(r, true);
  if (followed.error != doserr::kOk) return {nullptr, followed.error};
  const std::string& host = followed.path;
  struct stat st {};
  // st is filled only for an existing file. The replace modes below rely on the same condition
  // when they pass it on.
  if (r.exists) {
    if (!r.Stat(&st)) return {nullptr, doserr::FromErrno(errno, writing)};
    if (!S_ISREG(st.st_mode)) return {nullptr, doserr::kAccessDenied};  // a directory, a pipe
    // A replace never opens the old file for writing, and a rename needs rights only on the
    // directory, so a read-only file would be replaced without this test.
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
      // O_TRUNC empties an existing file at once, so its old contents are lost even if nothing is
      // written later; the replace modes avoid that.
      err = OpenFd(host, O_RDWR | O_CREAT | O_TRUNC, NewFileMode(host), true, &fd);
      if (err != doserr::kOk) return {nullptr, err};
      return {std::make_unique<HostFile>(fd, true), doserr::kOk};
    case FileMode::kReplace:
    case FileMode::kReplaceFlushedLater:
      if (!r.dirs_exist) return {nullptr, doserr::kPathNotFound};
      // A null status tells the replace that there is no old file. The directory-flush fault is
      // looked up by the DOS path, the name the hook knows the file by.
      return replace.Open(host, r.exists ? &st : nullptr, mode == FileMode::kReplaceFlushedLater,
                          faults.DirSyncFault(path));
  }
  // Reached only with a value that is no FileMode enumerator, as each case above returns.
  return {nullptr, doserr::kAccessDenied};
}

int Dos::Delete(std::string_view path) {
  // The hook is asked before the path is looked at, so an injected error wins over any real one
  // and the disk stays untouched.
  if (const int err = impl_->faults.Fault(DosCall::kDelete, path)) return err;
  const ResolvedPath r = impl_->drives.Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != DosDevice::kNone || r.parts.empty()) return doserr::kAccessDenied;
  if (!r.exists) return r.MissingError();
  // A link is removed itself, not what it leads to; but one that another user planted is not
  // the user's to remove.
  const FollowedPath followed = impl_->drives.Followed(r, true);
  if (followed.error != doserr::kOk) return followed.error;
  struct stat st {};
  // A failed stat does not end the call: a link that leads nowhere has nothing to stat, and unlink
  // then decides.
  if (r.Stat(&st)) {
    if (S_ISDIR(st.st_mode)) return doserr::kAccessDenied;
    // Linux lets a read-only file be unlinked when its directory is writable, so the DOS rule has
    // to be enforced here.
    if ((st.st_mode & S_IWUSR) == 0) return doserr::kAccessDenied;  // read-only
  }
  // Takes r.host and not followed.path, which is what makes the link itself go; followed served
  // only for its error.
  if (::unlink(r.host.c_str()) != 0) return doserr::FromErrno(errno, true);
  return doserr::kOk;
}

int Dos::Rename(std::string_view from, std::string_view to) {
  if (const int err = impl_->faults.Fault(DosCall::kRename, from)) return err;
  DosDrives& drives = impl_->drives;
  const ResolvedPath a = drives.Resolve(from);
  if (a.error != doserr::kOk) return a.error;
  const ResolvedPath b = drives.Resolve(to);
  if (b.error != doserr::kOk) return b.error;
  if (a.device != DosDevice::kNone || b.device != DosDevice::kNone) return doserr::kAccessDenied;
  if (a.parts.empty() || b.parts.empty()) return doserr::kAccessDenied;
  if (!a.exists) return a.MissingError();
  if (a.drive != b.drive) return doserr::kNotSameDevice;
  if (!b.dirs_exist) return doserr::kPathNotFound;
  // The look-up ignores case, so a new name that differs from an existing one only in case is
  // refused too.
  if (b.exists) return doserr::kAccessDenied;  // DOS never renames onto an existing name
  const FollowedPath from_host = drives.Followed(a, false);
  if (from_host.error != doserr::kOk) return from_host.error;
  const FollowedPath to_host = drives.Followed(b, false);
  if (to_host.error != doserr::kOk) return to_host.error;
  // Called ahead of both rename attempts, so one call covers either way of succeeding.
  drives.ForgetDirectories();
  const char* from_path = from_host.path.c_str();
  const char* to_path = to_host.path.c_str();
  // The kernel checks and renames in one step, so a file that appeared under the new name since
  // the look-up makes this fail instead of being overwritten.
  if (::renameat2(AT_FDCWD, from_path, AT_FDCWD, to_path, RENAME_NOREPLACE) == 0) {
    return doserr::kOk;
  }
  // EINVAL and ENOSYS mean that the file system or the kernel lacks this form of rename; any other
  // error is a real failure and must not lead to the plain rename.
  if (errno != EINVAL && errno != ENOSYS) return doserr::FromErrno(errno, true);
  // A file system without the no-replace rename: the check above has to do.
  if (::rename(from_path, to_path) != 0) return doserr::FromErrno(errno, true);
  return doserr::kOk;
}

// The result is cleared first, so it is defined on every error return; a device succeeds with 0.
int Dos::GetAttr(std::string_view path, std::uint8_t* attributes) const {
  *attributes = 0;
  if (const int err = impl_->faults.Fault(DosCall::kGetAttr, path)) return err;
  const ResolvedPath r = impl_->drives.Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != DosDevice::kNone) return doserr::kOk;
  if (!r.exists) return r.MissingError();
  struct stat st {};
  if (!r.Stat(&st)) return doserr::FromErrno(errno, false);
  if (S_ISDIR(st.st_mode)) {
    *attributes = attr::kDirectory;
  } else {
    *attributes = attr::kArchive;
    // Only the owner's write bit counts: a file with mode 0644 gives 20h, one with 0444 gives 21h.
    if ((st.st_mode & S_IWUSR) == 0) *attributes |= attr::kReadOnly;
  }
  return doserr::kOk;
}

// Only the read-only bit has an effect, through the host's write permissions. Hidden, system and
// archive are accepted but not stored, so GetAttr will not show them.
int Dos::SetAttr(std::string_view path, std::uint8_t attributes) {
  if (const int err = impl_->faults.Fault(DosCall::kSetAttr, path)) return err;
  const ResolvedPath r = impl_->drives.Resolve(path);
  if (r.error != doserr::kOk) return r.error;
  if (r.device != DosDevice::kNone) return doserr::kAccessDenied;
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
    // Only the owner gets the right to write back: 0666 made read-only becomes 0444, and clearing
    // the bit then gives 0644.
    mode |= S_IWUSR;
  }
  const FollowedPath followed = impl_->drives.Followed(r, true);
  if (followed.error != doserr::kOk) return followed.error;
  // Without a change of mode there is no chmod, so setting just the archive bit cannot fail for
  // lack of ownership.
  if (mode != (st.st_mode & 07777) && ::chmod(followed.path.c_str(), mode) != 0) {
    return doserr::FromErrno(errno, true);
  }
  return doserr::kOk;
}

Dos::LockResult Dos::LockDirectory(std::string_view path, std::span<const std::string_view> files) {
  if (const int err = impl_->faults.Fault(DosCall::kLock, path)) return {nullptr, err};
  const ResolvedPath r = impl_->drives.Resolve(path);
  if (r.error != doserr::kOk) return {nullptr, r.error};
  if (r.device != DosDevice::kNone) return {nullptr, doserr::kAccessDenied};
  if (!r.exists || !r.IsDirectory()) return {nullptr, doserr::kPathNotFound};
  const FollowedPath host = impl_->drives.Followed(r, true);
  if (host.error != doserr::kOk) return {nullptr, host.error};
  // Uses the followed path, and shares the directory listings the drives keep.
  return LockHostDirectory(host.path, files, impl_->drives.Listings());
}

std::optional<std::string> Dos::HostPath(std::string_view path) const {
  const ResolvedPath r = impl_->drives.Resolve(path);
  // An empty host path counts as none, even when the path resolved without an error.
  if (r.error != doserr::kOk || r.host.empty()) return std::nullopt;
  return r.host;
}

bool Dos::OnInstalledDistribution(std::string_view path) const {
  const ResolvedPath r = impl_->drives.Resolve(path);
  return r.error == doserr::kOk && r.drive == impl_->installed_distribution_drive;
}

Dos::OpenResult Dos::OpenProgramFile(std::string_view name) {
  const std::string& dir = impl_->program_data;
  // Separators, "." and ".." are refused so that the name can only mean an entry directly in the
  // program data directory.
  if (dir.empty() || name.empty() || !IsValidName(name) ||
      name.find_first_of("\\/") != std::string_view::npos || name == "." || name == "..") {
    return {nullptr, doserr::kFileNotFound};
  }
  std::optional<FoundEntry> entry = FindEntry(dir, std::string(name), impl_->drives.Listings());
  if (!entry) return {nullptr, doserr::kFileNotFound};
  const std::string host = JoinPath(dir, entry->name);
  // FindEntry knows the status only for an exact match that is no link. Otherwise stat asks now
  // and goes through a link, so the test for a regular file below applies to what it leads to.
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

// This call and the four host-path calls after it go straight to host_files and not through the
// drives, so DOS name rules and drive letters play no part in them.
Dos::HostFileRead Dos::ReadHostFile(std::string_view host_path, std::size_t max_size) {
  return impl_->host_files.Read(host_path, max_size);
}

Dos::OpenResult Dos::ReplaceHostFile(std::string_view host_path) {
  return impl_->host_files.Replace(host_path);
}

int Dos::ListHostDirectory(std::string_view host_path, std::vector<HostEntry>* entries) {
  return impl_->host_files.List(host_path, entries);
}

Dos::HostFileWritten Dos::WriteHostFile(std::string_view host_path, std::string_view bytes) {
  return impl_->host_files.Write(host_path, bytes);
}

int Dos::DeleteHostFile(std::string_view host_path, const HostEntry& expected) {
  return impl_->host_files.Delete(host_path, expected);
}

// host_files was built from the same faults object, so one hook serves both DOS paths and host
// paths.
void Dos::SetFaultHook(DosFaultHook hook) {
  impl_->faults.Set(std::move(hook));
}

}  // namespace vrn::platform
