#pragma once

// A private headless sway (see WaylandDesktop.h), with the real program as the test user's
// client: natively or through sway's XWayland. Keys come from a virtual keyboard (wtype),
// pictures from the compositor (grim), window names, places and the focus from sway's own
// tree.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/WaylandDesktop.h"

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

class SwayDesktop : public WaylandDesktop {
 public:
  // `xwayland` lets sway start XWayland for the program's X windows.
  explicit SwayDesktop(bool xwayland);

  GameScreen& Screen() override { return FScreen; }

  // The windows of a process as sway's tree holds them, in the order of the tree.
  std::vector<SwayWindow> TreeOf(pid_t pid) const;
  // The first one of them named exactly `name`.
  std::optional<SwayWindow> TreeWindowOf(pid_t pid, const std::string& name) const;
  // A sway command, e.g. "[con_id=4] focus"; true when sway carried it out.
  bool Command(const std::string& command) const;
  // One wtype call with these arguments, e.g. {"-k", "Return"}.
  void Keys(const std::vector<std::string>& arguments) const;

 private:
  // Sway's output as sway itself shows it: pictures from grim, keys from the virtual keyboard,
  // the windows from sway's tree.
  class HeadlessScreen : public GameScreen {
   public:
    explicit HeadlessScreen(SwayDesktop& desktop) : FDesktop(desktop) {}
    std::vector<DesktopWindow> WindowsOf(ChildProcess& program) override;
    Grab GrabArea(const WindowGeometry& area) override;
    Grab GrabScreen() override { return GrabArea({0, 0, OutputWidth, OutputHeight}); }
    void PressKey(const std::string& keyName) override { FDesktop.Keys({"-k", keyName}); }
    // Sway runs without a pointer here: the game is played by keyboard.
    void Click(int x, int y) override;

   private:
    SwayDesktop& FDesktop;
  };

  // Whether XWayland's focus is on the X window; true for a native window, which has none.
  bool HasXFocus(unsigned long window) const;

  std::unique_ptr<ChildProcess> FKeyHolder;
  HeadlessScreen FScreen{*this};
};
