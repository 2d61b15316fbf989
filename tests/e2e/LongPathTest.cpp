// The program file in a folder whose path is longer than the system can report (PATH_MAX), or
// reached through links that make such a path together, or whose folder is renamed while the
// game runs: the game still finds its own folder, keeps its table there, and writes nothing
// anywhere else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HighScoreTables.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_waits;

constexpr int Depth = 18;
const std::string Step(250, 'd');  // 18 steps of 251 bytes: some 4500 bytes of folders

// The folder `depth` steps below `root`, opened step by step as no path string could reach it;
// it reads as "/proc/self/fd/N" while this lives.
class DeepFolder {
 public:
  DeepFolder(const fs::path& root, int depth)
      : FFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    for (int i = 0; i < depth && FFd >= 0; ++i) {
      const int next = ::openat(FFd, Step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(FFd);
      FFd = next;
    }
  }
  ~DeepFolder() {
    if (FFd >= 0) ::close(FFd);
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;
  fs::path Path() const { return "/proc/self/fd/" + std::to_string(FFd); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (FFd < 0) return names;
    for (const auto& entry : fs::directory_iterator(Path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  int FFd;
};

class LongPath : public ScreenTest {};

// The sound files as a perl list.
std::string SoundList() {
  std::string sounds;
  for (const char* sound : CueFiles)
    sounds += std::string(sounds.empty() ? "" : ", ") + "'" + sound + "'";
  return sounds;
}

// What the program's deep folder should hold: the program, its sounds and its table.
std::vector<std::string> ProgramFolderNames() {
  std::vector<std::string> expected = {"Plinkar", "plinkar.hs"};
  expected.insert(expected.end(), std::begin(CueFiles), std::end(CueFiles));
  std::sort(expected.begin(), expected.end());
  return expected;
}

TEST_F(LongPath, TheTableIsMadeAndReadInTheProgramsOwnFolderAndNowhereElse) {
  ASSERT_FALSE(fs::exists("/plinkar.hs")) << "a table in / from before the test";
  const fs::path root = Folder() / "root";
  fs::create_directory(root);
  // perl (part of every Debian system) walks down one step at a time, as no path string of that
  // length would pass, copies the placed game and its sounds there and starts it by its
  // relative path.
  const std::string sounds = SoundList();
  const std::string script = "my ($from) = $ARGV[0] =~ m{(.*)/}; for (1.." + std::to_string(Depth) +
                             ") { mkdir '" + Step + "' or die; chdir '" + Step +
                             "' or die; } system('cp', $ARGV[0], map(\"$from/$_\", " + sounds +
                             "), '.') == 0 or die; exec './Plinkar' or die;";
  ASSERT_NO_FATAL_FAILURE(Start({.Wrapper = {"perl", "-e", script}, .WorkingFolder = root}));

  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    return ReadFileBytes(DeepFolder(root, Depth).Path() / "plinkar.hs") == DefaultTable;
  })) << "no default table in the program's folder";
  // The table was found and read: no error display captioned with the program's title.
  EXPECT_FALSE(X().FindTopLevel("Plinkar", Game().MainWindow().XWindow))
      << "an error display shows";
  EXPECT_EQ(DeepFolder(root, Depth).Names(), ProgramFolderNames());
  for (int depth = 0; depth < Depth; ++depth)
    EXPECT_EQ(DeepFolder(root, depth).Names(), std::vector<std::string>{Step})
        << "at step " << depth;
  EXPECT_FALSE(fs::exists("/plinkar.hs"));
  EXPECT_EQ(Close(), 0);
}

// Started as ./L1, a link to a link half-way down (L2), which leads to the program at the
// bottom. Each link is short enough for the system, the path they make together is not.
TEST_F(LongPath, TheTableIsFoundThroughLinksThatMakeALongPathTogether) {
  const fs::path root = Folder() / "root";
  fs::create_directory(root);
  const int half = Depth / 2;
  const std::string steps = "join('/', ('" + Step + "') x " + std::to_string(half) + ")";
  const std::string script =
      "my ($from) = $ARGV[0] =~ m{(.*)/}; my $half = " + steps + "; for (1.." +
      std::to_string(Depth) + ") { mkdir '" + Step + "' or die; chdir '" + Step +
      "' or die; symlink(\"$half/Plinkar\", 'L2') or die if $_ == " + std::to_string(half) +
      "; } system('cp', $ARGV[0], map(\"$from/$_\", " + SoundList() +
      "), '.') == 0 or die; for (1.." + std::to_string(Depth) +
      ") { chdir '..' or die; } symlink(\"$half/L2\", 'L1') or die; exec './L1' or die;";
  ASSERT_NO_FATAL_FAILURE(Start({.Wrapper = {"perl", "-e", script}, .WorkingFolder = root}));

  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    return ReadFileBytes(DeepFolder(root, Depth).Path() / "plinkar.hs") == DefaultTable;
  })) << "no default table in the program's folder";
  EXPECT_FALSE(X().FindTopLevel("Plinkar", Game().MainWindow().XWindow))
      << "an error display shows";
  EXPECT_EQ(DeepFolder(root, Depth).Names(), ProgramFolderNames());
  EXPECT_EQ(Close(), 0);
}

// The folder renamed during a game, and a decoy table put where it was: the entry goes beside
// the program, and the decoy stays as it was.
TEST_F(LongPath, AnEntryGoesBesideTheProgramWhenItsFolderIsRenamed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Game().WaitForPicture()) << "the board never showed";
  ASSERT_TRUE(WaitUntil(
      StepTimeout, [&] { return ReadFileBytes(ProgramFolder() / "plinkar.hs") == DefaultTable; }));
  Game().TypeColourCount(9);
  Cells board;
  ASSERT_TRUE(Game().Deal(board, StepTimeout)) << "START GAME dealt no full board";

  const fs::path moved = Folder() / "game.moved";
  fs::rename(ProgramFolder(), moved);
  fs::create_directory(ProgramFolder());
  const std::string decoy = TableAfterEntries({5000});
  std::ofstream(ProgramFolder() / "plinkar.hs", std::ios::binary) << decoy;

  const std::optional<DesktopWindow> message = Game().PlayToTheEnd(board, StepTimeout);
  ASSERT_TRUE(message) << "the game showed no end message:\n" << ToText(board);
  const int score = PointsPerBlock(9) * (CellCount - BlockCount(board));
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(moved / "plinkar.hs"), TableAfterEntries({score})) << "score " << score;
  EXPECT_EQ(ReadFileBytes(ProgramFolder() / "plinkar.hs"), decoy);
}

}  // namespace
