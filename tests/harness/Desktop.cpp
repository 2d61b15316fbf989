/*
 * Splits a program's windows by their Transient flag, asking WindowsOf afresh on each call; the
 * first match wins, and no match gives an empty optional.
 */
#include "tests/harness/Desktop.h"

namespace {

std::optional<DesktopWindow> FirstOf(const std::vector<DesktopWindow>& windows, bool transient) {
  for (const DesktopWindow& window : windows)
    if (window.Transient == transient) return window;
  return std::nullopt;
}

}  // namespace

std::optional<DesktopWindow> Desktop::MainWindowOf(ChildProcess& program) {
  return FirstOf(WindowsOf(program), false);
}

std::optional<DesktopWindow> Desktop::MessageOf(ChildProcess& program) {
  return FirstOf(WindowsOf(program), true);
}
