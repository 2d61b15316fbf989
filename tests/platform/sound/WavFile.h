#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A PCM WAV file's format and its sample bytes, as the test writes it.
struct WavFormat {
  int rate = 44100;
  int channels = 1;
  int bits = 16;
};

// The 44 bytes that start a PCM WAV file whose data chunk holds dataBytes.
std::vector<std::uint8_t> WavHeader(const WavFormat& format, std::size_t dataBytes);

// Writes a PCM WAV file holding the sample bytes as they are.
void WriteWav(const std::string& path, const WavFormat& format,
              const std::vector<std::uint8_t>& data);

// Writes a PCM WAV file of dataBytes of silence, quickly whatever its size: the file system
// stores no zeros for it.
void WriteSilentWav(const std::string& path, const WavFormat& format, std::size_t dataBytes);

// The bytes of count 16-bit little-endian samples, all of the value.
std::vector<std::uint8_t> ConstantSamples16(std::int16_t value, std::size_t count);

// Writes bytes to a file as they are.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
