#pragma once

#include <functional>
#include <string>

// Runs the toolkit's start-up. When no display can be opened, the program ends with one line on
// standard error that says so, names the display it tried with the system's reason, or the
// window system it has no plugin for, and exit status 1, rather than the toolkit's abort and its
// advice to reinstall. `askedDisplay` is the X display the command line asks for (-display);
// empty, DISPLAY names it. Anything else the toolkit says while it starts is passed on once it
// is up.
void StartOnDisplay(const std::string& askedDisplay, const std::function<void()>& startToolkit);
