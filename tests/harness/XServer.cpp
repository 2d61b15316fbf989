/*
 * Drives an X server over one Xlib connection, either to an Xvfb it starts itself or to a server
 * that runs already. Windows are found by walking the window tree and told apart by their
 * properties; keys and clicks go in through XTEST, and pictures come back as Grab. Input and
 * window requests end in Sync, so the server has handled them when the method returns, though the
 * program may not have. X errors are ignored for the whole process, so lookups see a vanished
 * window as a failed or empty reply.
 */
#include "tests/harness/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto ServerStartTimeout = 10s;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

// Windows come and go while the tests look at them; a request on a vanished window must fail
// that request, not end the test program as Xlib's default handler would.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib disregards the value. A call that waits for a reply still returns failure, which is how
  // the lookups below notice a vanished window.
  return 0;
}

// Moves a colour channel down to the lowest eight bits: pixel 0x336699 with mask 0x00FF00 gives
// 0x6600, shifted by 8 to 0x66. A zero mask is handled first because counting its trailing zeros
// is undefined.
unsigned ChannelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  return static_cast<unsigned>((pixel & mask) >> __builtin_ctzl(mask)) & 0xFF;
}

}  // namespace

// The server picks a free display itself and announces its number once it accepts
// connections, so parallel tests never collide on a display number.
XServer::XServer() : XServer([](const std::vector<std::string>& command) { return command; }) {}

// FServer is declared before FDisplayName, so the announcement is there to build the name from: an
// announced 1 gives ":1".
XServer::XServer(
    const std::function<std::vector<std::string>(const std::vector<std::string>& command)>& run)
    : FServer(std::make_unique<AnnouncingServer>(
          "xvfb",
          [&](int pipe) {
            // The screen size has to agree with ScreenWidth and ScreenHeight, which GrabScreen
            // takes as the extent of the root window.
            return run({"Xvfb", "-displayfd", std::to_string(pipe), "-screen", "0", "1280x1024x24",
                        "-nolisten", "tcp"});
          },
          ServerStartTimeout)),
      FDisplayName(":" + FServer->Announcement()) {
  XSetErrorHandler(IgnoreXError);
  WaitUntil(ServerStartTimeout, [this] {
    FDisplay = XOpenDisplay(FDisplayName.c_str());
    return FDisplay != nullptr;
  });
  if (!FDisplay) {
    Shutdown();
    Fail("cannot connect to the X server " + FDisplayName);
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(FDisplay, &event, &error, &major, &minor)) {
    // A constructor that throws runs no destructor, and FDisplay is a plain pointer, so the
    // connection has to be closed by hand.
    Shutdown();
    Fail("the X server has no XTEST extension");
  }
  // A key held while a test waits for a listener to see it must arrive once.
  XAutoRepeatOff(FDisplay);
  Sync();
}

// FServer stays null here, so Shutdown closes the connection and leaves the server running.
XServer::XServer(const std::string& displayName, const fs::path& authority)
    : FDisplayName(displayName) {
  XSetErrorHandler(IgnoreXError);
  // Xlib finds the cookie file only in the environment.
  const char* own = std::getenv("XAUTHORITY");
  // A copy, because setenv may overwrite the text that getenv points to.
  const std::optional<std::string> saved = own ? std::optional<std::string>(own) : std::nullopt;
  if (!authority.empty()) setenv("XAUTHORITY", authority.c_str(), 1);
  FDisplay = XOpenDisplay(FDisplayName.c_str());
  // Put back before the connection is checked, so that a failure restores the environment too and
  // programs started later do not inherit this cookie file.
  if (saved)
    setenv("XAUTHORITY", saved->c_str(), 1);
  else
    unsetenv("XAUTHORITY");
  if (!FDisplay) Fail("cannot connect to the X server " + FDisplayName);
}

XServer::~XServer() {
  Shutdown();
}

