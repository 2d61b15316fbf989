// The game's four sound cues, synthesised: two short blips for a move and two little tunes
// for the end of a game. Every note has a soft attack and release so nothing clicks.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "assets/SoundCues.h"
#include "assets/maker/AssetMaker.h"

namespace {

constexpr int SampleRate = 22050;
constexpr double Peak = 0.7;  // of full scale, leaving room so nothing clips

using Samples = std::vector<double>;

struct Note {
  double start, length;  // seconds
  double fromHz, toHz;   // the pitch glides exponentially from one to the other
  double level;
  double decay;      // seconds for the level to fall to 1/e; 0 keeps it steady
  double vibratoHz;  // 0 for none
};

double Fade(double t, double length, double attack, double release) {
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  if (t > length - release)
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, length - t) / release);
  return 1;
}

// Adds a note with a mellow timbre: the fundamental and two quieter overtones.
void AddNote(Samples& out, const Note& note) {
  const auto first = static_cast<std::size_t>(note.start * SampleRate);
  const auto count = static_cast<std::size_t>(note.length * SampleRate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    double hz = note.fromHz * std::pow(note.toHz / note.fromHz, t / note.length);
    if (note.vibratoHz > 0) hz *= 1 + 0.012 * std::sin(2 * std::numbers::pi * note.vibratoHz * t);
    phase += 2 * std::numbers::pi * hz / SampleRate;
    double level = note.level * Fade(t, note.length, 0.006, std::min(0.03, note.length / 3));
    if (note.decay > 0) level *= std::exp(-t / note.decay);
    out[first + i] +=
        level * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
  }
}

Samples Play(std::initializer_list<Note> notes) {
  Samples out;
  for (const Note& note : notes) AddNote(out, note);
  double loudest = 0;
  for (double s : out) loudest = std::max(loudest, std::abs(s));
  for (double& s : out) s *= Peak / loudest;
  return out;
}

// A soft falling blip.
Samples Floop() {
  return Play({{0, 0.15, 880, 320, 1, 0.06, 0}});
}

// A brighter rising pop, so the two move cues are told apart.
Samples Pop() {
  return Play({{0, 0.13, 420, 1250, 1, 0.04, 0}, {0.0, 0.06, 1800, 2400, 0.25, 0.015, 0}});
}

// A happy rising arpeggio ending on a ringing chord.
Samples Fanfare() {
  constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.5;
  return Play({
      {0.00, 0.16, C5, C5, 1, 0.2, 0},
      {0.12, 0.16, E5, E5, 1, 0.2, 0},
      {0.24, 0.16, G5, G5, 1, 0.2, 0},
      {0.36, 0.70, C6, C6, 1, 0.35, 5.5},
      {0.36, 0.70, G5, G5, 0.5, 0.35, 5.5},
      {0.36, 0.70, E5, E5, 0.5, 0.35, 5.5},
  });
}

// Three sad steps down and a long sagging last note.
Samples Lament() {
  constexpr double G4 = 392.0, Fs4 = 369.99, F4 = 349.23, E4 = 329.63;
  return Play({
      {0.00, 0.26, G4, G4, 1, 0.5, 0},
      {0.26, 0.26, Fs4, Fs4, 1, 0.5, 0},
      {0.52, 0.26, F4, F4, 1, 0.5, 0},
      {0.78, 0.60, E4, E4 * 0.97, 1, 0.6, 4.5},
  });
}

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

// A RIFF/WAVE file: 16-bit PCM, one channel.
std::vector<std::uint8_t> Wave(const Samples& samples) {
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  constexpr std::size_t HeaderSize = 44;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(HeaderSize + dataSize);
  PutTag(bytes, "RIFF");
  PutLittleEndian(bytes, static_cast<std::uint32_t>(HeaderSize - 8) + dataSize, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittleEndian(bytes, 16, 4);
  PutLittleEndian(bytes, 1, 2);  // PCM
  PutLittleEndian(bytes, 1, 2);  // mono
  PutLittleEndian(bytes, SampleRate, 4);
  PutLittleEndian(bytes, SampleRate * 2, 4);
  PutLittleEndian(bytes, 2, 2);
  PutLittleEndian(bytes, 16, 2);
  PutTag(bytes, "data");
  PutLittleEndian(bytes, dataSize, 4);
  for (double s : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
  }
  return bytes;
}

}  // namespace

void MakeSounds(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  WriteOutput(folder / MoveCue, Wave(Floop()));
  WriteOutput(folder / DarkMoveCue, Wave(Pop()));
  WriteOutput(folder / WonCue, Wave(Fanfare()));
  WriteOutput(folder / LostCue, Wave(Lament()));
}
