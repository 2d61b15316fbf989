#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/sound/Sound.h"
#include "tests/harness/WaitUntil.h"
#include "tests/platform/sound/LastCue.h"
#include "tests/platform/sound/WavFile.h"
#include "tests/support/TemporaryFolder.h"

// Without any audio device (no sound server, a machine without sound) the game goes on in
// silence, and asks for the device again at a cue no sooner than a second after the last
// attempt failed: a sound server that comes back is heard again, one that stays away is not
// asked for at every move.
TEST(SoundWithoutDevice, CueIsSilentAndDeviceIsAskedForAgainAfterASecond) {
  TemporaryFolder folder;
  const std::string cue = folder.File("cue.wav");
  WriteWav(cue, {}, ConstantSamples16(8000, 4410));

  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  // Taken before the attempt, so no later than the game's own note of its failure.
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(PlaySoundA(cue, SND_ASYNC));
  EXPECT_EQ(WaitForLastCue(), TCueState::Silent);

  // A working driver now: the cues stay silent until the device is asked for again.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(WaitUntil(std::chrono::seconds(20), [&] {
    EXPECT_NO_THROW(PlaySoundA(cue, SND_ASYNC));
    return WaitForLastCue() == TCueState::Started;
  })) << "the device was never asked for again";
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1))
      << "the device was asked for again within a second of the failed attempt";
}
