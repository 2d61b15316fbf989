#pragma once

#include <string>

#include "platform/sound/Sound.h"

// What became of the last cue, once the sound service has dealt with it; Pending when it has
// not within a long while, as when the service hangs on a file.
TCueState WaitForLastCue();

// The id of SDL's thread that feeds an open playback device (it names it SDLAudioP<n>), or
// empty when there is none.
std::string DeviceThread();
bool DeviceThreadRuns();
