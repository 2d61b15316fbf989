// The real program with odd files in place of its move cues, played on a private X server:
// every move still shows its result and the game ends as usual. The waits are bounded only so
// that a hang fails; how long a move takes is for the benchmark.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/platform/sound/WavFile.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

// Enough moves for both move cues to be asked for many times.
constexpr int Moves = 8;

struct OddCue {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

const OddCue OddCues[] = {
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
    {"Valid100MiBWav",
     [](const fs::path& f) { WriteSilentWav(f.string(), {}, std::size_t{100} << 20); }},
    // Claims a second of sound and holds a header and half a sample.
    {"TruncatedWav",
     [](const fs::path& f) {
       std::vector<std::uint8_t> bytes = WavHeader({}, 88200);
       bytes.push_back(0x12);
       WriteBytes(f.string(), bytes);
     }},
};

class OddCueOnScreen : public ScreenTest, public ::testing::WithParamInterface<OddCue> {
 protected:
  void SetUp() override {
    PlaceProgram();
    for (const char* cue : {"floop.wav", "sound005.wav"}) {
      fs::remove(ProgramFolder() / cue);
      ASSERT_NO_FATAL_FAILURE(GetParam().make(ProgramFolder() / cue));
    }
    ASSERT_NO_FATAL_FAILURE(Start());
  }
};

TEST_P(OddCueOnScreen, MovesGoOnAsUsual) {
  ASSERT_TRUE(Game().WaitForPicture());
  ASSERT_EQ(Game().Deal(), "");
  for (int move = 1; move <= Moves && !Game().EndMessage(); ++move)
    ASSERT_EQ(Game().PlayMove(), "") << "move " << move;
  // The window still answers: it closes when asked.
  EXPECT_EQ(Close(), 0) << Program().Output();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddCueOnScreen, ::testing::ValuesIn(OddCues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
