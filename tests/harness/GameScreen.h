#pragma once

// A screen as a game on it needs it: the windows of a program as the screen shows them,
// pictures of it, and keys and clicks as from a player's devices. A desktop's (Desktop.h) and a
// bare X server's alike.

#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Grab.h"

// Where a window of the game lives: on the compositor's own protocol, or through X.
enum class Platform { Wayland, X };

// A window as the screen shows it.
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
  // The window's id on an X server whose windows are read there; 0 where there is none.
  unsigned long XWindow = 0;
};

class GameScreen {
 public:
  virtual ~GameScreen() = default;

  // The windows of the program as the screen shows them, in no particular order.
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
