// DOS error codes as the file services report them. Critical errors (a drive that is not ready, a
// write-protected disk, ...) come as 150 plus the critical-error number, as the run time reports
// them; they never ask Abort, Retry, Ignore.
#pragma once

namespace vrn::platform::doserr {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kDiskReadError = 100;   // run-time: read failed or past the end
inline constexpr int kDiskWriteError = 101;  // run-time: write failed or disk full
inline constexpr int kFileNotOpen = 103;
inline constexpr int kWriteProtected = 150;
inline constexpr int kUnknownUnit = 151;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kCrcError = 154;
inline constexpr int kSeekError = 156;
inline constexpr int kSectorNotFound = 158;
inline constexpr int kPrinterOutOfPaper = 159;
inline constexpr int kWriteFault = 160;
inline constexpr int kReadFault = 161;
inline constexpr int kGeneralFailure = 162;
// Not a DOS code: the host refused to follow a symbolic link that another user made or could
// change (platform/host_links.h).
inline constexpr int kUntrustedLink = 190;

// The file is not there: it, or a directory on its path, does not exist.
inline constexpr bool IsMissing(int error) {
  return error == kFileNotFound || error == kPathNotFound;
}

// The DOS code for a host errno, for an operation that wrote (writing) or only read:
//   ENOENT 2 (the resolver reports 3 itself when a directory on the way is missing);
//   ENOTDIR, ENAMETOOLONG, ELOOP 3; EMFILE, ENFILE 4;
//   EACCES, EPERM 5 when reading, 150 when writing; EROFS 150;
//   EISDIR, EEXIST, ENOTEMPTY, EBUSY, ETXTBSY 5; EBADF 6; EXDEV 17;
//   ENOSPC, EDQUOT, EFBIG 101 when writing (the run time's disk write error), else 162;
//   ENXIO, ENODEV 152; EIO and everything else 162.
int FromErrno(int err, bool writing);

}  // namespace vrn::platform::doserr
