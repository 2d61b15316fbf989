// What a player may find named plinkar.hs on a real disk: FIFOs, links, devices, folders,
// huge files. Start-up and the entry of a score never hang, say what went wrong in the error
// display, and leave every file involved as the rules say.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/controls/TEdit.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TVrNum.h"
#include "platform/shell/EventBoundary.h"
#include "scores/HighScoreTable.h"
#include "tests/support/Dialogs.h"
#include "tests/support/FolderDescriptor.h"
#include "tests/support/ScoreFolder.h"
#include "tests/support/TablePlaces.h"
#include "tests/support/Watchdog.h"
#include "tools/FileBytes.h"
#include "ui/Plinkar1.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each call of ErrorsShownBy makes its own Watchdog with this limit, so start-up and the entry get
// 20 seconds each, not together.
constexpr auto HangLimit = 20s;  // wide enough for the sanitizer build

// Nine rows, 1000 down to 200. The cases where the game has to make the table itself expect these
// rows too, so they must match the game's own defaults.
const std::vector<std::string> Defaults = {
    "1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel", "4. 700 - Vostel", "5. 600 - Vostel",
    "6. 500 - Vostel",  "7. 400 - Vostel", "8. 300 - Vostel", "9. 200 - Vostel"};
// 1010 beats the top score of 1000, so Ann takes rank 1, each default row moves down one rank and
// the row with 200 drops out.
const std::vector<std::string> AfterAnn = {
    "1. 1010 - Ann",   "2. 1000 - Vostel", "3. 900 - Vostel", "4. 800 - Vostel", "5. 700 - Vostel",
    "6. 600 - Vostel", "7. 500 - Vostel",  "8. 400 - Vostel", "9. 300 - Vostel"};

// A digest of bytes that arrive in pieces, so a gigabyte is never held at once: FNV-1a over
// eight bytes at a time, the same however the bytes are cut into pieces.
class Digest {
 public:
  // Packs each byte into FWord from the low end up: 'a' (0x61) and then 'b' (0x62) give 0x6261.
  // Because a part-filled word stays in the object between calls, the cuts between pieces leave no
  // trace in the result.
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      // The cast to unsigned char comes first because a negative char would be sign-extended and
      // set all the higher bits of the word.
      FWord |= static_cast<std::uint64_t>(static_cast<unsigned char>(c)) << (8 * FFill);
      // Mixing at eight brings FFill back to 0, so the shift above is at most 56 bits.
      if (++FFill == 8) Mix();
    }
  }
  // Gives the same state as Add with `count` zero bytes, but takes whole words at a time. With
  // FFill at 3 and a count of 20, five zeros finish the open word, one Mix takes eight more and
  // the last seven go in singly.
  void AddZeros(std::size_t count) {
    // The length 1 is given because a string_view made from the bare literal would stop at the
    // terminator and be empty.
    for (; count > 0 && FFill != 0; --count) Add(std::string_view("\0", 1));
    // FFill is 0 here unless the count has run out, so FWord is 0 too and a bare Mix does what
    // eight zero bytes would do.
    for (; count >= 8; count -= 8) Mix();
    for (; count > 0; --count) Add(std::string_view("\0", 1));
  }
  // FFill goes in so that zeros at the end count: "a" and "a" with a zero byte after it leave the
  // same FWord, but FFill is 1 for one and 2 for the other. The state is not changed.
  std::uint64_t Value() const { return (FValue ^ FWord ^ FFill) * Prime; }

 private:
  static constexpr std::uint64_t Prime = 1099511628211u;
  // Exclusive-or first, then multiply, as FNV-1a orders it. The product wraps modulo 2 to the
  // 64th, which unsigned arithmetic defines.
  void Mix() {
    FValue = (FValue ^ FWord) * Prime;
    FWord = 0;
    FFill = 0;
  }
  std::uint64_t FValue = 14695981039346656037u;
  // The bytes not yet mixed, lowest first. The bits above them must be zero, since Add puts each
  // new byte in with an OR.
  std::uint64_t FWord = 0;
  // How many bytes FWord holds, 0 to 7 between calls.
  unsigned FFill = 0;
};

