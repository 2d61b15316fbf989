#pragma once

#include <stdexcept>
#include <string>

// Every failure the game reports is one of these; the event boundary shows its message.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation failed.
class EInOutError : public Exception {
 public:
  EInOutError(const std::string& message, int errorCode)
      : Exception(message), ErrorCode(errorCode) {}
  // Builds the error from a system error number, with the game's own wording for it.
  static EInOutError FromErrno(int err);

  const int ErrorCode;
};

// A text did not convert into a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A control could not open the file it was asked to load.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};
