#include "platform/sound/CueFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes the descriptor when reading ends, however it ends.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : FDescriptor(descriptor) {}
  ~OpenFile() {
    if (FDescriptor >= 0) close(FDescriptor);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Descriptor() const { return FDescriptor; }

 private:
  int FDescriptor;
};

CueFileStatus Check(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return CueFileStatus::NotRegularFile;
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > MaxCueFileBytes)
    return CueFileStatus::TooLarge;
  return CueFileStatus::Read;
}

}  // namespace

CueFile ReadCueFile(const std::string& path) {
  CueFile cue;
  // Looked at before opening, so no device is ever opened, and again after: the path may have
  // been replaced in between. Without blocking, a FIFO with no writer opens at once.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return cue;
  cue.Status = Check(info);
  if (cue.Status != CueFileStatus::Read) return cue;
  const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Descriptor() < 0) {
    cue.Status = CueFileStatus::CannotOpen;
    return cue;
  }
  if (fstat(file.Descriptor(), &info) != 0) {
    cue.Status = CueFileStatus::ReadError;
    return cue;
  }
  cue.Status = Check(info);
  if (cue.Status != CueFileStatus::Read) return cue;

  // One byte more than allowed tells a file that grew since fstat from one that did not.
  cue.Bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  while (filled < cue.Bytes.size()) {
    const ssize_t got =
        read(file.Descriptor(), cue.Bytes.data() + filled, cue.Bytes.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      cue.Status = CueFileStatus::ReadError;
      cue.Bytes.clear();
      return cue;
    }
    filled += static_cast<std::size_t>(got);
    if (filled > MaxCueFileBytes) {
      cue.Status = CueFileStatus::TooLarge;
      cue.Bytes.clear();
      return cue;
    }
    if (filled == cue.Bytes.size()) cue.Bytes.resize(std::min(filled * 2, MaxCueFileBytes + 1));
  }
  cue.Bytes.resize(filled);
  return cue;
}
