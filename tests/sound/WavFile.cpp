/*
 * Builds WAV files in memory, byte by byte, and writes them out in one go. The two Put overloads
 * append numbers and four-letter tags, from which WriteWav assembles a 44-byte header ahead of the
 * samples.
 */
#include "tests/sound/WavFile.h"

#include <fstream>

namespace {

// Lowest byte first, as RIFF wants it: 44100 is 0xAC44, so four bytes give 44 AC 00 00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

void WriteWav(const std::string& path, const WavFormat& format,
              const std::vector<std::uint8_t>& data) {
  // Bytes for one sample of every channel: 1 channel of 16 bits gives 2, and at 44100 Hz a byte
  // rate of 88200.
  const auto blockAlign = static_cast<std::uint32_t>(format.channels * format.bits / 8);
  std::vector<std::uint8_t> file;
  Put(file, "RIFF");
  // The size leaves out the tag and the size field themselves: 44 - 8 = 36 bytes of header, plus
  // the samples.
  Put(file, static_cast<std::uint32_t>(36 + data.size()), 4);
  Put(file, "WAVE");
  Put(file, "fmt ");
  // The length of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
  Put(file, 16, 4);
  Put(file, 1, 2);  // PCM
  Put(file, static_cast<std::uint32_t>(format.channels), 2);
  Put(file, static_cast<std::uint32_t>(format.rate), 4);
  Put(file, static_cast<std::uint32_t>(format.rate) * blockAlign, 4);
  Put(file, blockAlign, 2);
  Put(file, static_cast<std::uint32_t>(format.bits), 2);
  Put(file, "data");
  Put(file, static_cast<std::uint32_t>(data.size()), 4);
  file.insert(file.end(), data.begin(), data.end());
  WriteBytes(path, file);
}

std::vector<std::uint8_t> ConstantSamples16(std::int16_t value, std::size_t count) {
  std::vector<std::uint8_t> out;
  // The cast keeps the two's complement bits of a negative value: -2 becomes 0xFFFE, stored as FE
  // FF.
  for (std::size_t i = 0; i < count; ++i) Put(out, static_cast<std::uint16_t>(value), 2);
  return out;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream closes at the end of this statement, so the file can be read once the
  // function returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
