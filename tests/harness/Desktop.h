#pragma once

// A desktop for the screen tests that hold on every desktop: a compositor or an X server run
// for the test, the game started on it as a player's copy, its windows as the desktop shows
// them, pictures of the screen, and keys and clicks as from a player's devices. One file for
// each desktop holds what that desktop does its own way.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Grab.h"
#include "tests/harness/UserSession.h"

// Where a window of the game lives: on the compositor's own protocol, or through X.
enum class Platform { Wayland, X };

// A window as the desktop shows it.
struct DesktopWindow {
  std::string Title;
  Platform On = Platform::Wayland;
  // The name a desktop matches the window to its menu entry by: the app_id on Wayland, the
  // window class on X.
  std::string AppId;
  bool Focused = false;  // it has the keyboard
  // It stands for another window of the program, as a message does for the main window.
  bool Transient = false;
  WindowGeometry Content;  // the window's own pixels, without a frame, on the screen
  // The title bar above them, where the desktop tells of one.
  std::optional<WindowGeometry> TitleBar;
};

// Which displays the game is given, as a desktop session names them.
enum class Displays {
  Both,         // the compositor's socket and its X server: every desktop session's way
  WaylandOnly,  // the socket alone
  XOnly,        // the X server alone
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The test user's session the desktop runs in, with the program's copy.
  virtual UserSession& Session() = 0;
  // The copied program started as the user with these displays; `set` adds NAME=VALUE entries.
  virtual std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                                     const std::vector<std::string>& set = {}) = 0;
  // What the program printed of its own.
  virtual std::string ProgramOutput(ChildProcess& program) { return program.Output(); }
  // The windows of the program as the desktop shows them, in no particular order.
  virtual std::vector<DesktopWindow> WindowsOf(ChildProcess& program) = 0;
  // The first one of them that stands for no other window: the game's main window.
  std::optional<DesktopWindow> MainWindowOf(ChildProcess& program);
  // The first one that stands for another: a message of the game's.
  std::optional<DesktopWindow> MessageOf(ChildProcess& program);

  virtual Grab GrabArea(const WindowGeometry& area) = 0;
  virtual Grab GrabScreen() = 0;
  // A key pressed and let go, by its X keysym name: "Return", "Tab", "Left", "space".
  virtual void PressKey(const std::string& keyName) = 0;
  // The first pointer button clicked at a place on the screen.
  virtual void Click(int x, int y) = 0;
};
