// What a WAV file's bytes give on the device (44100 Hz, 16-bit, mono): as many bytes of sound
// as the file holds whole samples, none for what is no sound or plays too long.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sound/CueConversion.h"
#include "tests/platform/sound/WavFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The claimed size goes into the header only, and the data follows as it is, so the two may
// disagree: TruncatedWav claims 88200 bytes over the 8821 that follow.
Bytes Wav(const WavFormat& format, std::size_t claimed, const Bytes& data) {
  Bytes file = WavHeader(format, claimed);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

Bytes Wav(const WavFormat& format, const Bytes& data) {
  return Wav(format, data.size(), data);
}

Bytes Silence(std::size_t count) {
  return Bytes(count, 0x80);  // the middle of unsigned 8-bit sound
}

struct ConversionCase {
  const char* name;
  Bytes wav;
  std::size_t deviceBytes;
};

const Bytes Tenth = ConstantSamples16(5000, 4410);
// One byte more than Tenth: 8821 bytes hold 4410 whole samples and a lone byte, which must not
// reach the device. Tenth has to stay defined above, since these constants are built in the order
// they stand.
const Bytes TenthAndHalfASample = [] {
  Bytes b = Tenth;
  b.push_back(0x12);
  return b;
}();

// The expected size is frames times the change of rate times 2 bytes. HalfRateStereo8Bit has 4410
// bytes in 2-byte frames, so 2205 frames at 22050 Hz, which become 4410 mono samples or 8820
// bytes. At 8000 Hz, 8-bit mono, a byte is a sample, so one byte past MaxCueSeconds * 8000 crosses
// the limit, and the cue is then refused whole, not shortened.
const ConversionCase Cases[] = {
    {"DeviceFormat", Wav({}, Tenth), Tenth.size()},
    {"HalfRateStereo8Bit", Wav({22050, 2, 8}, Silence(2 * 2205)), 4410 * 2},
    {"TruncatedWav", Wav({}, 88200, TenthAndHalfASample), Tenth.size()},
    {"ClaimsFourGiB", Wav({}, 0xFFFFFF00u, Tenth), Tenth.size()},
    {"HeaderOnly", Wav({}, 88200, {}), 0},
    {"CutInTheHeader", {Tenth.begin(), Tenth.begin() + 20}, 0},
    {"NotAWav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}, 0},
    {"Empty", {}, 0},
    {"LongestAllowed", Wav({8000, 1, 8}, Silence(MaxCueSeconds * 8000)),
     std::size_t{MaxCueSeconds} * 44100 * 2},
    {"OneSampleTooLong", Wav({8000, 1, 8}, Silence(MaxCueSeconds * 8000 + 1)), 0},
};

class CueConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CueConversion, GivesTheWholeSamplesOfACue) {
  const TSdlAudioLibrary* sdl = LoadSdlAudio();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(ToDeviceFormat(*sdl, GetParam().wav).size(), GetParam().deviceBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CueConversion, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CueConversionSamples, DeviceFormatIsPlayedAsItIs) {
  const TSdlAudioLibrary* sdl = LoadSdlAudio();
  ASSERT_NE(sdl, nullptr);
  // Compares the bytes themselves, where the cases above compare only sizes.
  EXPECT_EQ(ToDeviceFormat(*sdl, Wav({}, Tenth)), Tenth);
}

}  // namespace
