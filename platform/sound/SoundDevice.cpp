#include "platform/sound/SoundDevice.h"

#include <cstdint>

namespace {

constexpr Uint16 BufferFrames = 1024;

}  // namespace

bool TSoundDevice::Open() {
  // A device whose sound server went away is stopped for good; a new one reaches the server
  // that may have come back.
  if (IsOpen() && FSdl.GetAudioDeviceStatus(FDevice) == SDL_AUDIO_STOPPED) Close();
  if (IsOpen()) return true;
  // The audio subsystem brings SDL's event subsystem along; its Ctrl+C handler would turn the
  // signal into an event nobody reads, so the game could no longer be stopped with it.
  FSdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (FSdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = DeviceRate;
  wanted.format = DeviceFormat;
  wanted.channels = DeviceChannels;
  wanted.samples = BufferFrames;
  FDevice = FSdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (FDevice == 0) FSdl.QuitSubSystem(SDL_INIT_AUDIO);
  return IsOpen();
}

void TSoundDevice::Close() {
  if (!IsOpen()) return;
  FSdl.CloseAudioDevice(FDevice);
  FDevice = 0;
  FSdl.QuitSubSystem(SDL_INIT_AUDIO);
}

// The device stays locked between clearing and queueing, so the new cue follows the cut-off
// one without a gap of silence.
bool TSoundDevice::Play(const std::vector<Uint8>& samples) {
  FSdl.LockAudioDevice(FDevice);
  FSdl.ClearQueuedAudio(FDevice);
  const bool queued =
      FSdl.QueueAudio(FDevice, samples.data(), static_cast<Uint32>(samples.size())) == 0;
  FSdl.UnlockAudioDevice(FDevice);
  FSdl.PauseAudioDevice(FDevice, 0);
  return queued;
}

std::chrono::milliseconds TSoundDevice::QueuedTime() const {
  const Uint32 bytes = FSdl.GetQueuedAudioSize(FDevice);
  return std::chrono::milliseconds((std::uint64_t{bytes} * 1000 + DeviceBytesPerSecond - 1) /
                                   DeviceBytesPerSecond);
}
