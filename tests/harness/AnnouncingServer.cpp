/*
 * Starts a server as a ChildProcess and waits for the line it writes to a pipe once it is ready.
 * The constructor makes a temporary log, hands the pipe's writing end to the child and keeps the
 * first line as the announcement. Without a complete line in time it throws with the server's
 * output. Stop ends the child before it removes the log.
 */
#include "tests/harness/AnnouncingServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto StopGrace = 5s;

[[noreturn]] void FailErrno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The timeout covers the whole line, however many pieces it comes in. At the deadline or the end
// of the pipe the text so far is returned, so a missing line feed tells the caller it failed.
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
  std::string logPattern = (fs::temp_directory_path() / ("plinkar-" + name + "-XXXXXX")).string();
  const int logFd = mkstemp(logPattern.data());
  if (logFd < 0) FailErrno("cannot make the log file of " + name);
  close(logFd);
  FLog = logPattern;

  int pipeFds[2];
  if (pipe(pipeFds) != 0) FailErrno("cannot make a pipe");
  fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
  try {
    FServer = std::make_unique<ChildProcess>(
        ChildOptions{arguments(HandedDescriptorNumber), "/", FLog, {}, {}, pipeFds[1]});
  } catch (...) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    // The destructor does not run when the constructor throws, so the log is removed here.
    Stop();
    throw;
  }
  // With this copy closed, a server that dies early ends the pipe, and ReadLine need not wait out
  // the timeout.
  close(pipeFds[1]);

  const std::string line = ReadLine(pipeFds[0], startTimeout);
  close(pipeFds[0]);
  if (line.find('\n') == std::string::npos) {
    // Read before Stop, which deletes the log.
    const std::string output = FServer->Output();
    Stop();
    throw std::runtime_error(name + " did not start; its output:\n" + output);
  }
  FAnnouncement = line.substr(0, line.find('\n'));
}

AnnouncingServer::~AnnouncingServer() {
  Stop();
}

void AnnouncingServer::Stop() {
  if (FServer) FServer->Stop(StopGrace);
  FServer.reset();
  std::error_code ignored;
  if (!FLog.empty()) fs::remove(FLog, ignored);
}
