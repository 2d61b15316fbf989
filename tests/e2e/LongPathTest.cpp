// The program file in a folder whose path is longer than the system can report (PATH_MAX): the
// game still finds its own folder, keeps its table there, and writes nothing anywhere else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XSession.h"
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

TEST(LongPath, TheTableIsMadeAndReadInTheProgramsOwnFolderAndNowhereElse) {
  ASSERT_FALSE(fs::exists("/plinkar.hs")) << "a table in / from before the test";
  XSession x;
  TemporaryFolder root;
  // perl (part of every Debian system) walks down one step at a time, as no path string of
  // that length would pass, copies the game there and starts it by its relative path.
  std::string copy = "system('cp', '" + std::string(PLINKAR_PROGRAM) + "'";
  for (const char* sound : SoundFiles)
    copy += ", '" + (fs::path(PLINKAR_PROGRAM).parent_path() / sound).string() + "'";
  copy += ", '.') == 0 or die 'copy';";
  const std::string script = "for (1.." + std::to_string(Depth) + ") { mkdir '" + Step +
                             "' or die 'mkdir'; chdir '" + Step + "' or die 'chdir'; } " + copy +
                             " exec './Plinkar' or die 'exec';";
  ChildProcess game({{"perl", "-e", script},
                     root.Path(),
                     root.Path() / "output.log",
                     {"DISPLAY=" + x.DisplayName(), "SDL_AUDIODRIVER=dummy"},
                     {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}});
  std::optional<Window> window;
  ASSERT_TRUE(WaitUntil(StartTimeout,
                        [&] {
                          window = x.FindTopLevel(" Plinkar");
                          return window || !game.Running();
                        }) &&
              window)
      << ReadFileBytes(root.Path() / "output.log");

  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    return ReadFileBytes(DeepFolder(root.Path(), Depth).Path() / "plinkar.hs") == DefaultTable;
  })) << "no default table in the program's folder";
  // The table was found and read: no error display captioned with the program's title.
  EXPECT_FALSE(x.FindTopLevel("Plinkar", *window)) << "an error display shows";
  std::vector<std::string> expected = {"Plinkar", "plinkar.hs"};
  expected.insert(expected.end(), std::begin(SoundFiles), std::end(SoundFiles));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DeepFolder(root.Path(), Depth).Names(), expected);
  for (int depth = 1; depth < Depth; ++depth)
    EXPECT_EQ(DeepFolder(root.Path(), depth).Names(), std::vector<std::string>{Step})
        << "at step " << depth;
  EXPECT_EQ(DeepFolder(root.Path(), 0).Names(), (std::vector<std::string>{Step, "output.log"}));
  EXPECT_FALSE(fs::exists("/plinkar.hs"));

  x.SendDeleteWindow(*window);
  EXPECT_EQ(game.WaitForExit(ExitTimeout), 0) << ReadFileBytes(root.Path() / "output.log");
}

}  // namespace