// Both Describe and LargeFile build their text here, so what is found and what is expected can
// differ only in size or digest, not in wording.
std::string LargeFileText(std::size_t size, std::uint64_t digest) {
  return "file of " + std::to_string(size) + " bytes, digest " + std::to_string(digest);
}

// How Describe shows a large file that holds `start` and then zeros up to `size`.
std::string LargeFile(const std::string& start, std::size_t size) {
  Digest digest;
  digest.Add(start);
  // `size` must not be smaller than `start`, or the unsigned difference wraps to a huge count.
  // When they are equal no zeros are added, as for TenMegabyteLine.
  digest.AddZeros(size - start.size());
  return LargeFileText(size, digest.Value());
}

// What a folder holds, one line per name, with the bytes of every small file; a large one shows
// its size and a digest, which tells a changed byte as well.
std::string Describe(const fs::path& folder) {
  // Sorted by name, because directory_iterator gives entries in no set order and the expected
  // texts are compared as whole strings.
  std::map<std::string, std::string> lines;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path path = entry.path();
    struct stat info;
    std::string what;
    // lstat looks at the name itself and not at what a link leads to, and it opens nothing, so a
    // FIFO or a link to a device cannot block the test. `info` is read only when the call
    // succeeds.
    if (::lstat(path.c_str(), &info) != 0) {
      what = "gone";
    } else if (S_ISLNK(info.st_mode)) {
      // The target is shown as stored in the link, so a relative one stays relative, and the text
      // shows whether the game replaced the link with a file.
      what = "link to " + fs::read_symlink(path).string();
    } else if (S_ISFIFO(info.st_mode)) {
      what = "FIFO";
    } else if (S_ISDIR(info.st_mode)) {
      // Only real folders are entered, since links were caught above, so a link cannot send this
      // round in circles. The inner text ends in "; ", which is why the expected texts have "; }".
      what = "folder {" + Describe(path) + "}";
    } else if (S_ISREG(info.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      std::string piece(1 << 20, '\0');
      std::string start;
      std::size_t size = 0;
      Digest digest;
      // The last read usually comes up short and fails, yet still delivers bytes, so gcount
      // decides. A file of 1.5 MiB gives one full piece, then half a piece from a failed read,
      // then nothing, which ends the loop.
      while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        const std::string_view got(piece.data(), static_cast<std::size_t>(in.gcount()));
        // Only the first piece is kept. That is enough, because contents are shown only up to 400
        // bytes and a piece holds 1 MiB.
        if (size == 0) start = got;
        size += got.size();
        digest.Add(got);
      }
      // The nine rows of a table fit well under 400 bytes and are shown in full, so a failed
      // comparison can be read directly.
      what = size <= 400 ? "file \"" + start + "\"" : LargeFileText(size, digest.Value());
      // A space, four octal digits and the terminator take six of the eight bytes; the mask below
      // leaves no more than four digits.
      char mode[8];
      std::snprintf(mode, sizeof mode, " %04o", info.st_mode & 07777);
      what += mode;
    } else {
      what = "other";
    }
    lines[path.filename().string()] = what;
  }
  std::string text;
  for (const auto& [name, what] : lines) text += name + ": " + what + "; ";
  return text;
}

// One kind of file named plinkar.hs. `make` builds it in the folder; the strings are what the
// error display shows at start-up and at the entry of 1010 by Ann ("" when nothing), and
// `{dir}` in them stands for the folder.
struct OddFile {
  // Also the key into the map of ExpectFolder and part of the test's name, so it must be unique
  // and a new kind needs a row there as well.
  const char* name;
  // Runs before the test gives up its rights, so it can prepare files and folders that the
  // unprivileged user could not.
  std::function<void(const ScoreFolder&)> make;
  std::string startUpError;
  std::vector<std::string> listed;  // the list after start-up
  std::string entryError;
  std::vector<std::string> entered;  // the list after the entry
  bool asNobody = false;             // root could write where the player cannot
};
void PrintTo(const OddFile& c, std::ostream* os) {
  *os << c.name;
}

std::string WithDir(std::string text, const std::string& dir) {
  const std::string mark = "{dir}";
  // 5 is the length of the mark. Only the first mark is replaced, and a text without one, such as
  // "I/O error 21.", comes back as it is.
  if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, 5, dir);
  return text;
}

