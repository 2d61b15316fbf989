#include "platform/files/ShownPath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/FolderDescriptor.h"
#include "tests/support/ScoreFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string Step(250, 'd');  // folders of this name nest beyond what the system reports
constexpr int Depth = 18;          // some 4500 bytes of them

// The folders a case holds open, and where they are.
class Folders {
 public:
  Folders() = default;
  // The nested folders go step by step from the bottom up, as the folder's own removal could
  // not reach them by their paths.
  ~Folders() {
    std::vector<int> chain{::open(FFolder.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    while (chain.back() >= 0)
      chain.push_back(::openat(chain.back(), Step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    chain.pop_back();
    for (std::size_t i = chain.size(); i-- > 0;) {
      if (i + 1 < chain.size()) ::unlinkat(chain[i], Step.c_str(), AT_REMOVEDIR);
      ::close(chain[i]);
    }
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  // The folder's own path, as the player would type it.
  std::string Path() const { return fs::canonical(FFolder.Path()).string(); }
  // The folder held open; its path through the descriptor, with a trailing separator.
  std::string Held(const std::string& path) {
    FHeld.push_back(std::make_unique<FolderDescriptor>(path));
    return FHeld.back()->Dir();
  }
  // A chain of `Depth` nested folders below the folder, each made from the one above, as no
  // path string of that length would pass; the innermost one's path through its descriptor,
  // and its own path.
  std::pair<std::string, std::string> Deep() {
    std::string path = Path();
    int dir = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < Depth; ++i) {
      EXPECT_EQ(::mkdirat(dir, Step.c_str(), 0755), 0);
      const int next = ::openat(dir, Step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ::close(dir);
      dir = next;
      path += "/" + Step;
    }
    const std::string held = Held("/proc/self/fd/" + std::to_string(dir));
    ::close(dir);
    return {held, path};
  }

 private:
  ScoreFolder FFolder;
  std::vector<std::unique_ptr<FolderDescriptor>> FHeld;
};

struct ShownCase {
  const char* name;
  // The path the game reaches the file by, and the one a message should show.
  std::function<std::pair<std::string, std::string>(Folders&)> make;
};
void PrintTo(const ShownCase& c, std::ostream* os) {
  *os << c.name;
}

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, NamesTheFileAsThePlayerKnowsIt) {
  Folders folders;
  const auto [reached, shown] = GetParam().make(folders);
  EXPECT_EQ(ShownPath(reached), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Shown,
    ::testing::Values(
        ShownCase{"ThroughTheFoldersDescriptor",
                  [](Folders& f) {
                    return std::pair{f.Held(f.Path()) + "plinkar.hs", f.Path() + "/plinkar.hs"};
                  }},
        ShownCase{"TheDescriptorAlone",
                  [](Folders& f) {
                    std::string held = f.Held(f.Path());
                    held.pop_back();
                    return std::pair{held, f.Path()};
                  }},
        ShownCase{"TheRootFolder",
                  [](Folders& f) {
                    return std::pair{f.Held("/") + "plinkar.hs", "/plinkar.hs"};
                  }},
        ShownCase{"AFolderMovedSinceItWasOpened",
                  [](Folders& f) {
                    fs::create_directory(f.Path() + "/game");
                    const std::string held = f.Held(f.Path() + "/game");
                    fs::rename(f.Path() + "/game", f.Path() + "/game.moved");
                    return std::pair{held + "plinkar.hs", f.Path() + "/game.moved/plinkar.hs"};
                  }},
        // Too long for the system to report: found folder by folder.
        ShownCase{"AFolderDeeperThanTheSystemReports",
                  [](Folders& f) {
                    const auto [held, path] = f.Deep();
                    return std::pair{held + "plinkar.hs", path + "/plinkar.hs"};
                  }},
        ShownCase{"APlainPath",
                  [](Folders& f) {
                    return std::pair{f.Path() + "/plinkar.hs", f.Path() + "/plinkar.hs"};
                  }},
        ShownCase{"NoDescriptorNumber",
                  [](Folders&) {
                    return std::pair{std::string("/proc/self/fd/x/plinkar.hs"),
                                     std::string("/proc/self/fd/x/plinkar.hs")};
                  }},
        ShownCase{"ADescriptorThatIsNotOpen",
                  [](Folders&) {
                    const int fd = ::dup(0);
                    ::close(fd);
                    const std::string path = "/proc/self/fd/" + std::to_string(fd) + "/plinkar.hs";
                    return std::pair{path, path};
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder on the way that the player may pass but not read hides the names below it. The
// system still names a folder below it; one too deep for the system to report is then shown
// as it was reached, and finding that out never hangs.
TEST(ShownPath, AFolderOnTheWayThatCannotBeReadHidesOnlyWhatTheSystemCannotName) {
  Folders folders;
  const std::string locked = folders.Path() + "/locked";
  fs::create_directories(locked + "/game");
  const std::string near = folders.Held(locked + "/game") + "plinkar.hs";
  const std::string deep = folders.Deep().first + "plinkar.hs";
  std::string halfWay = folders.Path();
  for (int i = 0; i < Depth / 2; ++i) halfWay += "/" + Step;
  for (const std::string& folder : {locked, halfWay}) ::chmod(folder.c_str(), 0111);
  {
    UnprivilegedUser nobody;
    EXPECT_EQ(ShownPath(near), locked + "/game/plinkar.hs");
    EXPECT_EQ(ShownPath(deep), deep);
  }
  for (const std::string& folder : {locked, halfWay}) ::chmod(folder.c_str(), 0755);
}

}  // namespace
