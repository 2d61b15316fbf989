// The player's sound server hangs (stopped with SIGSTOP) and then the display goes away while
// the end message is open: the score still enters, and the game ends at once rather than
// waiting for a sound thread held in the audio library. Needs root: the server runs as a user
// of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/SoundServer.h"
#include "tests/support/HighScoreTables.h"
#include "tools/FileBytes.h"

namespace {

using namespace screen_waits;
using namespace std::chrono_literals;

// Long enough for any save and a sound thread's bounded wait; far shorter than the stop
// timeout a session gives its programs (90 s by systemd's default) and than a hang. The game
// should end within a second; the test leaves room for a busy machine and reports the time.
constexpr auto EndBound = 5s;

// Whether the device is open when the server freezes: the cues of the game's moves play on
// it, and the thread waits inside the library's write; or closed, and the next cue's thread
// waits inside the library's connection.
class FrozenSoundServer : public ScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  FrozenSoundServer() : ScreenTest("runs the sound server as a user of its own") {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    FServer = std::make_unique<SoundServer>();
    ASSERT_TRUE(FServer->Start()) << "the sound server did not start; see " << FServer->Folder();
  }

  std::unique_ptr<SoundServer> FServer;
};

TEST_P(FrozenSoundServer, TheScoreEntersAndTheGameEndsWithTheDisplay) {
  const bool deviceOpen = GetParam();
  PlaceProgram();
  const auto table = ProgramFolder() / "plinkar.hs";
  WriteFileBytes(table, LowTable);
  ASSERT_NO_FATAL_FAILURE(Start({.Set = FServer->ClientSettings()}));
  ASSERT_TRUE(Game().WaitForPicture()) << "the board never showed";
  Game().TypeColourCount(9);
  ASSERT_EQ(Game().Deal(), "");
  if (!deviceOpen) FServer->Freeze();
  ASSERT_EQ(Game().PlayToTheEnd(), "");
  const int score = PointsPerBlock(9) * (CellCount - BlockCount(Game().Board()));
  if (deviceOpen) {
    ASSERT_TRUE(Program().HasThread("SDLAudioP")) << "the device is not open at the end";
    FServer->Freeze();
  }

  const auto start = std::chrono::steady_clock::now();
  X().EndServer();
  const int code = Program().WaitForExit(EndBound);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  RecordProperty("end_ms", static_cast<int>(took.count()));
  std::cout << "The game ended " << took.count() << " ms after its display.\n";
  EXPECT_EQ(code, 1) << Program().Output();
  EXPECT_EQ(ReadFileBytes(table), LowTableAfterEntry(score)) << "score " << score;
}

INSTANTIATE_TEST_SUITE_P(Devices, FrozenSoundServer, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Open" : "Closed"; });

}  // namespace
