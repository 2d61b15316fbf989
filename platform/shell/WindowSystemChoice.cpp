#include "platform/shell/WindowSystemChoice.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstring>

namespace {

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
    *static_cast<TCompositorAnswer*>(data) = TCompositorAnswer::Decorates;
}

void ForgetGlobal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener Listener = {NoteGlobal, ForgetGlobal};

// One round trip over the registry: every global is announced before it ends.
TCompositorAnswer AskCompositor() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return TCompositorAnswer::Unreachable;
  TCompositorAnswer answer = TCompositorAnswer::DrawsNoTitleBars;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &Listener, &answer);
  if (wl_display_roundtrip(display) < 0) answer = TCompositorAnswer::Unreachable;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return answer;
}

// A socket handed over (WAYLAND_SOCKET) is the toolkit's one connection: asking on it would use
// it up. A name relative to an unset XDG_RUNTIME_DIR cannot be reached, and the library would
// say so once more before the toolkit does.
bool CompositorCanBeAsked() {
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return false;
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) return false;
  return name.startsWith('/') || !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
}

}  // namespace

bool MayStartOnWayland(const TWindowSystemSettings& settings) {
  return settings.Platform.empty() || settings.Platform.find("wayland") != std::string::npos;
}

TWindowSystemChoice ChooseWindowSystem(const TWindowSystemSettings& settings,
                                       TCompositorAnswer answer) {
  if (!MayStartOnWayland(settings)) return {};
  switch (answer) {
    case TCompositorAnswer::Unreachable:
      return {};
    case TCompositorAnswer::Decorates:
      return {"", !settings.TitleBarsSet};
    case TCompositorAnswer::DrawsNoTitleBars: {
      const bool playerChose = !settings.Platform.empty() || settings.TitleBarsSet;
      if (playerChose || !settings.XDisplay) return {};
      // Should the X display fail to open, Wayland is still tried.
      return {"xcb;wayland", false};
    }
  }
  return {};
}

void ChooseWindowSystemBeforeToolkit() {
  const TWindowSystemSettings settings{
      qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(),
      qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"),
      !qEnvironmentVariableIsEmpty("DISPLAY")};
  if (!MayStartOnWayland(settings) || !CompositorCanBeAsked()) return;
  const TWindowSystemChoice choice = ChooseWindowSystem(settings, AskCompositor());
  if (!choice.Platform.empty()) qputenv("QT_QPA_PLATFORM", choice.Platform.c_str());
  if (choice.LeaveTitleBarsToCompositor) qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
