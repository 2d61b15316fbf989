/*
 * Runs a program as a child process with its own environment, folder and output file, and collects
 * its exit code and resource use. The constructor prepares everything before the fork, so the
 * child only rearranges descriptors and executes. Reap is the one place that waits for the child
 * and fills in the result; Running polls through it, and Stop, WaitForExit and the destructor
 * build on both. The output file is left on disk for the caller.
 */
#include "tests/harness/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "tests/harness/WaitUntil.h"
#include "tools/FileBytes.h"

extern char** environ;

namespace {

[[noreturn]] void FailErrno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The '=' must follow at once: "PATH" matches "PATH=/bin" but not "PATHS=/bin".
bool Named(std::string_view entry, const std::string& name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

// Inherited entries that Unset or Set names are dropped before Set is appended, so no inherited
// duplicate can hide a new value, and a name in both lists ends up set.
std::vector<std::string> EnvironmentFor(const ChildOptions& options) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const auto replaced = [&](const std::string& item) {
      return Named(entry, item.substr(0, item.find('=')));
    };
    if (std::none_of(options.Unset.begin(), options.Unset.end(),
                     [&](const std::string& name) { return Named(entry, name); }) &&
        std::none_of(options.Set.begin(), options.Set.end(), replaced))
      environment.emplace_back(entry);
  }
  environment.insert(environment.end(), options.Set.begin(), options.Set.end());
  return environment;
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) : FOutputFile(options.OutputFile) {
  std::vector<std::string> environment = EnvironmentFor(options);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  // These pointers lead into the strings of `environment`, which must not change or go away before
  // the exec.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = options.Arguments;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // A shared mapping lets the child's last write before the exec reach the parent; ordinary memory
  // is copied by the fork.
  void* shared =
      mmap(nullptr, sizeof *FExecTime, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) FailErrno("cannot map memory shared with " + arguments.front());
  FExecTime = new (shared) std::chrono::steady_clock::time_point();
  const int logFd = open(FOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (logFd < 0) {
    munmap(FExecTime, sizeof *FExecTime);
    FailErrno("cannot make the output file " + FOutputFile.string());
  }
  const pid_t parent = getpid();
  FPid = fork();
  if (FPid < 0) {
    close(logFd);
    munmap(FExecTime, sizeof *FExecTime);
    FailErrno("cannot start " + arguments.front());
  }
  if (FPid == 0) {
    // Dies with the test program, so nothing it started outlives it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the prctl call, no signal would ever come; a changed parent id
    // shows that.
    if (getppid() != parent) _exit(127);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    if (options.Handed >= 0) dup2(options.Handed, HandedDescriptorNumber);
    // Runs after the dup2 calls, since it closes the original descriptors too. Only the standard
    // streams and the handed descriptor reach the program.
    closefrom(options.Handed >= 0 ? HandedDescriptorNumber + 1 : STDERR_FILENO + 1);
    if (chdir(options.WorkingFolder.c_str()) != 0) _exit(127);
    environ = envp.data();
    *FExecTime = std::chrono::steady_clock::now();
    // Searches the PATH of the new environment, set just above. It returns only on failure, which
    // the parent sees as exit code 127.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(logFd);
}

ChildProcess::~ChildProcess() {
  if (Running()) {
    kill(FPid, SIGKILL);
    Reap(0);
  }
  munmap(FExecTime, sizeof *FExecTime);
}

// Once Running has returned true the child is not yet reaped, so its process id cannot have passed
// to another process and the signals reach the right one.
void ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (!Running()) return;
  kill(FPid, SIGTERM);
  if (WaitUntil(grace, [this] { return !Running(); })) return;
  kill(FPid, SIGKILL);
  Reap(0);
}

// With 0 this blocks until the child ends; with WNOHANG, wait4 returns 0 for a child still
// running, and the result is false.
bool ChildProcess::Reap(int options) {
  int status = 0;
  rusage usage{};
  if (wait4(FPid, &status, options, &usage) != FPid) return false;
  // A death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
  FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  // ru_maxrss counts KiB.
  FUsage = ResourceUse{static_cast<double>(usage.ru_maxrss) / 1024.0, time(usage.ru_utime),
                       time(usage.ru_stime)};
  return true;
}

// Not a mere query: the call that first finds the child ended also reaps it. After that the stored
// exit code answers, as a child can be waited for only once.
bool ChildProcess::Running() {
  if (FExitCode) return false;
  return !Reap(WNOHANG);
}

int ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  if (!WaitUntil(timeout, [this] { return !Running(); })) {
    kill(FPid, SIGKILL);
    Reap(0);
    throw std::runtime_error("the program did not end within " + std::to_string(timeout.count()) +
                             " ms; its output:\n" + Output());
  }
  // Set by now, because Running turns false only after Reap has stored the code.
  return *FExitCode;
}

std::string ChildProcess::Output() const {
  return ReadFileBytes(FOutputFile);
}

// Reads the names from /proc as they are at this moment. If the process is already gone, the
// listing fails into `error` and the result is empty.
std::vector<std::string> ChildProcess::ThreadNames() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const std::filesystem::directory_entry& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(FPid) + "/task", error)) {
    try {
      std::string name = ReadFileBytes(task.path() / "comm");
      if (name.ends_with('\n')) name.pop_back();
      names.push_back(std::move(name));
    } catch (const std::system_error& gone) {
      // The thread ended between the listing and the reading of its name.
      if (gone.code() != std::errc::no_such_file_or_directory &&
          gone.code() != std::errc::no_such_process)
        throw;
    }
  }
  return names;
}

// Matches by prefix. Linux keeps at most 15 characters of a thread's name, so a longer `name`
// never matches.
bool ChildProcess::HasThread(std::string_view name) const {
  return std::ranges::any_of(ThreadNames(),
                             [&](const std::string& thread) { return thread.starts_with(name); });
}

int RunToEnd(const ChildOptions& options, std::chrono::milliseconds timeout) {
  ChildProcess child(options);
  return child.WaitForExit(timeout);
}

// The file outlives the ChildProcess in RunToEnd, so it can be read here. It holds standard output
// and standard error together.
std::string RunForOutput(const ChildOptions& options, std::chrono::milliseconds timeout) {
  const int code = RunToEnd(options, timeout);
  std::string output = ReadFileBytes(options.OutputFile);
  if (code != 0)
    throw std::runtime_error(options.Arguments.front() + " failed (" + std::to_string(code) +
                             "): " + output);
  return output;
}
