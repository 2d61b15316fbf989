#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PCM WAV file's format and its sample bytes, as the test writes it.
struct WavFormat {
  int rate = 44100;
  int channels = 1;
  int bits = 16;
};

// Writes a PCM WAV file holding the sample bytes as they are.
void WriteWav(const std::string& path, const WavFormat& format,
              const std::vector<std::uint8_t>& data);

// The bytes of count 16-bit little-endian samples, all of the value.
std::vector<std::uint8_t> ConstantSamples16(std::int16_t value, std::size_t count);

// Writes bytes to a file as they are.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
