#include "platform/shell/ServerDecorations.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QtGlobal>
#include <cstring>

namespace {

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
}

void ForgetGlobal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener Listener = {NoteGlobal, ForgetGlobal};

// Whether the compositor offers to decorate windows (xdg-decoration). It asks on a connection of
// its own: the toolkit's is not reachable through its public interface.
bool CompositorDecorates() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &Listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

}  // namespace

void LeaveTitleBarsToCompositor() {
  if (QGuiApplication::platformName() != "wayland") return;
  // The player's own choice stands. A client started with a socket handed over (WAYLAND_SOCKET)
  // cannot open a second connection to ask.
  if (qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) return;
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return;
  if (CompositorDecorates()) qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
