/*
 * Sees the application's native events from construction to destruction, and calls back when X
 * reports the watched window destroyed.
 */
#include "platform/shell/MainWindowWatch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>

TMainWindowWatch::TMainWindowWatch(const QWidget& window, std::function<void()> onDestroyed)
    : FWindow(window), FOnDestroyed(std::move(onDestroyed)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

TMainWindowWatch::~TMainWindowWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// The window's own structure events include its destruction; the toolkit has no use for it.
bool TMainWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client, so 0x91 also counts as 0x11, DestroyNotify.
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // The attribute is tested first because winId() would create a native window where none exists.
  if (!FWindow.testAttribute(Qt::WA_WState_Created) || destroyed->window != FWindow.winId())
    return false;
  FOnDestroyed();
  // False leaves the event to the toolkit.
  return false;
}
