#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/Exceptions.h"

namespace {

// Closes the descriptor when the scope ends unless it was closed on purpose.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FFd; }
  // The close is part of the write: its error (a delayed write failing) counts.
  int Close() {
    const int result = ::close(FFd);
    FFd = -1;
    return result;
  }

 private:
  int FFd;
};

// Removes the temporary file unless it has become the real one.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string path) : FPath(std::move(path)) {}
  ~TTemporaryFile() {
    if (!FKept) ::unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  const std::string& Path() const { return FPath; }
  void Keep() { FKept = true; }

 private:
  std::string FPath;
  bool FKept = false;
};

[[noreturn]] void ThrowErrno(int err) {
  throw EInOutError::FromErrno(err);
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A new file gets the usual permissions of a created file; a replaced one keeps its own.
mode_t ModeFor(const std::string& path) {
  struct stat old;
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

void WriteAll(int fd, std::string_view bytes, const TFileWriteCalls& calls) {
  while (!bytes.empty()) {
    const ssize_t written = calls.Write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (written == 0) ThrowErrno(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Makes the rename itself last. The file is already in place when this runs, so a failure here
// changes nothing the player could see and is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int TryReadFileBytes(const std::string& path, std::string& bytes) {
  TDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return errno;
  bytes.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  if (const int err = TryReadFileBytes(path, bytes)) ThrowErrno(err);
  return bytes;
}

const TFileWriteCalls& SystemFileWriteCalls() {
  static const TFileWriteCalls calls{::write, ::fsync};
  return calls;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const TFileWriteCalls& calls) {
  const std::filesystem::path target(path);
  const std::string folder =
      target.has_parent_path() ? target.parent_path().string() : std::string(".");
  // Writing over a file the player made read-only would otherwise succeed through the rename.
  if (FileExists(path) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    ThrowErrno(errno);
  const mode_t mode = ModeFor(path);

  std::string pattern = folder + "/." + target.filename().string() + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  TDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.Get() < 0) ThrowErrno(errno);
  TTemporaryFile temporary(name.data());

  if (::fchmod(file.Get(), mode) != 0) ThrowErrno(errno);
  WriteAll(file.Get(), bytes, calls);
  if (calls.Sync(file.Get()) != 0) ThrowErrno(errno);
  if (file.Close() != 0) ThrowErrno(errno);
  if (::rename(temporary.Path().c_str(), path.c_str()) != 0) ThrowErrno(errno);
  temporary.Keep();
  SyncFolder(folder);
}
