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
  // A chain of `Depth` nested folders below the folder, or below its folder `under`, each made
  // from the one above, as no path string of that length would pass; the innermost one's path
  // through its descriptor, and its own path.
  std::pair<std::string, std::string> Deep(const std::string& under = {}) {
    std::string path = Path();
    if (!under.empty()) {
      path += "/" + under;
      fs::create_directory(path);
    }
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

// The descriptor's number in a path through it.
int DescriptorIn(const std::string& reached) {
  return std::stoi(reached.substr(std::string("/proc/self/fd/").size()));
}

// A folder on the way that the player may pass but not read (mode 711) hides the names below
// it. The system still names a folder below it; one too deep for the system to report is named
// by the path it was found by, and finding that out never hangs. A folder found by no path kept
// is shown as it was reached; so is one whose descriptor now holds another folder.
TEST(ShownPath, AFolderOnTheWayThatCannotBeReadHidesOnlyWhatTheSystemCannotName) {
  Folders folders;
  const std::string locked = folders.Path() + "/locked";
  fs::create_directories(locked + "/game");
  const std::string near = folders.Held(locked + "/game") + "plinkar.hs";
  const auto [deepHeld, deepPath] = folders.Deep();
  const std::string deep = deepHeld + "plinkar.hs";
  KeepFoundPath(DescriptorIn(deep), deepPath);
  const std::string unkept = folders.Deep("unkept").first + "plinkar.hs";
  const std::string other = folders.Held(folders.Path()) + "plinkar.hs";
  KeepFoundPath(DescriptorIn(other), "/somewhere/else");
  for (const std::string& folder : {locked, folders.Path()}) ::chmod(folder.c_str(), 0711);
  {
    UnprivilegedUser nobody;
    EXPECT_EQ(ShownPath(near), locked + "/game/plinkar.hs");
    EXPECT_EQ(ShownPath(deep), deepPath + "/plinkar.hs");
    EXPECT_EQ(ShownPath(unkept), unkept);
    EXPECT_EQ(ShownPath(other), folders.Path() + "/plinkar.hs");
  }
  for (const std::string& folder : {locked, folders.Path()}) ::chmod(folder.c_str(), 0755);
}

// A path kept for a descriptor that was closed since is not given to the folder opened under
// the same number.
TEST(ShownPath, APathKeptForAClosedDescriptorNamesNoOtherFolder) {
  Folders folders;
  fs::create_directories(folders.Path() + "/first");
  const std::string deep = folders.Deep("second").first;
  int number = -1;
  {
    FolderDescriptor first(folders.Path() + "/first");
    number = DescriptorIn(first.Dir());
    KeepFoundPath(number, "/kept/for/first");
  }
  // The deep folder under the number the first one had.
  ASSERT_EQ(::dup2(DescriptorIn(deep), number), number);
  const std::string reached = "/proc/self/fd/" + std::to_string(number) + "/plinkar.hs";
  ::chmod(folders.Path().c_str(), 0711);
  {
    UnprivilegedUser nobody;
    EXPECT_EQ(ShownPath(reached), reached);
  }
  ::chmod(folders.Path().c_str(), 0755);
  ::close(number);
}

}  // namespace
