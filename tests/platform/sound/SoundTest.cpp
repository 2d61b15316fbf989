#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/sound/CueConversion.h"
#include "platform/sound/Sound.h"
#include "tests/harness/WaitUntil.h"
#include "tests/platform/sound/LastCue.h"
#include "tests/platform/sound/WavFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

// These cases hear the game's cues through SDL's disk audio driver, which writes what reaches
// the device into a file, in the device's format: 44100 Hz, signed 16-bit, mono.

namespace {

constexpr int kRate = 44100;

struct SampleRun {
  std::int16_t value;
  std::size_t length;
};

TemporaryFolder& Folder() {
  static TemporaryFolder folder;
  return folder;
}

std::string InFolder(const std::string& name) {
  return Folder().File(name);
}

// The device writes in real time; a loaded machine may take a long while.
constexpr std::chrono::seconds OutputTimeout{20};

std::string OutputPath() {
  return InFolder("device.raw");
}

// The device's output so far as runs of equal samples; none before the device has made its file.
std::vector<SampleRun> OutputRuns() {
  if (!std::filesystem::exists(OutputPath())) return {};
  const std::string bytes = ReadFileBytes(OutputPath());
  std::vector<SampleRun> runs;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto value = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                           static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    if (!runs.empty() && runs.back().value == value)
      ++runs.back().length;
    else
      runs.push_back({value, 1});
  }
  return runs;
}

// Index of the first run of the value, or runs.size().
std::size_t FindRun(const std::vector<SampleRun>& runs, std::int16_t value) {
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runs[i].value == value) return i;
  return runs.size();
}

// The device writes in real time and the file is buffered: waits until what the case looks
// for has been written, for a long while at most, and returns the output as it then is.
std::vector<SampleRun> WaitForOutput(
    const std::function<bool(const std::vector<SampleRun>&)>& written) {
  std::vector<SampleRun> runs;
  WaitUntil(OutputTimeout, [&] { return written(runs = OutputRuns()); });
  return runs;
}

// A run of the value that silence follows, that is a cue that has finished.
bool FinishedRun(const std::vector<SampleRun>& runs, std::int16_t value) {
  const std::size_t i = FindRun(runs, value);
  return i + 1 < runs.size() && runs[i + 1].value == 0 && runs[i + 1].length >= 4096;
}

// The runs of the last cue that has finished: those between the silence that ends the output
// and the silence before it.
std::vector<SampleRun> LastCue(const std::vector<SampleRun>& runs) {
  const auto silence = [&](std::size_t i, std::size_t length) {
    return runs[i].value == 0 && runs[i].length >= length;
  };
  if (runs.empty() || !silence(runs.size() - 1, 4096)) return {};
  std::size_t begin = runs.size() - 1;
  while (begin > 0 && !silence(begin - 1, 1024)) --begin;
  return {runs.begin() + static_cast<std::ptrdiff_t>(begin), runs.end() - 1};
}

// Waits a long while at most for the device's thread to be there.
bool WaitForDeviceThread() {
  return WaitUntil(OutputTimeout, [] { return DeviceThreadRuns(); });
}

// Whether the program still holds the device's output file open.
bool OutputFileOpen() {
  std::error_code error;
  const std::filesystem::path output = std::filesystem::canonical(OutputPath(), error);
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error))
    if (std::filesystem::read_symlink(fd.path(), error) == output) return true;
  return false;
}

// SDL ends the device's thread before it closes the device, and the disk driver's file gets
// its last buffered block only then: closed means both are done.
bool WaitForDeviceClosed() {
  return WaitUntil(OutputTimeout, [] { return !DeviceThreadRuns() && !OutputFileOpen(); });
}

void WriteConstantCue(const std::string& name, std::int16_t value, double seconds) {
  WriteWav(InFolder(name), {}, ConstantSamples16(value, static_cast<std::size_t>(seconds * kRate)));
}

class Sound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Read by SDL when the first cue opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", OutputPath().c_str(), 1);
  }
};

