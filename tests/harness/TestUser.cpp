/*
 * Finds or creates an unprivileged system account, holds a lock on it across processes, and hands
 * files, folders and commands over to it. Building a TestUser takes the lock, looks the account up
 * and keeps its numeric ids, which the methods then use to change owners, to form the command
 * prefix and to pick processes to kill. Changing owners and switching ids need root, so the
 * constructor checks for that first. The lock is shared by the objects of one name in a process
 * and ends with the last of them.
 */
#include "tests/harness/TestUser.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include "assets/SoundCues.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;

// The lock of one user's in /run/lock, shared by every test run on the machine. A process takes
// it once for all its TestUser objects of that name, since a second lock of its own would wait on
// the first for ever; the programs it starts do not inherit it.
struct MachineWideLock {
  explicit MachineWideLock(const std::string& name) {
    const std::string path = "/run/lock/" + name + ".lock";
    Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0) throw std::runtime_error("cannot open " + path);
    // A signal can interrupt the wait for another run's lock; that is no failure, so the wait
    // starts again.
    while (::flock(Fd, LOCK_EX) != 0)
      if (errno != EINTR) throw std::runtime_error("cannot lock " + path);
  }
  // Closing the descriptor also gives up the flock, as no other descriptor shares it.
  ~MachineWideLock() { ::close(Fd); }
  MachineWideLock(const MachineWideLock&) = delete;
  MachineWideLock& operator=(const MachineWideLock&) = delete;
  int Fd = -1;
};

namespace {

std::shared_ptr<const MachineWideLock> LockOfUser(const std::string& name) {
  static std::mutex guard;
  // Weak pointers let the lock go with its last TestUser; the entry left behind is then expired
  // and the next caller locks afresh.
  static std::map<std::string, std::weak_ptr<const MachineWideLock>> held;
  // Held through the wait for the file lock too, so a second thread asking for the same name gets
  // the finished lock instead of opening one of its own.
  const std::lock_guard hold(guard);
  if (std::shared_ptr<const MachineWideLock> lock = held[name].lock()) return lock;
  auto lock = std::make_shared<const MachineWideLock>(name);
  held[name] = lock;
  return lock;
}

// The result points into getpwnam's static storage, which a later lookup may overwrite, so the
// caller copies the ids out at once.
const passwd* MadeUser(const std::string& name) {
  if (const passwd* user = getpwnam(name.c_str())) return user;
  // Its output goes to a folder of its own: a fixed name in /tmp is anyone's to plant.
  const TemporaryFolder folder;
  RunForOutput({{"useradd", "--system", "--user-group", "--no-create-home", "--home-dir",
                 "/nonexistent", "--shell", "/usr/sbin/nologin", name},
                "/",
                folder.Path() / "useradd.log",
                {},
                {}},
               screen_waits::StepTimeout);
  if (const passwd* user = getpwnam(name.c_str())) return user;
  throw std::runtime_error("useradd made no user " + name);
}

// The real user id of a process, from its status; -1 when it has gone.
long OwnerOf(const fs::path& process) {
  // A process that has gone leaves the stream unopened, the loop reads nothing and -1 comes back.
  // For "Uid:" followed by a tab and "998 998 998 998", stol skips the blank and stops after the
  // first number, the real id.
  std::ifstream status(process / "status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Uid:")) return std::stol(line.substr(4));
  return -1;
}

}  // namespace

TestUser::TestUser(const std::string& name) {
  if (geteuid() != 0) throw std::runtime_error("a test user needs root to run programs as it");
  // The lock comes before the lookup, so two runs starting together cannot both find the user
  // missing and both call useradd.
  FLock = LockOfUser(name);
  const passwd* user = MadeUser(name);
  FUid = user->pw_uid;
  FGid = user->pw_gid;
}

std::vector<std::string> TestUser::AsUser() const {
  return {"setpriv", "--reuid=" + std::to_string(FUid), "--regid=" + std::to_string(FGid),
          "--clear-groups"};
}

void TestUser::GiveTo(const fs::path& path) const {
  if (chown(path.c_str(), FUid, FGid) != 0)
    throw std::runtime_error("cannot give " + path.string() + " to the test user");
}

fs::path TestUser::OwnedFolder(const fs::path& path, fs::perms perms) const {
  fs::create_directory(path);
  // Sets the exact mode whatever the umask left; create_directory makes just the last level, so
  // the parent must exist.
  fs::permissions(path, perms);
  GiveTo(path);
  return path;
}

void TestUser::WriteFile(const fs::path& file, const std::string& text) const {
  WriteFileBytes(file, text);
  GiveTo(file);
}

fs::path TestUser::CopyProgram(const fs::path& programFile, const fs::path& folder,
                               Sounds sounds) const {
  // The leading :: reaches the free function; without it the name would find this method. The
  // copies are made as root, hence the change of owner after it.
  const fs::path program = ::CopyProgram(programFile, folder, {}, sounds);
  GiveTo(program);
  if (sounds == Sounds::Beside)
    for (const char* sound : CueFiles) GiveTo(folder / sound);
  return program;
}

std::vector<std::string> TestUser::SanitizerSettings(const fs::path& folder) const {
  std::vector<std::string> settings;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);
    if (!value) continue;
    std::string options = value;
    const std::string key = "suppressions=";
    // With "suppressions=/a/b.supp:x=1", from is 13 and end is 22, so /a/b.supp is copied and
    // replaced by the copy's path while ":x=1" stays. Without a later colon, find gives npos and
    // the minimum makes the value run to the end. The copy is named after the variable, so the
    // three cannot collide, and overwriting lets a later start reuse the folder.
    if (const std::size_t at = options.find(key); at != std::string::npos) {
      const std::size_t from = at + key.size();
      const std::size_t end = std::min(options.find(':', from), options.size());
      const fs::path copy = folder / (std::string(name) + ".supp");
      fs::copy_file(options.substr(from, end - from), copy, fs::copy_options::overwrite_existing);
      GiveTo(copy);
      options.replace(from, end - from, copy.string());
    }
    settings.push_back(std::string(name) + "=" + options);
  }
  return settings;
}

void TestUser::EndAllProcesses() const {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored)) {
    const std::string pid = entry.path().filename();
    // /proc also holds names such as "self" and "meminfo", on which stoi would throw.
    if (!std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    if (OwnerOf(entry.path()) == static_cast<long>(FUid)) kill(std::stoi(pid), SIGKILL);
  }
}

void OpenToTestUsers(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}
