/*
 * Runs a server as a child process and holds the caller until the server announces itself with a
 * line on a pipe. The constructor passes the pipe's write end on through the arguments and sends
 * the server's output to a temporary log. Without a full line in time it stops the child and
 * throws, quoting the log.
 */
#include "tests/e2e/AnnouncingServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/e2e/XSession.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto StopGrace = 5s;

[[noreturn]] void FailErrno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The deadline is fixed at the start, so bytes that trickle in do not extend it. Text without a
// newline tells the caller that the start failed.
std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
  std::string text;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace

AnnouncingServer::AnnouncingServer(
    const std::string& name, const std::function<std::vector<std::string>(int pipe)>& arguments,
    std::chrono::milliseconds startTimeout) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) FailErrno("cannot make a pipe");
  // Only the read end closes on exec; the server inherits the write end.
  fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);

  std::string logPattern = (fs::temp_directory_path() / ("plinkar-" + name + "-XXXXXX")).string();
  const int logFd = mkstemp(logPattern.data());
  if (logFd < 0) FailErrno("cannot make the log file of " + name);
  FLog = logPattern;

  std::vector<std::string> argumentText = arguments(pipeFds[1]);
  std::vector<char*> argv;
  for (std::string& argument : argumentText) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  FPid = fork();
  if (FPid < 0) FailErrno("cannot start " + name);
  if (FPid == 0) {
    // Dies with the test program, so no server outlives it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Had the parent died before the prctl call, no signal would come; a changed parent id shows
    // that.
    if (getppid() != parent) _exit(127);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // With this copy open, a server that died early would give no end of file, and the read would
  // last the full timeout.
  close(pipeFds[1]);
  close(logFd);

  const std::string line = ReadLine(pipeFds[0], startTimeout);
  close(pipeFds[0]);
  if (line.find('\n') == std::string::npos) {
    // Read before Stop, which removes the log. Stop is called by hand because a throwing
    // constructor runs no destructor.
    const std::string output = ReadFileBytes(FLog);
    Stop();
    throw std::runtime_error(name + " did not start; its output:\n" + output);
  }
  FAnnouncement = line.substr(0, line.find('\n'));
}

AnnouncingServer::~AnnouncingServer() {
  Stop();
}

void AnnouncingServer::Stop() {
  if (FPid > 0) {
    kill(FPid, SIGTERM);
    const pid_t pid = FPid;
    const bool ended = WaitUntil(StopGrace, [pid] { return waitpid(pid, nullptr, WNOHANG) != 0; });
    if (!ended) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }
  // A second call then signals no process, even if the id has been reused.
  FPid = -1;
  std::error_code ignored;
  if (!FLog.empty()) fs::remove(FLog, ignored);
}