// Extends the file by truncate, so the added part reads as zeros without being written out. `size`
// must be at least the length of `start`, or `start` itself is cut. LargeFile computes the digest
// of the same contents.
void MakeSparse(const std::string& path, const std::string& start, off_t size) {
  WriteFileBytes(path, start);
  // A fatal assertion needs a function that returns void, and it leaves only this function: the
  // caller goes on.
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

const std::string TenMegabyteLine(10 << 20, 'x');
// A table whose first line is one byte longer than any line the game writes.
const std::string LineOverTheBound = [] {
  // Defaults is defined further up in this same file, so it is already filled when this
  // initializer runs. Keep that order.
  std::vector<std::string> lines = Defaults;
  // "1. 1000 - " is 10 characters, so the line has 10 + MaxLineBytes + 1 - 10 bytes, one over the
  // bound, not counting its line end.
  lines[0] = "1. 1000 - " + std::string(MaxLineBytes + 1 - 10, 'n');
  return CrLfLines(lines);
}();

// The list shows 500 characters of that line.
const std::vector<std::string> ListedOverTheBound = [] {
  std::vector<std::string> lines = Defaults;
  // Keeps the 10 characters "1. 1000 - " and adds 490 of the n's. The other eight rows are short
  // enough to be listed whole.
  lines[0] = lines[0].substr(0, 10) + std::string(500 - 10, 'n');
  return lines;
}();

// A large file, the same after start-up and after the entry.
std::pair<std::string, std::string> Unchanged(const std::string& start, std::size_t size) {
  // Right only for files over 400 bytes, since Describe shows smaller ones by their contents. The
  // mode 0644 is the one each of these cases sets.
  const std::string file = "plinkar.hs: " + LargeFile(start, size) + " 0644; ";
  return {file, file};
}

// The bytes of every file after start-up and after the entry, case by case.
void ExpectFolder(const std::string& name, const std::string& afterStartUp,
                  const std::string& afterEntry) {
  const std::string defaults = "file \"" + CrLfLines(Defaults) + "\"";
  const std::string entered = "file \"" + CrLfLines(AfterAnn) + "\"";
  // Names inside each text stand in sorted order, as Describe writes them. The modes matter too: a
  // table made through the dangling link gets 0644 under the umask of 022, while existing files
  // must keep 0640 or 0666 after the entry.
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"Fifo", {"plinkar.hs: FIFO; ", "plinkar.hs: FIFO; "}},
      {"LinkToADevice", {"plinkar.hs: link to /dev/zero; ", "plinkar.hs: link to /dev/zero; "}},
      {"Folder",
       {"plinkar.hs: folder {inside: file \"x\" 0644; }; ",
        "plinkar.hs: folder {inside: file \"x\" 0644; }; "}},
      {"DanglingLink",
       {"plinkar.hs: link to shared/table.hs; shared: folder {table.hs: " + defaults + " 0644; }; ",
        "plinkar.hs: link to shared/table.hs; shared: folder {table.hs: " + entered +
            " 0644; }; "}},
      {"LinkToAFile",
       {"plinkar.hs: link to shared/table.hs; shared: folder {table.hs: " + defaults + " 0640; }; ",
        "plinkar.hs: link to shared/table.hs; shared: folder {table.hs: " + entered +
            " 0640; }; "}},
      {"FolderRefusingNewFiles",
       {"plinkar.hs: " + defaults + " 0666; ", "plinkar.hs: " + entered + " 0666; "}},
      {"HundredMegabytes",
       {"plinkar.hs: " + LargeFile(CrLfLines(Defaults), 100 << 20) + " 0644; ",
        "plinkar.hs: " + entered + " 0644; "}},
      {"TenMegabyteLine", Unchanged(TenMegabyteLine, TenMegabyteLine.size())},
      {"GigabyteSparseWithoutLineEnd", Unchanged("", std::size_t{1} << 30)},
      {"HundredMegabytesWithoutLineEnd", Unchanged("1. 1000 - Vostel", 100 << 20)},
      {"LineOneOverTheBound", Unchanged(LineOverTheBound, LineOverTheBound.size())},
  };
  const auto it = expected.find(name);
  // Stops here on a missing row, before `it` is used below.
  ASSERT_NE(it, expected.end()) << "no expected files for " << name;
  EXPECT_EQ(afterStartUp, it->second.first);
  EXPECT_EQ(afterEntry, it->second.second);
}

