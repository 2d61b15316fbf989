#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/SdlAudioLibrary.h"

// A cue plays for at most this long; a longer one is not converted, which bounds the memory
// and the time a cue costs whatever its file holds (a small file of 4-bit ADPCM at a low rate
// would otherwise grow twentyfold).
constexpr int MaxCueSeconds = 30;

// The sound of a WAV file's bytes in the device format (see SoundDevice.h). A truncated file
// gives the whole sample frames it holds. Empty when the bytes are no WAV sound SDL can read,
// or when it would play for longer than MaxCueSeconds.
std::vector<Uint8> ToDeviceFormat(const TSdlAudioLibrary& sdl,
                                  const std::vector<std::uint8_t>& wav);
