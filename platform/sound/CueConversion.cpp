/*
 * Decodes a WAV image with SDL, refuses it if it would play too long, and converts the rest in
 * place to the device's format. Each failure gives an empty vector.
 */
#include "platform/sound/CueConversion.h"

#include <cstring>

#include "platform/sound/SoundDevice.h"

namespace {

bool PlaysTooLong(const SDL_AudioSpec& format, Uint32 length) {
  const auto frameBytes = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(format.format)) / 8 *
                          std::uint64_t{format.channels};
  // Without a frame size the division below would be by zero, so such a format counts as too long.
  if (frameBytes == 0 || format.freq <= 0) return true;
  return length / frameBytes >
         std::uint64_t{MaxCueSeconds} * static_cast<std::uint64_t>(format.freq);
}

}  // namespace

std::vector<Uint8> ToDeviceFormat(const TSdlAudioLibrary& sdl,
                                  const std::vector<std::uint8_t>& wav) {
  SDL_AudioSpec fileFormat{};
  Uint8* decoded = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = sdl.RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // The 1 has SDL close source itself, on failure too.
  if (!sdl.LoadWAV_RW(source, 1, &fileFormat, &decoded, &length)) return {};
  std::vector<Uint8> samples;
  SDL_AudioCVT cvt{};
  if (!PlaysTooLong(fileFormat, length) &&
      sdl.BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, DeviceFormat,
                        DeviceChannels, DeviceRate) >= 0) {
    cvt.len = static_cast<int>(length);
    // ConvertAudio works in place and may grow the data up to len_mult times: 1000 bytes with
    // len_mult 4 need 4000.
    samples.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(samples.data(), decoded, length);
    cvt.buf = samples.data();
    if (cvt.needed && sdl.ConvertAudio(&cvt) != 0)
      samples.clear();
    else
      samples.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  }
  sdl.FreeWAV(decoded);
  return samples;
}