// The connection goes first: closing it talks to the server, and a lost server is an I/O error, on
// which Xlib ends the process in spite of IgnoreXError. Both members are null afterwards, so a
// second call, such as the destructor's after EndServer, does nothing.
void XServer::Shutdown() {
  if (FDisplay) XCloseDisplay(FDisplay);
  FDisplay = nullptr;
  FServer.reset();
}

// Waits until the server has processed everything sent so far; False keeps the received events in
// the queue.
void XServer::Sync() const {
  XSync(FDisplay, False);
}

// Looks at the direct children of the root alone, so a window inside a window manager's frame is
// not found; WindowsOfProcess reaches those. XQueryTree lists children from the bottom of the
// stack up, so of several with the same name the lowest is returned.
std::optional<Window> XServer::FindTopLevel(const std::string& name, Window except) const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count))
    return std::nullopt;
  // Frees the list on every way out of the loop; a null list, as for a root without children, is
  // not passed to XFree.
  std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (children[i] == except || !XGetWindowAttributes(FDisplay, children[i], &a)) continue;
    if (a.map_state == IsViewable && WindowName(children[i]) == name) return children[i];
  }
  return std::nullopt;
}

// Read as raw bytes: the toolkit may store the name as UTF8_STRING rather than STRING.
std::string XServer::WindowName(Window window) const {
  return PropertyBytes(window, XA_WM_NAME);
}

// `Item` must fit the format: char for 8, a long type for 32. A missing property comes back with
// format 0 and so gives no items. The length of 1024 counts 32-bit units, so at most 4096 bytes or
// 1024 longs are read.
template <class Item>
std::vector<Item> XServer::PropertyItems(Window window, Atom property, int format) const {
  Atom type = 0;
  int got = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Item> items;
  if (XGetWindowProperty(FDisplay, window, property, 0, 1024, False, AnyPropertyType, &type, &got,
                         &count, &after, &data) == Success &&
      data && got == format) {
    // Xlib hands format-32 items over as longs, format-8 ones as bytes.
    const auto* first = reinterpret_cast<const Item*>(data);
    items.assign(first, first + count);
  }
  // Xlib can hand over a buffer even when the format differs or there are no items, so this stands
  // outside the check.
  if (data) XFree(data);
  return items;
}

std::string XServer::PropertyBytes(Window window, Atom property) const {
  const std::vector<char> bytes = PropertyItems<char>(window, property, 8);
  return {bytes.begin(), bytes.end()};
}

// Keeps a stack of windows still to be searched. Children are visited as they are listed and
// searched later, the last one first: with A and B under the root the order is A, B, B's children,
// A's children. The root itself is not visited. A window that is not viewable is left out with all
// below it, since nothing inside it can be viewable.
std::optional<Window> XServer::FindViewable(const std::function<bool(Window)>& visit) const {
  std::vector<Window> pending{DefaultRootWindow(FDisplay)};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, window, &root, &parent, &children, &count)) continue;
    std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(FDisplay, children[i], &a) || a.map_state != IsViewable) continue;
      if (visit(children[i])) return children[i];
      pending.push_back(children[i]);
    }
  }
  return std::nullopt;
}

Window XServer::Root() const {
  return DefaultRootWindow(FDisplay);
}

std::optional<pid_t> XServer::ProcessOf(Window window) const {
  const std::vector<unsigned long> owner =
      PropertyItems<unsigned long>(window, XInternAtom(FDisplay, "_NET_WM_PID", False), 32);
  if (owner.size() != 1) return std::nullopt;
  return static_cast<pid_t>(owner[0]);
}

std::vector<Window> XServer::WindowsOfProcess(pid_t pid) const {
  std::vector<Window> found;
  FindViewable([&](Window window) {
    // The walk is used for its visits: returning false each time takes it through the whole tree.
    // A window that names no process gives an empty optional, which equals no pid.
    if (ProcessOf(window) == pid) found.push_back(window);
    return false;
  });
  return found;
}

