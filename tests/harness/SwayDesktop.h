#pragma once

// A private headless sway for end-to-end tests on Wayland, run by an unprivileged system user
// of its own, with the real program as that user's client: natively or through sway's
// XWayland. Keys come from a virtual keyboard (wtype), pictures from the compositor (grim),
// window names and the focus from sway's own tree. The test itself must run as root; it talks
// to sway's sockets directly.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/Desktop.h"
#include "tests/harness/WaitUntil.h"

class XServer;

// A window as sway's tree shows it; the place and size are those of its content on the output.
struct SwayWindow {
  long Id = 0;
  std::string Name;
  std::string AppId;  // empty for an X window
  std::string Shell;  // "xdg_shell" or "xwayland"
  std::string Class;  // the X window class; empty for a native window
  // It has the keyboard: sway's seat is on it, and for an X window the X server's focus too.
  // Sway tells XWayland of the focus apart from the keys it sends, so a key may come first.
  bool Focused = false;
  WindowGeometry Content;
  // The title bar: a floating window's lies inside its rectangle, a tiled one's above it.
  WindowGeometry TitleBar;  // empty when sway draws none
};

class SwayDesktop : public Desktop {
 public:
  static constexpr int OutputWidth = 1024;
  static constexpr int OutputHeight = 768;

  // `xwayland` lets sway start XWayland for the program's X windows.
  explicit SwayDesktop(bool xwayland);
  ~SwayDesktop() override;
  SwayDesktop(const SwayDesktop&) = delete;
  SwayDesktop& operator=(const SwayDesktop&) = delete;

  UserSession& Session() override { return FSession; }
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  std::vector<DesktopWindow> WindowsOf(ChildProcess& program) override;
  Grab GrabArea(const WindowGeometry& area) override;
  Grab GrabScreen() override { return GrabArea({0, 0, OutputWidth, OutputHeight}); }
  void PressKey(const std::string& keyName) override { Keys({"-k", keyName}); }
  // Sway runs without a pointer here: the game is played by keyboard.
  void Click(int x, int y) override;

  // The windows of a process as sway's tree holds them, in the order of the tree.
  std::vector<SwayWindow> TreeOf(pid_t pid) const;
  // The first one of them named exactly `name`.
  std::optional<SwayWindow> TreeWindowOf(pid_t pid, const std::string& name) const;
  // A sway command, e.g. "[con_id=4] focus"; true when sway carried it out.
  bool Command(const std::string& command) const;
  // One wtype call with these arguments, e.g. {"-k", "Return"}.
  void Keys(const std::vector<std::string>& arguments) const;

  // Ends sway under its clients, as a logout does; nothing can be asked of it afterwards.
  void EndCompositor();

 private:
  // Runs a tool as root against sway's sockets and returns its standard output and error;
  // throws when it fails.
  std::string Run(const std::vector<std::string>& arguments) const;
  // Whether XWayland's focus is on the X window; true for a native window, which has none.
  bool HasXFocus(unsigned long window) const;

  UserSession FSession;
  std::string FWaylandDisplay;
  std::string FXDisplay;
  std::string FSwaySocket;
  std::unique_ptr<ChildProcess> FSway;
  std::unique_ptr<ChildProcess> FKeyHolder;
  mutable std::unique_ptr<XServer> FXWayland;  // reached on first use
};
