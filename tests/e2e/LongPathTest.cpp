// The program file in a folder whose path is longer than the system can report (PATH_MAX), or
// reached through links that make such a path together, or whose folder is renamed while the
// game runs: the game still finds its own folder, keeps its table there, and writes nothing
// anywhere else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/HighScoreTables.h"
#include "tools/FileBytes.h"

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

// Whether the game has made its default table in the folder yet: the folder, and the table in it,
// come only once the game has started.
bool HoldsDefaultTable(const fs::path& folder) {
  const fs::path table = folder / "plinkar.hs";
  return fs::exists(table) && ReadFileBytes(table) == DefaultTable;
}

constexpr int Half = Depth / 2;

// A perl script (perl is part of every Debian system) that walks down one step at a time, as no
// path string of that length would pass, running `inEachStep` in each ($_ counts the steps from
// 1; $half is the path of half the steps), copies the placed game and its sounds to the bottom
// and runs `then` there.
std::string DescentScript(const std::string& inEachStep, const std::string& then) {
  return "my ($from) = $ARGV[0] =~ m{(.*)/}; my $half = join('/', ('" + Step + "') x " +
         std::to_string(Half) + "); for (1.." + std::to_string(Depth) + ") { mkdir '" + Step +
         "' or die; chdir '" + Step + "' or die; " + inEachStep +
         " } system('cp', $ARGV[0], map(\"$from/$_\", " + SoundList() + "), '.') == 0 or die; " +
         then;
}

// A way to start the program at the bottom of the deep folders.
struct DeepStart {
  const char* name;
  std::string script;
  // What the folder `depth` steps down holds besides the next step.
  std::vector<std::string> (*beside)(int depth);
};

const DeepStart DeepStarts[] = {
    {"ByItsRelativePath", DescentScript("", "exec './Plinkar' or die;"),
     [](int) { return std::vector<std::string>{}; }},
    // Started as ./L1, a link to a link half-way down (L2), which leads to the program at the
    // bottom. Each link is short enough for the system, the path they make together is not.
    {"ThroughLinksThatMakeALongPathTogether",
     DescentScript("symlink(\"$half/Plinkar\", 'L2') or die if $_ == " + std::to_string(Half) + ";",
                   "for (1.." + std::to_string(Depth) +
                       ") { chdir '..' or die; } symlink(\"$half/L2\", 'L1') or die; exec './L1' "
                       "or die;"),
     [](int depth) {
       return depth == 0      ? std::vector<std::string>{"L1"}
              : depth == Half ? std::vector<std::string>{"L2"}
                              : std::vector<std::string>{};
     }},
};

class LongPathStart : public ScreenTest, public ::testing::WithParamInterface<DeepStart> {};

TEST_P(LongPathStart, TheTableIsMadeAndReadInTheProgramsOwnFolderAndNowhereElse) {
  ASSERT_FALSE(fs::exists("/plinkar.hs")) << "a table in / from before the test";
  const fs::path root = Folder() / "root";
  fs::create_directory(root);
  ASSERT_NO_FATAL_FAILURE(
      Start({.Wrapper = {"perl", "-e", GetParam().script}, .WorkingFolder = root}));

  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    return HoldsDefaultTable(DeepFolder(root, Depth).Path());
  })) << "no default table in the program's folder";
  // The table was found and read: no error display captioned with the program's title.
  EXPECT_FALSE(X().FindTopLevel("Plinkar", Game().MainWindow().XWindow))
      << "an error display shows";
  EXPECT_EQ(DeepFolder(root, Depth).Names(), ProgramFolderNames());
  for (int depth = 0; depth < Depth; ++depth) {
    std::vector<std::string> expected = GetParam().beside(depth);
    expected.push_back(Step);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DeepFolder(root, depth).Names(), expected) << "at step " << depth;
  }
  EXPECT_FALSE(fs::exists("/plinkar.hs"));
  EXPECT_EQ(Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, LongPathStart, ::testing::ValuesIn(DeepStarts),
                         [](const auto& info) { return std::string(info.param.name); });

using LongPath = ScreenTest;