bool XServer::WindowManagerRuns() const {
  const Atom check = XInternAtom(FDisplay, "_NET_SUPPORTING_WM_CHECK", False);
  return PropertyItems<unsigned long>(DefaultRootWindow(FDisplay), check, 32).size() == 1;
}

std::optional<FrameWidths> XServer::FrameOf(Window window) const {
  const std::vector<long> widths =
      PropertyItems<long>(window, XInternAtom(FDisplay, "_NET_FRAME_EXTENTS", False), 32);
  // The property lists left, right, top and bottom, the order of the fields in FrameWidths. Any
  // other count is taken as no frame.
  if (widths.size() != 4) return std::nullopt;
  return FrameWidths{static_cast<int>(widths[0]), static_cast<int>(widths[1]),
                     static_cast<int>(widths[2]), static_cast<int>(widths[3])};
}

// A window at 101,122 of 640 x 480 with frame widths 1, 1, 22 and 5 gives 100,100 and 642 x 507.
// Without a frame the window's own geometry is returned; a vanished window throws in GeometryOf.
WindowGeometry XServer::FramedGeometryOf(Window window) const {
  WindowGeometry g = GeometryOf(window);
  if (const std::optional<FrameWidths> frame = FrameOf(window)) {
    g.X -= frame->Left;
    g.Y -= frame->Top;
    g.Width += frame->Left + frame->Right;
    g.Height += frame->Top + frame->Bottom;
  }
  return g;
}

bool XServer::TransientFor(Window window) const {
  Window owner = None;
  return XGetTransientForHint(FDisplay, window, &owner) && owner != None;
}

// WM_CLASS holds two strings, each ended by a zero byte: "xterm\0XTerm\0" is cut at 5 into "xterm"
// and, from the rest, "XTerm". Without a zero byte all of it counts as the instance name.
std::pair<std::string, std::string> XServer::ClassOf(Window window) const {
  const std::string bytes = PropertyBytes(window, XA_WM_CLASS);
  const size_t end = bytes.find('\0');
  if (end == std::string::npos) return {bytes, {}};
  const std::string rest = bytes.substr(end + 1);
  return {bytes.substr(0, end), rest.substr(0, rest.find('\0'))};
}

std::string XServer::IconNameOf(Window window) const {
  const std::string name = PropertyBytes(window, XInternAtom(FDisplay, "_NET_WM_ICON_NAME", False));
  return name.empty() ? PropertyBytes(window, XA_WM_ICON_NAME) : name;
}

std::vector<std::string> XServer::AllowedActionsOf(Window window) const {
  std::vector<std::string> actions;
  for (const unsigned long atom : PropertyItems<unsigned long>(
           window, XInternAtom(FDisplay, "_NET_WM_ALLOWED_ACTIONS", False), 32)) {
    char* name = XGetAtomName(FDisplay, atom);
    if (!name) continue;
    actions.emplace_back(name);
    XFree(name);
  }
  return actions;
}

XServer::MotifHints XServer::MotifHintsOf(Window window) const {
  // flags, functions, decorations, ...; a flag says which of the two are given.
  const std::vector<unsigned long> hints =
      PropertyItems<unsigned long>(window, XInternAtom(FDisplay, "_MOTIF_WM_HINTS", False), 32);
  MotifHints stated;
  // A stated zero differs from nothing stated: the items 2, 0, 0 give Decorations 0, a wish for
  // none, and leave Functions empty.
  if (hints.size() >= 3 && (hints[0] & 1)) stated.Functions = hints[1];
  if (hints.size() >= 3 && (hints[0] & 2)) stated.Decorations = hints[2];
  return stated;
}

Window XServer::FocusedWindow() const {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(FDisplay, &focus, &revert);
  return focus;
}

bool XServer::WaitForKeyboard(Window window, std::chrono::milliseconds timeout) const {
  return WaitUntil(timeout, [&] { return FocusedWindow() == window; });
}

