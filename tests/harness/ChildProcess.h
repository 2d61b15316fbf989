#pragma once

// A program started with its own arguments, environment and current directory, its output
// going to a file: the installer, `make`, the game on a test's screen or a benchmark's, under
// valgrind, on a Wayland compositor or beside Orca, and the desktops' own servers and tools.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The number under which the child finds ChildOptions::Handed.
constexpr int HandedDescriptorNumber = 3;

struct ChildOptions {
  std::vector<std::string> Arguments;  // the program (found on PATH) and its arguments
  std::filesystem::path WorkingFolder = "/";
  std::filesystem::path OutputFile;  // standard output and error
  std::vector<std::string> Set;      // NAME=VALUE entries added to the test's environment
  std::vector<std::string> Unset;    // names removed from it
  int Handed = -1;  // a descriptor the child gets as HandedDescriptorNumber; it has no others
};

// What an ended child used, as its parent learns it when it reaps it.
struct ResourceUse {
  double PeakRssMiB = 0;
  std::chrono::microseconds UserCpu{0};
  std::chrono::microseconds SystemCpu{0};
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& options);
  // A child still running is killed: nothing outlives the test.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Running();
  // Asks the child to end and kills it when it has not within `grace`: a server ended this way
  // removes its sockets and lock files.
  void Stop(std::chrono::milliseconds grace);
  pid_t Pid() const { return FPid; }
  // The exit code; a death by signal N reads as 128 + N. Kills the child when it has not ended
  // in time and throws.
  int WaitForExit(std::chrono::milliseconds timeout);
  std::string Output() const;
  // The moment just before the child's exec, so the cost of the fork is not counted.
  std::chrono::steady_clock::time_point ExecTime() const { return *FExecTime; }
  // What the child used; nothing until it has ended.
  const std::optional<ResourceUse>& Usage() const { return FUsage; }
  // The names of the child's threads now; one that ends while they are read is left out.
  std::vector<std::string> ThreadNames() const;
  // Whether one of the child's threads has a name that starts with `name`.
  bool HasThread(std::string_view name) const;

 private:
  bool Reap(int options);

  std::filesystem::path FOutputFile;
  // Shared with the child, which writes it: memory of its own would be gone with the exec.
  std::chrono::steady_clock::time_point* FExecTime = nullptr;
  pid_t FPid = -1;
  std::optional<int> FExitCode;
  std::optional<ResourceUse> FUsage;
};

// Starts the program, waits for its end and returns its exit code.
int RunToEnd(const ChildOptions& options, std::chrono::milliseconds timeout);
// Runs a tool to its end and returns what it printed, for the tools a test asks something of;
// throws with that output when the tool fails.
std::string RunForOutput(const ChildOptions& options, std::chrono::milliseconds timeout);
