// The game's cues through a real PulseAudio server, run as a user of its own, and heard on the
// monitor of the server's null sink. The server is killed and started again, as a desktop's
// sound server dies and comes back: the cues must come back with it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sound/Sound.h"
#include "tests/harness/SkipUnlessRoot.h"
#include "tests/harness/SoundServer.h"
#include "tests/harness/WaitUntil.h"
#include "tests/platform/sound/LastCue.h"
#include "tests/platform/sound/WavFile.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRate = 44100;

constexpr auto ServerTimeout = 20s;

class SoundThroughServer : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    SKIP_UNLESS_ROOT("runs the sound server as a user of its own");
    FServer = std::make_unique<SoundServer>();
    ASSERT_TRUE(FServer->Start()) << "the sound server did not start; see " << FServer->Folder();
    for (const std::string& setting : FServer->ClientSettings()) {
      const std::size_t equals = setting.find('=');
      setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
  }
  void TearDown() override {
    if (HasFailure() && FServer) {
      FServer->KeepFolder();
      std::cerr << "Left for inspection: " << FServer->Folder() << '\n';
    }
  }

  std::string Cue(const std::string& name, std::int16_t value, double seconds) const {
    const std::string path = (FServer->Folder() / name).string();
    WriteWav(path, {}, ConstantSamples16(value, static_cast<std::size_t>(seconds * kRate)));
    return path;
  }

  // Plays the cue again and again, as moves follow each other, until a tenth of a second of it
  // is heard; false when that does not happen within a long while.
  bool PlayUntilHeard(const std::string& cue, std::int16_t value) {
    return WaitUntil(10s, [&] {
      PlaySoundA(cue, SND_ASYNC);
      WaitForLastCue();
      return WaitUntil(300ms, [&] { return FServer->HeardSamples(value) >= kRate / 10; });
    });
  }

  std::unique_ptr<SoundServer> FServer;
};

// Killed while the game is idle, its device closed, with a cue asked for while the server is
// away; or killed in the middle of a cue, the device open.
TEST_P(SoundThroughServer, CuesAreHeardAgainOnceTheServerIsBack) {
  const bool duringACue = GetParam();
  const std::string first = Cue("first.wav", 6000, duringACue ? 5.0 : 0.3);
  ASSERT_TRUE(PlayUntilHeard(first, 6000)) << "the first cue was never heard";
  if (!duringACue) {
    ASSERT_TRUE(WaitUntil(ServerTimeout, [] { return !DeviceThreadRuns(); }))
        << "the device stays open after its cue";
  }
  FServer->Kill();
  if (!duringACue) {
    PlaySoundA(first, SND_ASYNC);
    EXPECT_EQ(WaitForLastCue(), TCueState::Silent) << "a cue played with no server";
  }
  ASSERT_TRUE(FServer->Start()) << "the sound server did not start again";
  const std::string next = Cue("next.wav", -6000, 0.3);
  EXPECT_TRUE(PlayUntilHeard(next, -6000)) << "no cue was heard after the server came back";
}

INSTANTIATE_TEST_SUITE_P(Kills, SoundThroughServer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DuringACue" : "WhileIdle";
                         });

}  // namespace