void XServer::DestroyWindow(Window window) {
  XDestroyWindow(FDisplay, window);
  Sync();
}

WindowGeometry XServer::GeometryOf(Window window) const {
  const std::optional<WindowGeometry> place = PlaceOf(window);
  if (!place) Fail("the window is gone");
  return *place;
}

// The attributes give a position relative to the parent, which may be a window manager's frame, so
// the window's corner 0,0 is translated to the root instead. The size leaves out the X border.
std::optional<WindowGeometry> XServer::PlaceOf(Window window) const {
  XWindowAttributes a;
  if (!XGetWindowAttributes(FDisplay, window, &a)) return std::nullopt;
  WindowGeometry g;
  Window child = 0;
  XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &g.X, &g.Y, &child);
  g.Width = a.width;
  g.Height = a.height;
  return g;
}

Grab XServer::GrabArea(Window window, int x, int y, int width, int height) const {
  XImage* image = XGetImage(FDisplay, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // XGetImage refuses an area that reaches off the screen, and a window that is not viewable.
  if (!image) Fail("cannot grab the window's pixels");
  std::vector<Rgb24> pixels(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long p = XGetPixel(image, column, row);
      // Rows follow one another without padding: at width 100, row 2 and column 5 land at 205. The
      // channels are packed as 0xRRGGBB whatever masks the server uses.
      pixels[static_cast<size_t>(row) * width + column] = ChannelOf(p, image->red_mask) << 16 |
                                                          ChannelOf(p, image->green_mask) << 8 |
                                                          ChannelOf(p, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return Grab(width, height, std::move(pixels));
}

Grab XServer::GrabArea(const WindowGeometry& area) const {
  return GrabArea(DefaultRootWindow(FDisplay), area.X, area.Y, area.Width, area.Height);
}

Grab XServer::GrabScreen() const {
  // EndServer leaves FDisplay null; this turns a later grab of the screen into an exception.
  if (!FDisplay) Fail("the X server has ended");
  return GrabArea(DefaultRootWindow(FDisplay), 0, 0, ScreenWidth, ScreenHeight);
}

void XServer::MovePointer(int rootX, int rootY) {
  XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), rootX, rootY, CurrentTime);
  Sync();
}

// XTEST button events happen wherever the pointer is, so it has to be moved there first.
void XServer::Click(int rootX, int rootY, unsigned button) {
  MovePointer(rootX, rootY);
  XTestFakeButtonEvent(FDisplay, button, True, CurrentTime);
  Sync();
  XTestFakeButtonEvent(FDisplay, button, False, CurrentTime);
  Sync();
}

// Shift plays no part in the lookup: "A" and "a" share a key, so a capital needs Shift as the
// modifier in PressKey.
unsigned XServer::KeycodeOf(unsigned long keysym) const {
  const KeyCode code = XKeysymToKeycode(FDisplay, keysym);
  if (code == 0) Fail("the X server's keyboard has no key for keysym " + std::to_string(keysym));
  return code;
}

void XServer::PressKey(unsigned long keysym, unsigned long modifierKeysym) {
  if (modifierKeysym) HoldKey(modifierKeysym, true);
  HoldKey(keysym, true);
  HoldKey(keysym, false);
  if (modifierKeysym) HoldKey(modifierKeysym, false);
}

void XServer::PressKey(const std::string& keyName) {
  const KeySym key = XStringToKeysym(keyName.c_str());
  if (key == NoSymbol) Fail("no key is named " + keyName);
  PressKey(key);
}

void XServer::HoldKey(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(FDisplay, KeycodeOf(keysym), down ? True : False, CurrentTime);
  Sync();
}

// This asks the program to close and leaves the choice to it, unlike DestroyWindow. With an empty
// event mask the server passes the message to the client that created the window. On return it has
// been sent on, not necessarily acted on.
void XServer::SendDeleteWindow(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(FDisplay, window, False, NoEventMask, &event);
  Sync();
}
