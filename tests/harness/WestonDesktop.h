#pragma once

// Weston, the reference compositor, nested in a private Xvfb as a window of its X11 backend,
// with its desktop shell and XWayland. A configuration of the session's own gives it a plain
// desktop without a panel, no animations and no screen lock. Weston tells no one of its native
// windows (see ProtocolLogCompositor.h).

#include "tests/harness/ProtocolLogCompositor.h"

class WestonDesktop : public ProtocolLogCompositor {
 public:
  WestonDesktop();
};
