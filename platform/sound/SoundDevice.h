#pragma once

#include <chrono>
#include <vector>

#include "platform/sound/SdlAudioLibrary.h"

// One fixed format: every cue is converted to it, so the device never has to change.
constexpr int DeviceRate = 44100;
constexpr SDL_AudioFormat DeviceFormat = AUDIO_S16SYS;
constexpr Uint8 DeviceChannels = 1;
constexpr int DeviceBytesPerSecond = DeviceRate * DeviceChannels * 2;

// The audio device and SDL's audio subsystem behind it. Both exist only while cues play: an
// open device streams silence and SDL's audio drivers poll, which would keep the idle game
// awake, so the device is closed between bursts of cues and opened again for the next.
class TSoundDevice {
 public:
  explicit TSoundDevice(const TSdlAudioLibrary& sdl) : FSdl(sdl) {}
  ~TSoundDevice() { Close(); }
  TSoundDevice(const TSoundDevice&) = delete;
  TSoundDevice& operator=(const TSoundDevice&) = delete;

  // Opens the device, unless it is open and still playing; false when there is none.
  bool Open();
  void Close();
  bool IsOpen() const { return FDevice != 0; }

  // Replaces whatever is still queued with the samples, in the device format, and plays them.
  bool Play(const std::vector<Uint8>& samples);
  // How long what is queued still takes to reach the device.
  std::chrono::milliseconds QueuedTime() const;

 private:
  const TSdlAudioLibrary& FSdl;
  SDL_AudioDeviceID FDevice = 0;
};
