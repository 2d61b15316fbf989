/*
 * Builds PCM WAV files in memory for tests and writes them out. WavHeader lays down the 44 header
 * bytes in order, and both WAV writers start from it, so the size it states matches the sample
 * bytes that follow. WriteBytes does the output for both.
 */
#include "tests/platform/sound/WavFile.h"
#include "tools/FileBytes.h"

#include <filesystem>

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  // Lowest byte first, as WAV wants it: the value 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> WavHeader(const WavFormat& format, std::size_t dataBytes) {
  const auto blockAlign = static_cast<std::uint32_t>(format.channels * format.bits / 8);
  std::vector<std::uint8_t> header;
  Put(header, "RIFF");
  // Counts what follows this field: 36 more header bytes and the data.
  Put(header, static_cast<std::uint32_t>(36 + dataBytes), 4);
  Put(header, "WAVE");
  Put(header, "fmt ");
  Put(header, 16, 4);
  Put(header, 1, 2);  // PCM
  Put(header, static_cast<std::uint32_t>(format.channels), 2);
  Put(header, static_cast<std::uint32_t>(format.rate), 4);
  Put(header, static_cast<std::uint32_t>(format.rate) * blockAlign, 4);
  Put(header, blockAlign, 2);
  Put(header, static_cast<std::uint32_t>(format.bits), 2);
  Put(header, "data");
  Put(header, static_cast<std::uint32_t>(dataBytes), 4);
  return header;
}

void WriteWav(const std::string& path, const WavFormat& format,
              const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> file = WavHeader(format, data.size());
  file.insert(file.end(), data.begin(), data.end());
  WriteBytes(path, file);
}

void WriteSilentWav(const std::string& path, const WavFormat& format, std::size_t dataBytes) {
  const std::vector<std::uint8_t> header = WavHeader(format, dataBytes);
  WriteBytes(path, header);
  // Growing the file fills it with zero bytes, which are silence in signed 16-bit samples.
  std::filesystem::resize_file(path, header.size() + dataBytes);
}

std::vector<std::uint8_t> ConstantSamples16(std::int16_t value, std::size_t count) {
  std::vector<std::uint8_t> out;
  // The unsigned cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
  for (std::size_t i = 0; i < count; ++i) Put(out, static_cast<std::uint16_t>(value), 2);
  return out;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  WriteFileBytes(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}
