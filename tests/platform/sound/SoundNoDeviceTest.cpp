#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "platform/sound/Sound.h"
#include "tests/platform/sound/LastCue.h"
#include "tests/platform/sound/WavFile.h"

// Without any audio device (no sound server, a machine without sound) the game goes on in silence.
TEST(SoundWithoutDevice, CueIsSilentAndDeviceIsNotAskedForAgain) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string cue = folder.filePath("cue.wav").toStdString();
  WriteWav(cue, {}, ConstantSamples16(8000, 4410));

  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  EXPECT_NO_THROW(PlaySoundA(cue, SND_ASYNC));
  EXPECT_EQ(WaitForLastCue(), CueState::Silent);

  // A working driver now would play, were the device asked for on every cue.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NO_THROW(PlaySoundA(cue, SND_ASYNC));
  EXPECT_EQ(WaitForLastCue(), CueState::Silent);
}