// The folder renamed during a game, and a decoy table put where it was: the entry goes beside
// the program, and the decoy stays as it was.
TEST_F(LongPath, AnEntryGoesBesideTheProgramWhenItsFolderIsRenamed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Game().WaitForPicture()) << "the board never showed";
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return HoldsDefaultTable(ProgramFolder()); }));
  Game().TypeColourCount(9);
  ASSERT_EQ(Game().Deal(), "");

  const fs::path moved = Folder() / "game.moved";
  fs::rename(ProgramFolder(), moved);
  fs::create_directory(ProgramFolder());
  const std::string decoy = TableAfterEntries({5000});
  WriteFileBytes(ProgramFolder() / "plinkar.hs", decoy);

  ASSERT_EQ(Game().PlayToTheEnd(), "");
  const int score = PointsPerBlock(9) * (CellCount - BlockCount(Game().Board()));
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(moved / "plinkar.hs"), TableAfterEntries({score})) << "score " << score;
  EXPECT_EQ(ReadFileBytes(ProgramFolder() / "plinkar.hs"), decoy);
}

// A folder name of 200 bytes in the table's path, a word wider than half the screen: the message
// that names the table breaks it, and stays on the screen.
TEST_F(LongPath, AMessageNamingTheTableFitsTheScreen) {
  const fs::path folder = Folder() / std::string(200, 'W');
  const fs::path program = CopyProgram(PLINKAR_PROGRAM, folder, {});
  // The list refuses a FIFO, and the message names it.
  ASSERT_EQ(::mkfifo((folder / "plinkar.hs").c_str(), 0644), 0);
  ASSERT_NO_FATAL_FAILURE(Start({.Program = program}));
  // The message as it stands once it has the keyboard: it may show at another size first.
  std::optional<DesktopWindow> message, before;
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    before = message;
    message = Game().FindMessage();
    return message && message->Focused && before && before->Content == message->Content;
  })) << "no message about the table";
  EXPECT_GE(message->Content.X, 0);
  EXPECT_LE(message->Content.X + message->Content.Width, XServer::ScreenWidth)
      << "the message is " << message->Content.Width
      << " pixels wide, at x = " << message->Content.X;
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
}

// The program's folder deeper than the system reports, below a folder the player may pass but not
// list (mode 711), so that its path cannot be found again; the table a FIFO, which the list
// refuses. The message names the table by the path the game was started through: a path of
// some 4500 bytes takes dozens of lines, where "/proc/self/fd/N/plinkar.hs" would take one.
class LongPathAsAPlayer : public GameTest {
 protected:
  LongPathAsAPlayer() : GameTest("runs the game as a user of its own") {}
};

TEST_F(LongPathAsAPlayer, AMessageNamesTheTableByAPathAPersonCanRead) {
  GameRun& run = AddRun("game", std::make_unique<XDesktop>(XDesktop::Manager::Bare));
  XDesktop& desktop = run.DesktopAs<XDesktop>();
  UserSession& session = desktop.Session();
  session.CopyProgram(PLINKAR_PROGRAM);
  const fs::path locked = session.WorkFolder() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path open = session.User().OwnedFolder(locked / "open", fs::perms::owner_all);
  const std::string script =
      "chdir '" + open.string() + "' or die; " +
      DescentScript(
          "symlink(\"$half/Plinkar\", 'L2') or die if $_ == " + std::to_string(Half) + ";",
          "require POSIX; POSIX::mkfifo('plinkar.hs', 0644) or die; for (1.." +
              std::to_string(Depth) +
              ") { chdir '..' or die; } symlink(\"$half/L2\", 'L1') or die; exec "
              "'./L1' or die;");
  ASSERT_NO_FATAL_FAILURE(
      Start(run,
            session.Start({"perl", "-e", script, (session.ProgramFolder() / "Plinkar").string()},
                          "program.log", {"SDL_AUDIODRIVER=dummy"}),
            PlayBy::Pointer));
  ScreenGame& game = run.Game();
  std::optional<DesktopWindow> message, before;
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    before = message;
    message = game.FindMessage();
    return message && message->Focused && before && before->Content == message->Content;
  })) << "no message about the table";
  const int lineHeight = 14;  // the design's font, 9 points, and the spacing of its lines
  EXPECT_GT(message->Content.Height, 20 * lineHeight)
      << "the message is " << message->Content.Height << " pixels high: it names no long path";
}

}  // namespace