// How the game reaches its folder: by its path, or through a descriptor of it, as the real game
// does. Either way the messages name the file by the folder's path.
enum class Reach { ByPath, ThroughDescriptor };

// The file lies beside the program or in the player's own folder (tests/support/TablePlaces.h).
class OddFiles : public ::testing::TestWithParam<std::tuple<OddFile, Reach, TablePlace>> {
 protected:
  // Files the game makes get the usual permissions whatever the test's environment.
  OddFiles() : FOldMask(::umask(022)) {
    // The descriptor has to exist before PutTable is called, which takes its directory in place of
    // the folder's path.
    if (std::get<Reach>(GetParam()) == Reach::ThroughDescriptor) FDescriptor.emplace(folder.Path());
    PutTable(form, std::get<TablePlace>(GetParam()),
             FDescriptor ? FDescriptor->Dir() : folder.Dir(), program.Dir());
  }
  // The umask belongs to the whole process, so without this the tests that run later would inherit
  // 022.
  ~OddFiles() override { ::umask(FOldMask); }
  const OddFile& Case() const { return std::get<OddFile>(GetParam()); }

  // The error displays the handler showed, run as the game's events run it, within a bound.
  std::vector<std::string> ErrorsShownBy(const std::function<void(TForm1&)>& handler,
                                         const std::string& what) {
    // Stands outside the inner block so that it is there for the whole handler and can still be
    // asked afterwards what it saw.
    DialogAnswerer answerer;
    {
      // The inner block ends the watch as soon as the handler returns. The case and step are
      // passed along to tell which of them was running.
      Watchdog dog(HangLimit, std::string(Case().name) + ": " + what);
      CallHandler([this, &handler](TComponent*) { handler(form); }, &form);
    }
    std::vector<std::string> texts;
    for (const auto& seen : answerer.Seen()) texts.push_back(seen.text.toStdString());
    return texts;
  }
  // One text at most, so a second error display fails the comparison just as a missing one does.
  static std::vector<std::string> Expected(const std::string& error, const std::string& dir) {
    if (error.empty()) return {};
    return {WithDir(error, dir)};
  }

  // Declared first and so initialized first: the umask is already 022 when the folders and the
  // form below are made.
  mode_t FOldMask;
  ScoreFolder folder;   // the file's
  ScoreFolder program;  // the program's, where the file is in the player's own folder
  std::optional<FolderDescriptor> FDescriptor;
  // Declared last and so destroyed first, while the folders and the descriptor still exist.
  TForm1 form;
};

TEST_P(OddFiles, StartUpAndEntryNeverHangAndLeaveTheFilesAsTheRulesSay) {
  const OddFile& c = Case();
  c.make(folder);
  std::vector<std::string> startUp, entry;
  std::string afterStartUp, afterEntry;
  std::vector<std::string> listed;
  {
    std::optional<UnprivilegedUser> nobody;
    // Held to the end of the block, so both handlers and both calls of Describe run as this user,
    // while the setup above does not.
    if (c.asNobody) nobody.emplace();
    startUp = ErrorsShownBy([](TForm1& f) { f.RefreshHighScores(); }, "start-up");
    // The folder and the list are recorded now, because the entry below changes both.
    afterStartUp = Describe(folder.Path());
    listed = form.Memo1->Lines();
    // Higher than the best default score of 1000, so an accepted entry goes in at rank 1.
    form.vScore->SetValue(1010);
    form.Edit1->SetText("Ann");
    entry = ErrorsShownBy([](TForm1& f) { f.SaveScore(); }, "entry");
    afterEntry = Describe(folder.Path());
  }
  // Compared with the folder's path even when the game goes through a descriptor, so a message
  // that names the descriptor's directory would fail.
  EXPECT_EQ(startUp, Expected(c.startUpError, folder.Path()));
  EXPECT_EQ(entry, Expected(c.entryError, folder.Path()));
  EXPECT_EQ(listed, c.listed);
  EXPECT_EQ(form.Memo1->Lines(), c.entered);
  ExpectFolder(c.name, afterStartUp, afterEntry);
  EXPECT_EQ(program.Names(), std::vector<std::string>{}) << "beside the program";
}

