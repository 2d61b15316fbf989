// Which sound each move asks for, and silence with the sound box unchecked.

#include <gtest/gtest.h>

#include "platform/controls/TCheckBox.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"
#include "tests/support/PlayedSounds.h"

namespace {

const std::string& E = EmptyRow;

struct CueCase {
  char letter;
  const char* file;
};

class MoveCue : public ::testing::TestWithParam<CueCase> {};

TEST_P(MoveCue, DependsOnTheClickedColour) {
  FastClock clock;
  GameWindow game;
  PlayedSounds played;
  // The two blanks take the clicked pair. With m, the pair goes and y and r fall to make "yrry",
  // where the two reds still pair up; r and y remove more blocks but also leave a pair. So the
  // game goes on and no end sound joins the move's.
  std::string bottom = "  ry..........";
  bottom[0] = bottom[1] = GetParam().letter;
  game.SetBoard({E, E, E, E, E, E, E, E, "yr............", bottom});
  DialogAnswerer answerer;
  game.Click(0, 9);
  // The whole list is compared, so a second sound for the same move would fail too.
  EXPECT_EQ(played.files, std::vector<std::string>{game.DataDir() + GetParam().file});
  EXPECT_TRUE(answerer.Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Colours, MoveCue,
                         ::testing::Values(CueCase{'m', "sound005.wav"},
                                           CueCase{'n', "sound005.wav"}, CueCase{'g', "floop.wav"},
                                           CueCase{'o', "floop.wav"}, CueCase{'p', "floop.wav"},
                                           CueCase{'t', "floop.wav"}, CueCase{'r', "floop.wav"},
                                           CueCase{'y', "floop.wav"}, CueCase{'f', "floop.wav"}),
                         [](const auto& info) { return std::string(1, info.param.letter); });

TEST(EndCue, WonAndLostGamesHaveTheirOwn) {
  FastClock clock;
  GameWindow game;
  PlayedSounds played;
  DialogAnswerer answerer;
  // Removing nn drops r and y side by side with no pair left.
  game.SetBoard({E, E, E, E, E, E, E, E, "ry............", "nn............"});
  game.Click(0, 9);  // lost: red and yellow are left
  game.SetBoard({E, E, E, E, E, E, E, E, E, "mm............"});
  game.Click(0, 9);  // won
  const std::string dir = game.DataDir();
  // One list gathers both games, so order counts: the move's cue comes before the cue for the
  // game's end.
  EXPECT_EQ(played.files, (std::vector<std::string>{dir + "sound005.wav", dir + "gameover.wav",
                                                    dir + "sound005.wav", dir + "yeehaaa.wav"}));
}

TEST(SoundBox, UncheckedMeansSilence) {
  FastClock clock;
  GameWindow game;
  PlayedSounds played;
  DialogAnswerer answerer;
  game->xSound->SetChecked(false);
  game.SetBoard({E, E, E, E, E, E, E, E, E, "gg............"});
  game.Click(0, 9);  // a move and a won game
  EXPECT_TRUE(played.files.empty());
  // The one message shows that the click did end the game, so the silence is not that of a click
  // without effect.
  EXPECT_EQ(answerer.Seen().size(), 1u);
}

}  // namespace
