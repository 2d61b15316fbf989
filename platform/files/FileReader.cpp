#include "platform/files/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/files/Descriptor.h"

namespace {

TFileStart Refused(TReadOutcome outcome, int error) {
  TFileStart refused;
  refused.Outcome = outcome;
  refused.Error = error;
  return refused;
}

// Why the file is not read, or nothing when it is.
std::optional<TFileStart> Refusal(const struct stat& info, const TReadBound& bound) {
  if (const int error = KindError(info.st_mode))
    return Refused(TReadOutcome::NotRegularFile, error);
  if (bound.WholeFileOnly &&
      (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > bound.Bytes))
    return Refused(TReadOutcome::TooLarge, EFBIG);
  return std::nullopt;
}

}  // namespace

int KindError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : EINVAL;
}

TFileStart ReadRegularFile(const std::string& path, const TReadBound& bound) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Refused(TReadOutcome::CannotOpen, errno);
  if (std::optional<TFileStart> refused = Refusal(info, bound)) return *refused;
  // Without blocking, a FIFO put in the file's place since opens at once, and is refused below.
  const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return Refused(TReadOutcome::CannotOpen, errno);
  if (::fstat(file.Get(), &info) != 0) return Refused(TReadOutcome::ReadError, errno);
  if (std::optional<TFileStart> refused = Refusal(info, bound)) return *refused;

  // A whole file is read with one byte more than allowed, which tells a file that grew since
  // fstat from one that did not. Pieces grow with what has been read, so a check of all of it
  // after each piece costs no more in all than reading twice.
  const std::size_t limit = bound.WholeFileOnly ? bound.Bytes + 1 : bound.Bytes;
  constexpr std::size_t FirstPiece = 4096;
  TFileStart start;
  start.Outcome = TReadOutcome::Read;
  std::string& bytes = start.Bytes;
  while (bytes.size() < limit && !(bound.Enough && bound.Enough(bytes))) {
    const std::size_t piece = std::min(std::max(FirstPiece, bytes.size()), limit - bytes.size());
    const std::size_t had = bytes.size();
    bytes.resize(had + piece);
    const ssize_t got = ::read(file.Get(), bytes.data() + had, piece);
    if (got < 0) {
      bytes.resize(had);
      if (errno == EINTR) continue;
      return Refused(TReadOutcome::ReadError, errno);
    }
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  if (bound.WholeFileOnly && bytes.size() > bound.Bytes)
    return Refused(TReadOutcome::TooLarge, EFBIG);
  return start;
}
