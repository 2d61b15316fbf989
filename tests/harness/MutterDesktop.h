#pragma once

// GNOME's compositor, mutter, nested in a private Xvfb, its output the size
// MUTTER_DEBUG_DUMMY_MODE_SPECS gives it. Mutter without GNOME's shell tells no one of its
// native windows (see ProtocolLogCompositor.h).

#include "tests/harness/ProtocolLogCompositor.h"

class MutterDesktop : public ProtocolLogCompositor {
 public:
  MutterDesktop();
};
