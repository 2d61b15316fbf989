/*
 * Tells the main window from a message by the Transient flag in a fresh WindowsOf list; the first
 * match is returned, or nothing when none fits.
 */
#include "tests/harness/GameScreen.h"

namespace {

std::optional<DesktopWindow> FirstOf(const std::vector<DesktopWindow>& windows, bool transient) {
  for (const DesktopWindow& window : windows)
    if (window.Transient == transient) return window;
  return std::nullopt;
}

}  // namespace

std::optional<DesktopWindow> GameScreen::MainWindowOf(ChildProcess& program) {
  return FirstOf(WindowsOf(program), false);
}

std::optional<DesktopWindow> GameScreen::MessageOf(ChildProcess& program) {
  return FirstOf(WindowsOf(program), true);
}