TEST_F(Sound, SecondCueCutsOffFirstAndPlaysToItsEnd) {
  WriteConstantCue("first.wav", 8000, 2.0);
  WriteConstantCue("second.wav", -8000, 0.3);

  ASSERT_TRUE(PlaySoundA(InFolder("first.wav"), SND_ASYNC));
  // The second cue comes once the first is being heard, long before the first would end.
  WaitForOutput([](const auto& r) { return FindRun(r, 8000) < r.size(); });
  ASSERT_TRUE(PlaySoundA(InFolder("second.wav"), SND_ASYNC));

  const std::vector<SampleRun> runs =
      WaitForOutput([](const auto& r) { return FinishedRun(r, -8000); });
  const std::size_t first = FindRun(runs, 8000);
  ASSERT_LT(first + 2, runs.size()) << "the cues did not reach the device";
  EXPECT_LT(runs[first].length, std::size_t{2 * kRate}) << "the first cue was not cut off";
  EXPECT_EQ(runs[first + 1].value, -8000) << "the second cue does not follow the first at once";
  EXPECT_EQ(runs[first + 1].length, std::size_t(0.3 * kRate));
  EXPECT_EQ(runs[first + 2].value, 0);
}

TEST_F(Sound, FileIsReadEachTimeItsCueIsPlayed) {
  WriteConstantCue("changing.wav", 5000, 0.1);
  ASSERT_TRUE(PlaySoundA(InFolder("changing.wav"), SND_ASYNC));
  ASSERT_EQ(WaitForLastCue(), TCueState::Started);
  WriteConstantCue("changing.wav", 6000, 0.1);  // does not touch the cue already started
  std::vector<SampleRun> runs = WaitForOutput([](const auto& r) { return FinishedRun(r, 5000); });
  ASSERT_TRUE(FinishedRun(runs, 5000));
  EXPECT_EQ(runs[FindRun(runs, 5000)].length, std::size_t(0.1 * kRate));

  ASSERT_TRUE(PlaySoundA(InFolder("changing.wav"), SND_ASYNC));
  runs = WaitForOutput([](const auto& r) { return FinishedRun(r, 6000); });
  ASSERT_TRUE(FinishedRun(runs, 6000));
  EXPECT_EQ(runs[FindRun(runs, 6000)].length, std::size_t(0.1 * kRate));
}

TEST_F(Sound, CueOfAnotherFormatIsConvertedToTheDevice) {
  // 8-bit stereo at half the device rate, 0.5 s of the level 200, which is 0.5625 of full scale.
  constexpr std::size_t frames = 11025;
  WriteWav(InFolder("other.wav"), {22050, 2, 8}, std::vector<std::uint8_t>(2 * frames, 200));
  const auto heardAtLevel = [](const std::vector<SampleRun>& runs) {
    std::size_t count = 0;
    for (const SampleRun& run : LastCue(runs))
      if (run.value > 18300 && run.value < 18560) count += run.length;
    return count;
  };

  ASSERT_TRUE(PlaySoundA(InFolder("other.wav"), SND_ASYNC));
  const std::vector<SampleRun> runs =
      WaitForOutput([&](const auto& r) { return heardAtLevel(r) >= frames; });
  EXPECT_NEAR(double(heardAtLevel(runs)), 2.0 * frames, 0.02 * frames);
}

