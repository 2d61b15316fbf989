#include "platform/Sound.h"

#include <cstring>
#include <functional>
#include <future>
#include <system_error>
#include <vector>

#include "platform/SdlAudioLibrary.h"

namespace {

// One fixed format: every cue is converted to it, so the device never has to change.
constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 1;
constexpr Uint16 kBufferFrames = 1024;

// The audio device, opened by the first cue and closed at program exit. A device that could
// not be opened is not asked for again: the game stays silent rather than retrying every move.
class SoundDevice {
 public:
  ~SoundDevice() {
    if (FDevice != 0) FSdl->CloseAudioDevice(FDevice);
    if (FSubsystem) FSdl->QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (FTried) return FDevice != 0;
    FTried = true;
    FSdl = LoadSdlAudio();
    if (FSdl == nullptr) return false;
    // The audio subsystem brings SDL's event subsystem along; its Ctrl+C handler would turn
    // the signal into an event nobody reads, so the game could no longer be stopped with it.
    FSdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (FSdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    FSubsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    FDevice = FSdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    return FDevice != 0;
  }

  // Replaces whatever is still queued with the new samples. The device stays locked in
  // between, so the new cue follows the cut-off one without a gap of silence.
  bool Play(const std::vector<Uint8>& samples) {
    FSdl->LockAudioDevice(FDevice);
    FSdl->ClearQueuedAudio(FDevice);
    const bool queued =
        FSdl->QueueAudio(FDevice, samples.data(), static_cast<Uint32>(samples.size())) == 0;
    FSdl->UnlockAudioDevice(FDevice);
    FSdl->PauseAudioDevice(FDevice, 0);
    return queued;
  }

  // The library the open device belongs to.
  const SdlAudioLibrary& Sdl() const { return *FSdl; }

 private:
  const SdlAudioLibrary* FSdl = nullptr;
  SDL_AudioDeviceID FDevice = 0;
  bool FSubsystem = false;
  bool FTried = false;
};

SoundDevice& Device() {
  static SoundDevice device;
  return device;
}

// Reads the WAV file and converts it to the device format; empty when it cannot be read.
std::vector<Uint8> LoadCue(const SdlAudioLibrary& sdl, const std::string& path) {
  SDL_AudioSpec fileFormat{};
  Uint8* wav = nullptr;
  Uint32 length = 0;
  if (!sdl.LoadWAV_RW(sdl.RWFromFile(path.c_str(), "rb"), 1, &fileFormat, &wav, &length)) return {};
  std::vector<Uint8> samples;
  SDL_AudioCVT cvt{};
  if (sdl.BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, kFormat,
                        kChannels, kRate) >= 0) {
    cvt.len = static_cast<int>(length);
    samples.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(samples.data(), wav, length);
    cvt.buf = samples.data();
    if (cvt.needed && sdl.ConvertAudio(&cvt) != 0)
      samples.clear();
    else
      samples.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  }
  sdl.FreeWAV(wav);
  return samples;
}

// Every cue is played asynchronously, the only way the game asks for one, so flags is not read.
bool PlayOnDevice(const std::string& path, unsigned /*flags*/) {
  SoundDevice& device = Device();
  if (!device.Open()) return false;
  std::vector<Uint8> samples = LoadCue(device.Sdl(), path);
  if (samples.empty()) return false;
  return device.Play(samples);
}

std::function<bool(const std::string&, unsigned)>& Player() {
  static std::function<bool(const std::string&, unsigned)> player = PlayOnDevice;
  return player;
}

}  // namespace

void PrepareSoundLibrary() {
  static std::future<const SdlAudioLibrary*> loading = [] {
    try {
      return std::async(std::launch::async, LoadSdlAudio);
    } catch (const std::system_error&) {
      return std::future<const SdlAudioLibrary*>();  // no thread to spare: the first cue loads it
    }
  }();
}

bool PlaySoundA(const std::string& path, unsigned flags) {
  return Player()(path, flags);
}

void SetSoundPlayer(std::function<bool(const std::string& path, unsigned flags)> player) {
  Player() = player ? std::move(player) : PlayOnDevice;
}
