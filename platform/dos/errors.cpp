/*
 * One switch turns an errno into the nearest DOS code; several errnos share a code, so the
 * original cannot be recovered from the answer.
 */
#include "platform/dos/errors.h"

#include <cerrno>

namespace dos {

int FromErrno(int err) {
  switch (err) {
    // Zero means success, so a caller on a failure path must pass the errno before another call
    // changes it.
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case EEXIST: case EBUSY: case ETXTBSY:
    case ENOTEMPTY:
      return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kNotEnoughMemory;
    case EINVAL: return kInvalidData;
    case EXDEV: return kNotSameDevice;
    case EROFS: return kWriteProtected;
    case ENODEV: case ENXIO: return kUnknownUnit;
    case EAGAIN: return kNotReady;
    case ESPIPE: case EOVERFLOW: return kSeekError;
    case ENOSPC: case EFBIG: case EDQUOT: return kWriteFault;
    default: return kGeneralFailure;
  }
}

}  // namespace dos