// The shared folder of a link's target, as a synced folder would be.
void MakeShared(const ScoreFolder& folder) {
  // The folder is left empty: for DanglingLink the target first appears when start-up writes the
  // defaults through the link.
  fs::create_directory(folder.File("shared"));
  ::chmod(folder.File("shared").c_str(), 0755);
}

// Eleven kinds, two ways to reach the folder and two places for the table make 44 tests.
INSTANTIATE_TEST_SUITE_P(Kinds, OddFiles,
                         ::testing::Combine(::testing::Values(
                                                OddFile{"Fifo",
                                                        [](const ScoreFolder& f) {
                                                          // Nothing writes to this FIFO, so a plain blocking
                                                          // open for reading would wait for ever.
                                                          ASSERT_EQ(
                                                              ::mkfifo(f.File("plinkar.hs").c_str(),
                                                                       0644),
                                                              0);
                                                        },
                                                        "Cannot open file {dir}/plinkar.hs.",
                                                        {},
                                                        "I/O error 22.",
                                                        {}},
                                                OddFile{"LinkToADevice",
                                                        [](const ScoreFolder& f) {
                                                          // The device gives zeros without end, so code that
                                                          // read on to a line end or the end of the file would
                                                          // not finish.
                                                          fs::create_symlink("/dev/zero",
                                                                             f.File("plinkar.hs"));
                                                        },
                                                        "Cannot open file {dir}/plinkar.hs.",
                                                        {},
                                                        "I/O error 22.",
                                                        {}},
                                                OddFile{
                                                    "Folder",
                                                    [](const ScoreFolder& f) {
                                                      fs::create_directory(f.File("plinkar.hs"));
                                                      ::chmod(f.File("plinkar.hs").c_str(), 0755);
                                                      // Something inside the folder lets the check show
                                                      // that the game neither empties nor replaces it.
                                                      f.Write("plinkar.hs/inside", "x");
                                                      ::chmod(f.File("plinkar.hs/inside").c_str(),
                                                              0644);
                                                    },
                                                    // The list is cleared only once the file is
                                                    // there: it keeps its design text.
                                                    "I/O error 21.",
                                                    {"Memo1"},
                                                    "I/O error 21.",
                                                    {"Memo1"}},
                                                OddFile{"DanglingLink",
                                                        [](const ScoreFolder& f) {
                                                          MakeShared(f);
                                                          // The target need not exist for the link to be made,
                                                          // and being relative it is resolved from the folder
                                                          // that holds the link.
                                                          fs::create_symlink("shared/table.hs",
                                                                             f.File("plinkar.hs"));
                                                        },
                                                        "", Defaults, "", AfterAnn},
                                                OddFile{"LinkToAFile",
                                                        [](const ScoreFolder& f) {
                                                          MakeShared(f);
                                                          // Mode 0640 differs from the 0644 a new file would
                                                          // get, so a table replaced by a fresh file with the
                                                          // usual rights would show.
                                                          f.Write("shared/table.hs",
                                                                  CrLfLines(Defaults));
                                                          ::chmod(f.File("shared/table.hs").c_str(),
                                                                  0640);
                                                          fs::create_symlink("shared/table.hs",
                                                                             f.File("plinkar.hs"));
                                                        },
                                                        "", Defaults, "", AfterAnn},
                                                OddFile{
                                                    "FolderRefusingNewFiles",
                                                    [](const ScoreFolder& f) {
                                                      // Written before the folder loses its write
                                                      // permission. Afterwards the unprivileged user can
                                                      // change this file, with mode 0666, but can create
                                                      // none beside it, so the entry has to manage without
                                                      // a new file there.
                                                      f.Write("plinkar.hs", CrLfLines(Defaults));
                                                      ::chmod(f.File("plinkar.hs").c_str(), 0666);
                                                      ::chmod(f.Path().c_str(), 0555);
                                                    },
                                                    "", Defaults, "", AfterAnn, true},
                                                OddFile{
                                                    "HundredMegabytes",
                                                    [](const ScoreFolder& f) {
                                                      // Nine good rows and then zeros up to 104857600
                                                      // bytes. The entry succeeds and leaves just the nine
                                                      // new rows, so the file shrinks.
                                                      MakeSparse(f.File("plinkar.hs"),
                                                                 CrLfLines(Defaults), 100 << 20);
                                                      ::chmod(f.File("plinkar.hs").c_str(), 0644);
                                                    },
                                                    "",
                                                    [] {
                                                      std::vector<std::string> lines = Defaults;
                                                      // The zeros after the ninth row form one long tenth
                                                      // line, of which the list shows 500 characters.
                                                      lines.push_back(std::string(500, '\0'));
                                                      return lines;
                                                    }(),
                                                    "", AfterAnn},
                                                // A line longer than any the game writes is refused
                                                // before it is read whole: the entry of a huge file
                                                // costs no more than a small one.
                                                OddFile{"TenMegabyteLine",
                                                        [](const ScoreFolder& f) {
                                                          f.Write("plinkar.hs", TenMegabyteLine);
                                                          ::chmod(f.File("plinkar.hs").c_str(),
                                                                  0644);
                                                        },
                                                        "",
                                                        {std::string(500, 'x')},
                                                        "Line too long in plinkar.hs.",
                                                        {std::string(500, 'x')}},
                                                OddFile{"GigabyteSparseWithoutLineEnd",
                                                        [](const ScoreFolder& f) {
                                                          // With an empty start, the whole file is 1073741824
                                                          // zero bytes and has no line end anywhere.
                                                          MakeSparse(f.File("plinkar.hs"), "",
                                                                     off_t{1} << 30);
                                                          ::chmod(f.File("plinkar.hs").c_str(),
                                                                  0644);
                                                        },
                                                        "",
                                                        {std::string(500, '\0')},
                                                        "Line too long in plinkar.hs.",
                                                        {std::string(500, '\0')}},
                                                OddFile{"HundredMegabytesWithoutLineEnd",
                                                        [](const ScoreFolder& f) {
                                                          // The text is 16 characters long, so the list shows
                                                          // it with 484 zeros after it. A good beginning does
                                                          // not save the line: the entry is still refused.
                                                          MakeSparse(f.File("plinkar.hs"),
                                                                     "1. 1000 - Vostel", 100 << 20);
                                                          ::chmod(f.File("plinkar.hs").c_str(),
                                                                  0644);
                                                        },
                                                        "",
                                                        {"1. 1000 - Vostel" +
                                                         std::string(500 - 16, '\0')},
                                                        "Line too long in plinkar.hs.",
                                                        {"1. 1000 - Vostel" +
                                                         std::string(500 - 16, '\0')}},
                                                OddFile{"LineOneOverTheBound",
                                                        [](const ScoreFolder& f) {
                                                          // The other eight rows are good, so the one byte too
                                                          // many in the first row is all that makes the entry
                                                          // fail. Start-up still lists the table without an
                                                          // error.
                                                          f.Write("plinkar.hs", LineOverTheBound);
                                                          ::chmod(f.File("plinkar.hs").c_str(),
                                                                  0644);
                                                        },
                                                        "", ListedOverTheBound,
                                                        "Line too long in plinkar.hs.",
                                                        ListedOverTheBound}),
                                            ::testing::Values(Reach::ByPath,
                                                              Reach::ThroughDescriptor),
                                            ::testing::Values(TablePlace::BesideTheProgram,
                                                              TablePlace::PlayersOwnFolder)),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ, so all three parameters go in, as in "Fifo_ByPath_" followed
                           // by the name of the place.
                           const bool byPath = std::get<Reach>(info.param) == Reach::ByPath;
                           return std::string(std::get<OddFile>(info.param).name) +
                                  (byPath ? "_ByPath_" : "_ThroughDescriptor_") +
                                  NameOf(std::get<TablePlace>(info.param));
                         });

}  // namespace
