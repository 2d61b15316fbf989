#pragma once

#include "platform/controls/Control.h"

// Runs an event handler. An error escaping it ends the handler here and goes to the
// application's error display, so it never unwinds through Qt's own frames.
void CallHandler(const TNotifyEvent& handler, TComponent* sender) noexcept;
