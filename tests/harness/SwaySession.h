#pragma once

// A private headless sway for end-to-end tests on Wayland, run by an unprivileged system user
// of its own, with the real program as that user's client: natively or through sway's
// XWayland. The test itself must run as root; it talks to sway's sockets directly.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/TestUser.h"
#include "tests/harness/XSession.h"

// A window as sway's tree shows it; the place and size are those of its content on the output.
struct SwayWindow {
  long Id = 0;
  std::string Name;
  std::string AppId;  // empty for an X window
  std::string Shell;  // "xdg_shell" or "xwayland"
  std::string Class;  // the X window class; empty for a native window
  bool Focused = false;
  WindowGeometry Content;
};

class SwaySession {
 public:
  // sway refuses root's rights, and XWayland admits only the user its own uid names.
  static constexpr const char* UserName = "plinkar-test";
  static constexpr int OutputWidth = 1024;
  static constexpr int OutputHeight = 768;

  // `xwayland` lets sway start XWayland for the program's X windows.
  explicit SwaySession(bool xwayland);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // The program file and its sounds copied into a folder of the user's, so the high-score file
  // it makes beside itself belongs to this run.
  void CopyProgram(const std::filesystem::path& programFile);
  const std::filesystem::path& ProgramFolder() const { return FAppFolder; }
  // The copied program started as the user from "/", with a bare environment that names only
  // the Wayland socket (natively) or only XWayland's display, as a desktop session would.
  std::unique_ptr<ChildProcess> StartProgram(bool native,
                                             const std::vector<std::string>& extra = {}) const;

  // The windows of a process, in the order of the tree.
  std::vector<SwayWindow> WindowsOf(pid_t pid) const;
  // The first one of them named exactly `name`.
  std::optional<SwayWindow> WindowOf(pid_t pid, const std::string& name) const;
  // A sway command, e.g. "[con_id=4] focus"; true when sway carried it out.
  bool Command(const std::string& command) const;
  // One wtype call with these arguments, e.g. {"-k", "Return"}.
  void Keys(const std::vector<std::string>& arguments) const;
  // A rectangle of the output as grim takes it.
  Grab GrabArea(const WindowGeometry& area) const;
  // The whole output.
  Grab GrabScreen() const { return GrabArea({0, 0, OutputWidth, OutputHeight}); }

  // Ends sway under its clients, as a logout does; nothing can be asked of it afterwards.
  void EndCompositor();

  const std::filesystem::path& WorkFolder() const { return FFolder.Path(); }
  void KeepFolder() { FFolder.Keep(); }

 private:
  // Runs a tool as root against sway's sockets and returns its standard output and error;
  // throws when it fails.
  std::string Run(const std::vector<std::string>& arguments) const;

  TestUser FUser;
  TemporaryFolder FFolder;
  std::filesystem::path FRuntimeFolder;
  std::filesystem::path FHomeFolder;
  std::filesystem::path FAppFolder;
  std::filesystem::path FProgram;
  std::string FWaylandDisplay;
  std::string FXDisplay;
  std::string FSwaySocket;
  std::unique_ptr<ChildProcess> FSway;
  std::unique_ptr<ChildProcess> FKeyHolder;
  mutable int FRuns = 0;
};
