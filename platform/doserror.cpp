/*
 * Turns a host errno into the DOS error code the file services report, with one switch that also
 * asks, for some values, whether the operation was writing.
 */
#include "platform/doserror.h"

#include <cerrno>

namespace vrn::platform::doserr {

int FromErrno(int err, bool writing) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
      return writing ? kWriteProtected : kAccessDenied;
    case EROFS:
      return kWriteProtected;
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      // The same errno gives two codes: ENOSPC is 101 after a write but 162 otherwise.
      return writing ? kDiskWriteError : kGeneralFailure;
    case ENXIO:
    case ENODEV:
      return kDriveNotReady;
    case EIO:
    // An errno not listed above also ends here.
    default:
      return kGeneralFailure;
  }
}

}  // namespace vrn::platform::doserr
