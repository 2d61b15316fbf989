#pragma once

#include <functional>
#include <string>

// Play the sound without waiting for it to finish.
constexpr unsigned SND_ASYNC = 0x0001;

// Starts playing the WAV file at path and returns at once; a new sound cuts off the one still
// playing. Without an audio device, or with a file that cannot be read, nothing is heard and
// the game goes on. The result tells whether the sound started.
bool PlaySoundA(const std::string& path, unsigned flags);

// Loads the audio library on another thread, so the first cue does not wait for it. The audio
// device is still opened by the first cue: an open device would keep the idle game awake.
void PrepareSoundLibrary();

// Replaces what plays the sounds (the audio device); an empty function restores the device.
void SetSoundPlayer(std::function<bool(const std::string& path, unsigned flags)> player);
