/*
 * Sorts system error numbers into a few readable messages, while ErrorCode keeps the exact number.
 */
#include "platform/base/Exceptions.h"

#include <cerrno>

EInOutError EInOutError::FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return EInOutError("File not found", err);
    case EACCES:
    case EPERM:
    case EROFS:
      return EInOutError("File access denied", err);
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return EInOutError("Disk full", err);
    case EWOULDBLOCK:  // another program holds the file's lock
      return EInOutError("File in use", err);
    // Unlisted numbers still give a usable message: 5 reads "I/O error 5".
    default:
      return EInOutError("I/O error " + std::to_string(err), err);
  }
}
