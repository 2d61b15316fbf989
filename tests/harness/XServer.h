#pragma once

// A private X server for end-to-end tests, and the real input events and screen grabs a
// player's desktop would see. No window manager runs unless one is started on it, so the
// program's windows are plain children of the root window.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/AnnouncingServer.h"
#include "tests/harness/Grab.h"
#include "tests/harness/WaitUntil.h"

// How far a window manager's frame reaches beyond the window on each side.
struct FrameWidths {
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
};

// An Xvfb of its own (1280 x 1024, 24 bits) and a connection to it. The server ends with the
// object, also when a test fails or its process dies.
class XServer {
 public:
  static constexpr int ScreenWidth = 1280;
  static constexpr int ScreenHeight = 1024;

  XServer();
  // The same server started through `run`, which makes the words that start a command as
  // someone else: as a test user, in a session of its own.
  explicit XServer(
      const std::function<std::vector<std::string>(const std::vector<std::string>& command)>& run);
  // A connection to an X server that runs already: the one a compositor runs for its X
  // clients, say. `authority` is the file of its cookie; empty when it asks for none.
  XServer(const std::string& displayName, const std::filesystem::path& authority);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& DisplayName() const { return FDisplayName; }
  Window Root() const;

  // A viewable child of the root window whose WM_NAME is exactly `name`, other than `except`.
  std::optional<Window> FindTopLevel(const std::string& name, Window except = None) const;
  // The window's WM_NAME as its bytes; empty when it has none or is gone.
  std::string WindowName(Window window) const;
  WindowGeometry GeometryOf(Window window) const;
  // The same; nothing when the window is gone.
  std::optional<WindowGeometry> PlaceOf(Window window) const;

  // The process that names the window as its own (_NET_WM_PID); nothing when it names none.
  std::optional<pid_t> ProcessOf(Window window) const;
  // The viewable windows, at any depth of the window tree, that name the process as theirs
  // (_NET_WM_PID): under a window manager the program's windows sit inside the frames it makes
  // for them.
  std::vector<Window> WindowsOfProcess(pid_t pid) const;
  // Whether a window manager has taken over the screen (it names itself on the root window).
  bool WindowManagerRuns() const;
  // The frame a window manager drew around the window, as it told the window (_NET_FRAME_EXTENTS);
  // nothing when the window has no frame.
  std::optional<FrameWidths> FrameOf(Window window) const;
  // The window together with its frame, on the root window.
  WindowGeometry FramedGeometryOf(Window window) const;
  // Whether the window stands for another (WM_TRANSIENT_FOR), as a dialog does.
  bool TransientFor(Window window) const;
  // The window's WM_CLASS: its instance name and its class.
  std::pair<std::string, std::string> ClassOf(Window window) const;
  // The name a task bar shows for the window: _NET_WM_ICON_NAME, or WM_ICON_NAME without it.
  std::string IconNameOf(Window window) const;
  // What the window manager lets the player do with the window, as it tells the window
  // (_NET_WM_ALLOWED_ACTIONS): "_NET_WM_ACTION_CLOSE" and the like.
  std::vector<std::string> AllowedActionsOf(Window window) const;
  // What the program asks of the window manager's frame (_MOTIF_WM_HINTS): the functions and
  // decorations it wants, each nothing when it states none.
  struct MotifHints {
    std::optional<unsigned long> Functions;
    std::optional<unsigned long> Decorations;
  };
  MotifHints MotifHintsOf(Window window) const;
  // The window that has the keyboard's focus; None or PointerRoot when no window has it.
  Window FocusedWindow() const;
  // Whether `window` has the keyboard's focus within `timeout`. A window that has just mapped
  // gets it a moment later; a key pressed before then goes to the window that had it.
  bool WaitForKeyboard(Window window, std::chrono::milliseconds timeout) const;
  // What a tool does that destroys a window rather than asking it to close.
  void DestroyWindow(Window window);

  Grab GrabArea(Window window, int x, int y, int width, int height) const;
  // A rectangle of the screen, as a desktop shows it.
  Grab GrabArea(const WindowGeometry& area) const;
  Grab GrabScreen() const;

  // Real pointer and key events, as the X server gets them from a device.
  void MovePointer(int rootX, int rootY);
  // Presses and releases a pointer button there: the left one unless another is given.
  void Click(int rootX, int rootY, unsigned button = Button1);
  // Presses and releases `key`, holding `modifier` down around it when one is given.
  void PressKey(unsigned long keysym, unsigned long modifierKeysym = 0);
  // The same by the key's X keysym name: "Return", "Tab", "Left", "space".
  void PressKey(const std::string& keyName);
  // Presses `keysym` down, or lets it go. Keys never repeat on this server.
  void HoldKey(unsigned long keysym, bool down);

  // What a window manager sends when the player closes a window.
  void SendDeleteWindow(Window window);
  // Ends the server under its clients, as a logout or a crash of the server does. Nothing can
  // be grabbed or sent afterwards.
  void EndServer() { Shutdown(); }

 private:
  // A property's bytes; empty when the window has none or is gone.
  std::string PropertyBytes(Window window, Atom property) const;
  // A property's items when it has the format (8 for text, 32 for atoms and cardinals); empty
  // when the window has none, or is gone.
  template <class Item>
  std::vector<Item> PropertyItems(Window window, Atom property, int format) const;
  // Closes the connection and stops the server; safe to run more than once.
  void Shutdown();
  void Sync() const;
  // Every viewable window at any depth of the window tree, each one visited until `visit`
  // returns true; that window, if any.
  std::optional<Window> FindViewable(const std::function<bool(Window)>& visit) const;
  unsigned KeycodeOf(unsigned long keysym) const;

  std::unique_ptr<AnnouncingServer> FServer;
  std::string FDisplayName;
  Display* FDisplay = nullptr;
};
