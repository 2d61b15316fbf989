/*
 * Checks the four sound cues as files in the program's folder. Each is read whole and taken apart
 * by ParseWave, which collects the format fields and the samples; the parameterised test then
 * judges format, length, loudness and the quiet at both ends. A last test compares the files'
 * bytes pair by pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/FileBytes.h"

namespace {

// The folder of the program file, where the build puts the sound cues.
const std::filesystem::path ProgramFolder = PLINKAR_BIN_DIR;

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  // Goes from the last byte to the first, as the highest comes last: 44 AC gives AC, then AC44,
  // which is 44100. at() throws rather than read past the end.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
  return value;
}

bool TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& tag) {
  // The size check comes first because equal does not know where the bytes end; it covers tags of
  // up to four characters.
  return bytes.size() >= at + 4 && std::equal(tag.begin(), tag.end(), bytes.begin() + at);
}

struct Wave {
  int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  std::vector<std::int16_t> samples;
};

// Reads a RIFF/WAVE file chunk by chunk, as a player would.
Wave ParseWave(const std::vector<std::uint8_t>& bytes) {
  Wave wave;
  EXPECT_TRUE(TagAt(bytes, 0, "RIFF"));
  EXPECT_TRUE(TagAt(bytes, 8, "WAVE"));
  // A failed EXPECT does not stop the function, so this return keeps the header reads below off a
  // file too short for them.
  if (bytes.size() < 12) return wave;
  // The RIFF size leaves out the tag and the size field itself, eight bytes together.
  EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8) << "RIFF size";
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Little(bytes, at + 4, 4);
    if (TagAt(bytes, at, "fmt ") && size >= 16) {
      wave.format = Little(bytes, at + 8, 2);
      wave.channels = Little(bytes, at + 10, 2);
      wave.rate = Little(bytes, at + 12, 4);
      // Bytes per second must be the rate times the block size: 44100 * 2 = 88200 for 16-bit mono.
      EXPECT_EQ(Little(bytes, at + 16, 4), Little(bytes, at + 12, 4) * Little(bytes, at + 20, 2));
      wave.blockAlign = Little(bytes, at + 20, 2);
      wave.bits = Little(bytes, at + 22, 2);
    } else if (TagAt(bytes, at, "data") && at + 8 + size <= bytes.size()) {
      for (std::size_t i = at + 8; i + 1 < at + 8 + size; i += 2)
        wave.samples.push_back(static_cast<std::int16_t>(Little(bytes, i, 2)));
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte that it does not
    // count: a chunk of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return wave;
}

struct Cue {
  std::string file;
  double shortest, longest;  // seconds
};

// GoogleTest finds this by its name and prints the file name for a failing parameter.
void PrintTo(const Cue& cue, std::ostream* out) {
  *out << cue.file;
}

class SoundCue : public ::testing::TestWithParam<Cue> {};

TEST_P(SoundCue, IsAShortAudiblePcmWaveBesideTheProgram) {
  const Cue cue = GetParam();
  ASSERT_TRUE(std::filesystem::is_regular_file(ProgramFolder / cue.file))
      << (ProgramFolder / cue.file) << " is missing";
  const std::string file = ReadFileBytes(ProgramFolder / cue.file);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  ASSERT_FALSE(bytes.empty()) << (ProgramFolder / cue.file) << " is empty";
  const Wave wave = ParseWave(bytes);
  EXPECT_EQ(wave.format, 1) << "not PCM";
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.bits, 16);
  EXPECT_EQ(wave.blockAlign, 2);
  EXPECT_TRUE(wave.rate == 22050 || wave.rate == 44100) << wave.rate;
  // Has to stop the test here, since front() and back() below need at least one sample.
  ASSERT_FALSE(wave.samples.empty());
  const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
  EXPECT_GE(seconds, cue.shortest);
  EXPECT_LE(seconds, cue.longest);
  int loudest = 0;
  // abs works on an int here, so -32768 becomes 32768 and counts as clipped too.
  for (std::int16_t s : wave.samples) loudest = std::max(loudest, std::abs(s));
  EXPECT_GT(loudest, 8000) << "too quiet to hear";
  EXPECT_LT(loudest, 32767) << "clipped";
  // Starting and ending at silence keeps the cue from clicking.
  EXPECT_LT(std::abs(wave.samples.front()), 300);
  EXPECT_LT(std::abs(wave.samples.back()), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundCue,
                         ::testing::Values(Cue{"floop.wav", 0.05, 0.4},
                                           Cue{"sound005.wav", 0.05, 0.4},
                                           Cue{"yeehaaa.wav", 0.5, 2.0},
                                           Cue{"gameover.wav", 0.5, 2.0}),
                         [](const auto& info) {
                           const std::string& file = info.param.file;
                           // GoogleTest allows no dot in a test name, so "floop.wav" becomes
                           // "floop".
                           return file.substr(0, file.find('.'));
                         });

TEST(SoundCues, AreFourDifferentSounds) {
  const char* files[] = {"floop.wav", "sound005.wav", "yeehaaa.wav", "gameover.wav"};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      EXPECT_NE(ReadFileBytes(ProgramFolder / files[i]), ReadFileBytes(ProgramFolder / files[j]))
          << files[i] << " and " << files[j];
}

}  // namespace
