// The program file in a folder whose path is longer than the system can report (PATH_MAX): the
// game still finds its own folder, keeps its table there, and writes nothing anywhere else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(LongPath, TheTableIsMadeAndReadInTheProgramsOwnFolderAndNowhereElse) {
  ASSERT_FALSE(fs::exists("/plinkar.hs")) << "a table in / from before the test";
  const fs::path root = Folder() / "root";
  fs::create_directory(root);
  // perl (part of every Debian system) walks down one step at a time, as no path string of that
  // length would pass, copies the placed game and its sounds there and starts it by its
  // relative path.
  std::string sounds;
  for (const char* sound : SoundFiles)
    sounds += std::string(sounds.empty() ? "" : ", ") + "'" + sound + "'";
  const std::string script = "my ($from) = $ARGV[0] =~ m{(.*)/}; for (1.." + std::to_string(Depth) +
                             ") { mkdir '" + Step + "' or die; chdir '" + Step +
                             "' or die; } system('cp', $ARGV[0], map(\"$from/$_\", " + sounds +
                             "), '.') == 0 or die; exec './Plinkar' or die;";
  ASSERT_NO_FATAL_FAILURE(Start({.Wrapper = {"perl", "-e", script}, .WorkingFolder = root}));

  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    return ReadFileBytes(DeepFolder(root, Depth).Path() / "plinkar.hs") == DefaultTable;
  })) << "no default table in the program's folder";
  // The table was found and read: no error display captioned with the program's title.
  EXPECT_FALSE(X().FindTopLevel("Plinkar", Game().MainWindow())) << "an error display shows";
  std::vector<std::string> expected = {"Plinkar", "plinkar.hs"};
  expected.insert(expected.end(), std::begin(SoundFiles), std::end(SoundFiles));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DeepFolder(root, Depth).Names(), expected);
  for (int depth = 0; depth < Depth; ++depth)
    EXPECT_EQ(DeepFolder(root, depth).Names(), std::vector<std::string>{Step})
        << "at step " << depth;
  EXPECT_FALSE(fs::exists("/plinkar.hs"));
  EXPECT_EQ(Close(), 0);
}

}  // namespace
