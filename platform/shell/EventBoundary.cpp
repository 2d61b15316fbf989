/*
 * Runs an event handler and turns whatever it throws into an error display.
 */
#include "platform/shell/EventBoundary.h"

#include "platform/shell/Application.h"
#include "platform/shell/MessageWindow.h"

void CallHandler(const TNotifyEvent& handler, TComponent* sender) noexcept {
  if (!handler) return;
  try {
    handler(sender);
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    // A thrown value outside std::exception has no what() to show.
    ShowErrorDisplay("Unknown error");
  }
}