// Every file that cannot give a cue of a few seconds is refused without being read through, and
// the sound service goes on: nothing hangs on a FIFO, nothing reads a device or 100 MB.
TEST_F(Sound, UnreadableCueIsSilentAndRaisesNothing) {
  WriteWav(InFolder("valid.wav"), {}, ConstantSamples16(1000, 100));
  const std::string validFile = ReadFileBytes(InFolder("valid.wav"));
  const std::vector<std::uint8_t> valid(validFile.begin(), validFile.end());
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty.wav", {}},
      {"text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}},
      {"cut.wav", {valid.begin(), valid.begin() + 20}},
  };
  for (const auto& c : cases) WriteBytes(InFolder(c.name), c.bytes);
  ASSERT_EQ(mkfifo(InFolder("fifo.wav").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", InFolder("zero.wav"));
  WriteSilentWav(InFolder("huge.wav"), {}, 100 << 20);
  // Small enough a file, but half a minute of 8 kHz 8-bit sound grows elevenfold on the device.
  WriteSilentWav(InFolder("long.wav"), {8000, 1, 8}, (MaxCueSeconds + 1) * 8000);

  for (const std::string& path :
       {InFolder("empty.wav"), InFolder("text.wav"), InFolder("cut.wav"), InFolder("missing.wav"),
        Folder().Path().string(), InFolder("fifo.wav"), InFolder("zero.wav"), InFolder("huge.wav"),
        InFolder("long.wav")}) {
    SCOPED_TRACE(path);
    bool handed = false;
    EXPECT_NO_THROW(handed = PlaySoundA(path, SND_ASYNC));
    EXPECT_TRUE(handed);
    EXPECT_EQ(WaitForLastCue(), TCueState::Silent);
  }
  // The service is still there for a good cue.
  WriteConstantCue("after.wav", 7000, 0.1);
  ASSERT_TRUE(PlaySoundA(InFolder("after.wav"), SND_ASYNC));
  EXPECT_EQ(WaitForLastCue(), TCueState::Started);
  EXPECT_TRUE(FinishedRun(WaitForOutput([](const auto& r) { return FinishedRun(r, 7000); }), 7000));
}

// A file still being written, or cut short, plays the whole samples it holds.
TEST_F(Sound, TruncatedCuePlaysWhatItHolds) {
  std::vector<std::uint8_t> bytes = WavHeader({}, std::size_t{2 * kRate});  // claims 1 s
  const std::vector<std::uint8_t> held = ConstantSamples16(4000, std::size_t(0.1 * kRate));
  bytes.insert(bytes.end(), held.begin(), held.end());
  bytes.push_back(0x12);  // half a sample
  WriteBytes(InFolder("truncated.wav"), bytes);

  ASSERT_TRUE(PlaySoundA(InFolder("truncated.wav"), SND_ASYNC));
  EXPECT_EQ(WaitForLastCue(), TCueState::Started);
  const std::vector<SampleRun> runs =
      WaitForOutput([](const auto& r) { return FinishedRun(r, 4000); });
  ASSERT_TRUE(FinishedRun(runs, 4000));
  EXPECT_EQ(runs[FindRun(runs, 4000)].length, std::size_t(0.1 * kRate));
}

// While a game goes on, a cue soon after another finds the device still open: it starts at
// once, without opening the device again.
TEST_F(Sound, CueSoonAfterAnotherFindsTheDeviceOpen) {
  WriteConstantCue("one.wav", 2000, 0.1);
  WriteConstantCue("two.wav", -2000, 0.1);
  ASSERT_TRUE(PlaySoundA(InFolder("one.wav"), SND_ASYNC));
  ASSERT_EQ(WaitForLastCue(), TCueState::Started);
  ASSERT_TRUE(FinishedRun(WaitForOutput([](const auto& r) { return FinishedRun(r, 2000); }), 2000));
  const std::string thread = DeviceThread();
  ASSERT_FALSE(thread.empty());

  ASSERT_TRUE(PlaySoundA(InFolder("two.wav"), SND_ASYNC));
  ASSERT_EQ(WaitForLastCue(), TCueState::Started);
  EXPECT_EQ(DeviceThread(), thread) << "the device was opened again";
  const std::vector<SampleRun> runs =
      WaitForOutput([](const auto& r) { return FinishedRun(r, -2000); });
  EXPECT_TRUE(FinishedRun(runs, 2000)) << "the first cue's output is gone: the device reopened";
  EXPECT_TRUE(FinishedRun(runs, -2000));
}

// Once the last cue has played out, the device closes: SDL's thread that feeds it ends and
// nothing more reaches the device's output. The next cue opens it again and is heard whole.
TEST_F(Sound, DeviceClosesOncePlayedOutAndOpensForTheNextCue) {
  WriteConstantCue("before.wav", 3000, 0.1);
  WriteConstantCue("after.wav", -3000, 0.1);

  ASSERT_TRUE(PlaySoundA(InFolder("before.wav"), SND_ASYNC));
  ASSERT_EQ(WaitForLastCue(), TCueState::Started);
  EXPECT_TRUE(WaitForDeviceThread()) << "no thread feeds the device while the cue plays";
  EXPECT_TRUE(WaitForDeviceClosed()) << "the device stays open after its cue";
  const auto closedSize = std::filesystem::file_size(OutputPath());
  // Nothing to wait for: the test is that nothing comes in this while.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(std::filesystem::file_size(OutputPath()), closedSize)
      << "the closed device still writes";

  ASSERT_TRUE(PlaySoundA(InFolder("after.wav"), SND_ASYNC));
  ASSERT_EQ(WaitForLastCue(), TCueState::Started);
  const std::vector<SampleRun> runs =
      WaitForOutput([](const auto& r) { return FinishedRun(r, -3000); });
  ASSERT_TRUE(FinishedRun(runs, -3000)) << "the cue after the close is not heard";
  EXPECT_EQ(runs[FindRun(runs, -3000)].length, std::size_t(0.1 * kRate));
  EXPECT_TRUE(WaitForDeviceClosed()) << "the device stays open after the second cue";
}

}  // namespace
