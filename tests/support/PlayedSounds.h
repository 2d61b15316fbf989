#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound/Sound.h"

// Records the files the game asks to play, in order, instead of playing them.
class PlayedSounds {
 public:
  PlayedSounds() {
    SetSoundPlayer([this](const std::string& path, unsigned flags) {
      files.push_back(path);
      EXPECT_EQ(flags, SND_ASYNC);
      return true;
    });
  }
  ~PlayedSounds() { SetSoundPlayer({}); }
  PlayedSounds(const PlayedSounds&) = delete;
  PlayedSounds& operator=(const PlayedSounds&) = delete;

  std::vector<std::string> files;
};
