#include "platform/files/FileService.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/files/Descriptor.h"
#include "platform/files/FileReader.h"

namespace {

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

std::string FolderOf(const std::string& path) {
  const std::filesystem::path file(path);
  return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

std::string TemporaryNamePrefix(const std::string& path) {
  return "." + std::filesystem::path(path).filename().string() + ".";
}
constexpr std::size_t TemporaryNameRandomPart = 6;  // mkostemp's XXXXXX
constexpr std::time_t LeftoverAge = 60;             // seconds: no write in flight is that old

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + TemporaryNameRandomPart || !name.starts_with(prefix))
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A write killed half-way leaves its temporary file behind. One older than a minute belongs to
// no write still running, so it goes; younger ones may be another copy's file in flight.
void RemoveLeftovers(const std::string& folder, const std::string& path) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TemporaryNamePrefix(path);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, prefix)) continue;
    struct stat info;
    if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && now - info.st_mtime > LeftoverAge)
      ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

// The rewrite of a file whose folder takes no new file: truncate, write, flush. A failure
// part-way leaves the file incomplete, which is why it is only the fallback.
void WriteInPlace(const std::string& path, std::string_view bytes, const TFileWriteCalls& calls) {
  TDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) ThrowErrno(errno);
  WriteAll(file.Get(), bytes, calls);
  if (calls.Sync(file.Get()) != 0) ThrowErrno(errno);
  if (file.Close() != 0) ThrowErrno(errno);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string ReadFileStart(const std::string& path, std::size_t limit,
                          const std::function<bool(std::string_view)>& enough) {
  TFileStart start = ReadRegularFile(path, {limit, false, enough});
  if (start.Outcome != TReadOutcome::Read) ThrowErrno(start.Error);
  return std::move(start.Bytes);
}

std::string LinkTarget(const std::string& path) {
  std::filesystem::path current(path);
  // The system's own limit on the links of one path.
  constexpr int MaxLinks = 40;
  for (int links = 0; links <= MaxLinks; ++links) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) ThrowErrno(error.value());
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  ThrowErrno(ELOOP);
}

TFolderLock::TFolderLock(const std::string& path, std::chrono::milliseconds timeout)
    : FFolder(::open(FolderOf(LinkTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (FFolder.Get() < 0) return;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (::flock(FFolder.Get(), LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= end) {
      FFolder.Close();
      if (err == EWOULDBLOCK) ThrowErrno(err);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

const TFileWriteCalls& SystemFileWriteCalls() {
  static const TFileWriteCalls calls{::write, ::fsync};
  return calls;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const TFileWriteCalls& calls) {
  const std::string target = LinkTarget(path);
  const std::string folder = FolderOf(target);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    // Renaming over a device or a FIFO would replace it with a plain file.
    if (const int err = KindError(old.st_mode)) ThrowErrno(err);
    // Writing over a file the player made read-only would otherwise succeed through the rename.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) ThrowErrno(errno);
  }
  const mode_t mode = ModeFor(target);

  std::string pattern = folder + "/" + TemporaryNamePrefix(target) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  TDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    const int err = errno;
    if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(target, bytes, calls);
    ThrowErrno(err);
  }
  TTemporaryFile temporary(name.data());

  if (::fchmod(file.Get(), mode) != 0) ThrowErrno(errno);
  WriteAll(file.Get(), bytes, calls);
  if (calls.Sync(file.Get()) != 0) ThrowErrno(errno);
  if (file.Close() != 0) ThrowErrno(errno);
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) ThrowErrno(errno);
  temporary.Keep();
  SyncFolder(folder);
  RemoveLeftovers(folder, target);
}
