#pragma once

#include <functional>
#include <string>

// Play the sound without waiting for it to finish.
constexpr unsigned SND_ASYNC = 0x0001;

// Hands the WAV file at path to the sound service and returns at once, without touching the
// file: the service's own thread reads it, converts it and plays it, and a new sound cuts off
// the one still playing. Without an audio device, or with a file that cannot be read (see
// CueFile.h), nothing is heard and the game goes on; a cue a second or more after a failed
// attempt asks for the device again, so a sound server that comes back is heard. The result tells
// whether the service took the sound. Every sound plays that way, so `flags` (the moves pass
// SND_ASYNC) is never read; it keeps the call in the form the game's moves are written in.
bool PlaySoundA(const std::string& path, unsigned flags);

// What became of the last sound handed to the sound service.
enum class TCueState {
  Pending,  // the service has not yet dealt with it
  Started,  // it reached the audio device
  Silent,   // its file could not be read, or there is no audio device
};
TCueState LastCueState();

// Loads the audio library on another thread, so the first cue does not wait for it. The audio
// device is still opened by the first cue: an open device would keep the idle game awake.
void PrepareSoundLibrary();

// Replaces what plays the sounds (the sound service); an empty function restores the service.
void SetSoundPlayer(std::function<bool(const std::string& path, unsigned flags)> player);
