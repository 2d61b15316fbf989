#pragma once

#include "platform/sound/Sound.h"

// What became of the last cue, once the sound service has dealt with it; Pending when it has
// not within a long while, as when the service hangs on a file.
CueState WaitForLastCue();
