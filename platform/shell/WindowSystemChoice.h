#pragma once

#include <string>

// Which window system the game starts on, and who draws its title bars. Qt draws title bars of
// its own on a Wayland compositor that draws none (GNOME, Weston), and they start Qt's OpenGL
// buffer integration, which loads Mesa's software renderer and LLVM (some 50 MiB) for bars
// drawn in shared memory all the same. Through XWayland the compositor draws the bars of its own
// desktop instead, and messages keep the keyboard as under any X window manager.

// What the compositor said when asked whether it decorates windows (xdg-decoration).
enum class TCompositorAnswer { Unreachable, Decorates, DrawsNoTitleBars };

// What the player's environment holds when the game starts.
struct TWindowSystemSettings {
  std::string Platform;       // QT_QPA_PLATFORM as the player set it, empty when unset
  bool TitleBarsSet = false;  // QT_WAYLAND_DISABLE_WINDOWDECORATION is set
  bool XDisplay = false;      // DISPLAY names an X display (XWayland on a Wayland desktop)
};

// What the game tells the toolkit; empty or false leaves the player's environment as it is.
struct TWindowSystemChoice {
  std::string Platform;
  bool LeaveTitleBarsToCompositor = false;
};

// Whether the toolkit may start on Wayland with these settings, so that the compositor has to
// be asked.
bool MayStartOnWayland(const TWindowSystemSettings& settings);

// Where the compositor decorates, the toolkit leaves the title bars to it. Where it draws none
// and an X display is at hand, the game goes through XWayland, unless the player chose a
// platform or the title bars. Without an X display it stays on Wayland with Qt's title bars.
TWindowSystemChoice ChooseWindowSystem(const TWindowSystemSettings& settings,
                                       TCompositorAnswer answer);

// Reads the environment, asks the compositor over one short connection where the toolkit may
// start on Wayland, and sets the toolkit's variables for the choice. To be called before the
// application object exists: Qt reads them once, when it loads its platform.
void ChooseWindowSystemBeforeToolkit();
