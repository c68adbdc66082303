// DOS error codes, as the file services answer them.
#pragma once

namespace dos {

enum ErrorCode : int {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidAccessCode = 12,
  kInvalidData = 13,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kUnknownUnit = 20,
  kNotReady = 21,
  kSeekError = 25,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
};

// The DOS code nearest to an errno value:
//   ENOENT                                   2  file not found
//   ENOTDIR ENAMETOOLONG ELOOP               3  path not found
//   EMFILE ENFILE                            4  too many open files
//   EACCES EPERM EISDIR EEXIST EBUSY
//   ETXTBSY ENOTEMPTY                        5  access denied
//   EBADF                                    6  invalid handle
//   ENOMEM                                   8  not enough memory
//   EINVAL                                  13  invalid data
//   EXDEV                                   17  not the same device
//   EROFS                                   19  write-protected disk
//   ENODEV ENXIO                            20  unknown unit
//   EAGAIN                                  21  drive not ready
//   ESPIPE EOVERFLOW                        25  seek error
//   ENOSPC EFBIG EDQUOT                     29  write fault (DOS had no "disk full" here)
//   EIO and anything else                   31  general failure
// ENOENT on a path whose directory is missing is answered 3 by the services themselves.
int FromErrno(int err);

}  // namespace dos
