/*
 * Exercises reading, atomic replacement, link resolution and folder locking against real files in
 * a scratch folder. Failures are compared by the message of the exception, which one helper turns
 * into a string. Broken writes are produced by handing the writer a set of system calls with one
 * of them replaced, and a killed write by a forked child that dies inside its own write. After
 * most writes the tests also look at the names in the folder, since a leftover temporary file is a
 * failure as well.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/base/Exceptions.h"
#include "platform/files/FileService.h"
#include "tests/support/OtherCopyLock.h"
#include "tests/support/ScoreFolder.h"
#include "tests/support/Watchdog.h"

namespace {

const std::string OldTable = CrLfLines({"1. 1000 - Vostel", "2. 900 - Vostel"});
const std::string NewTable = CrLfLines({"1. 1010 - Ann", "2. 1000 - Vostel", "3. 900 - Vostel"});

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& error) {
    return error.what();
  }
  // Success gives a text too, so a test can expect it like a message. Exceptions of other types
  // pass through and fail the test.
  return "no error";
}

TEST(FileService, ReadsEveryByte) {
  ScoreFolder folder;
  const std::string bytes = std::string("a\r\nb\nc\x1A\x00\xE9", 8) + std::string(10000, 'x');
  folder.Write("f", bytes);
  EXPECT_EQ(ReadFileStart(folder.File("f"), NoByteLimit), bytes);
}

TEST(FileService, ReadErrorsSayWhatWentWrong) {
  ScoreFolder folder;
  EXPECT_EQ(MessageOf([&] { ReadFileStart(folder.File("missing"), NoByteLimit); }),
            "File not found");
  // Errors without a text of their own show the errno number as Linux counts it; 21 is EISDIR.
  EXPECT_EQ(MessageOf([&] { ReadFileStart(folder.Path(), NoByteLimit); }), "I/O error 21");
}

TEST(FileService, WriteCreatesOrReplacesTheFileAndLeavesNothingElse) {
  ScoreFolder folder;
  WriteFileAtomically(folder.File("plinkar.hs"), OldTable);
  EXPECT_EQ(folder.Read("plinkar.hs"), OldTable);
  ::chmod(folder.File("plinkar.hs").c_str(), 0640);
  // The mode is changed between the two writes so that the replacement has to take it over from
  // the old file rather than use that of a newly created one.
  WriteFileAtomically(folder.File("plinkar.hs"), NewTable);
  EXPECT_EQ(folder.Read("plinkar.hs"), NewTable);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
  struct stat info;
  ASSERT_EQ(::stat(folder.File("plinkar.hs").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions, including setuid, setgid and
  // sticky.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Each way the writing can break off; the old file must survive it whole.
struct FailureCase {
  // Becomes part of the test's name, so it may hold only letters and digits and must be unique in
  // the suite.
  const char* name;
  // A factory rather than ready-made calls: the byte budget of FailingAfter is used up by a run,
  // so each test builds its own.
  std::function<TFileWriteCalls()> calls;
  std::string message;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// Writes at most `limit` bytes in all, then fails with `err`.
TFileWriteCalls FailingAfter(std::size_t limit, int err) {
  // Shared because std::function copies the lambda; every copy must draw on the same budget.
  auto left = std::make_shared<std::size_t>(limit);
  TFileWriteCalls calls = SystemFileWriteCalls();
  calls.Write = [left, err](int fd, const void* data, std::size_t size) -> ssize_t {
    if (*left == 0) {
      errno = err;
      return -1;
    }
    // Up to the limit the bytes really reach the file. With limit 20 and a larger first request,
    // 20 bytes are written and 20 is returned, a short write. The caller's next attempt finds the
    // budget at 0 and fails. With limit 0 the very first call fails.
    const ssize_t written = ::write(fd, data, std::min(size, *left));
    if (written > 0) *left -= static_cast<std::size_t>(written);
    return written;
  };
  return calls;
}

TFileWriteCalls FailingSync(int err) {
  TFileWriteCalls calls = SystemFileWriteCalls();
  // The writes still go through the real call, so here the data is complete and only the flush
  // reports the error.
  calls.Sync = [err](int) {
    errno = err;
    return -1;
  };
  return calls;
}

class WriteFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailureTest, KeepsTheOldFileByteForByte) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  EXPECT_EQ(MessageOf([&] {
              WriteFileAtomically(folder.File("plinkar.hs"), NewTable, GetParam().calls());
            }),
            GetParam().message);
  EXPECT_EQ(folder.Read("plinkar.hs"), OldTable);
  // The old file is the only name left, so the half-written temporary file was removed as well.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WriteFailureTest,
    ::testing::Values(
        FailureCase{"DiskFullPartWay", [] { return FailingAfter(20, ENOSPC); }, "Disk full"},
        FailureCase{"DiskFullAtOnce", [] { return FailingAfter(0, ENOSPC); }, "Disk full"},
        FailureCase{"DeviceErrorPartWay", [] { return FailingAfter(1, EIO); }, "I/O error 5"},
        FailureCase{"FlushFails", [] { return FailingSync(EIO); }, "I/O error 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileService, RenameOverAFolderFailsAndLeavesNoTemporaryFile) {
  ScoreFolder folder;
  std::filesystem::create_directory(folder.File("plinkar.hs"));
  // Something inside keeps the folder from being empty. A rename cannot put a file over a folder,
  // and the temporary file must be gone after that failure.
  folder.Write("plinkar.hs/inside", "x");
  EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("plinkar.hs"), NewTable); }),
            "I/O error 21");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

TEST(FileService, AReadOnlyFolderGetsAWritableFileWrittenInPlace) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  folder.Write("locked.hs", OldTable);
  ::chmod(folder.File("plinkar.hs").c_str(), 0666);
  ::chmod(folder.File("locked.hs").c_str(), 0444);
  // The inode is noted before the write: writing in place keeps it, whereas a rename would bring
  // in that of the new file.
  struct stat before, after;
  ASSERT_EQ(::stat(folder.File("plinkar.hs").c_str(), &before), 0);
  ::chmod(folder.Path().c_str(), 0555);
  {
    // Permission bits do not hold root back, so the writes run under this guard. The block ends it
    // before the files are inspected.
    UnprivilegedUser nobody;
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("plinkar.hs"), NewTable); }),
              "no error");
    // Neither a new file nor one that is itself read-only can be written there.
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("new.hs"), NewTable); }),
              "File access denied");
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("locked.hs"), NewTable); }),
              "File access denied");
  }
  EXPECT_EQ(folder.Read("plinkar.hs"), NewTable);
  ASSERT_EQ(::stat(folder.File("plinkar.hs").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written in place";
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(folder.Read("locked.hs"), OldTable);
  // The two original files only: the refused new.hs was not created and no temporary file was
  // left.
  EXPECT_EQ(folder.Names().size(), 2u);
}

TEST(FileService, RefusesAReadOnlyFileInAWritableFolder) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  ::chmod(folder.File("plinkar.hs").c_str(), 0444);
  ::chmod(folder.Path().c_str(), 0777);
  {
    // Renaming needs write permission on the folder, not on the file it replaces, so the system
    // itself would let this through. The refusal has to come from a check of the file's own mode.
    UnprivilegedUser nobody;
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("plinkar.hs"), NewTable); }),
              "File access denied");
  }
  EXPECT_EQ(folder.Read("plinkar.hs"), OldTable);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

}  // namespace

namespace {

TEST(FileService, ReadsOnlyUpToTheLimitOrUntilEnough) {
  ScoreFolder folder;
  folder.Write("f", std::string(100000, 'a') + "b" + std::string(100000, 'c'));
  EXPECT_EQ(ReadFileStart(folder.File("f"), 10), std::string(10, 'a'));
  // The callback sees the bytes read and ends the reading by returning true. The limit is off, so
  // nothing else stops it before the end of the file.
  const std::string upToB = ReadFileStart(folder.File("f"), NoByteLimit, [](std::string_view b) {
    return b.find('b') != std::string_view::npos;
  });
  // Whole pieces are read, but never the rest of a large file.
  EXPECT_NE(upToB.find('b'), std::string::npos);
  // The file has 100000 + 1 + 100000 = 200001 bytes, so any smaller result proves that reading
  // stopped early.
  EXPECT_LT(upToB.size(), 200001u);
}

// What is not a regular file is refused at once, never read or waited on.
struct KindCase {
  const char* name;
  // Must put its object under the name "f", which is the one the test reads.
  std::function<void(const ScoreFolder&)> make;
  std::string message;
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}
class ReadKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(ReadKind, IsRefusedWithoutWaiting) {
  ScoreFolder folder;
  GetParam().make(folder);
  std::string message;
  {
    // Opening a FIFO without a writer can block for good and /dev/zero has no end, so a regression
    // would hang instead of fail. The inner block limits the watchdog to the read.
    Watchdog dog(std::chrono::seconds(20), GetParam().name);
    message = MessageOf([&] { ReadFileStart(folder.File("f"), NoByteLimit); });
  }
  EXPECT_EQ(message, GetParam().message);
}

// Links are judged by what they lead to: a device is refused like a FIFO, a missing target counts
// as a missing file, and a link to itself gives 40, Linux's ELOOP.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadKind,
    ::testing::Values(
        KindCase{"Fifo", [](const ScoreFolder& f) { ::mkfifo(f.File("f").c_str(), 0644); },
                 "I/O error 22"},
        KindCase{
            "LinkToDevZero",
            [](const ScoreFolder& f) { std::filesystem::create_symlink("/dev/zero", f.File("f")); },
            "I/O error 22"},
        KindCase{"Folder",
                 [](const ScoreFolder& f) { std::filesystem::create_directory(f.File("f")); },
                 "I/O error 21"},
        KindCase{
            "DanglingLink",
            [](const ScoreFolder& f) { std::filesystem::create_symlink("nowhere", f.File("f")); },
            "File not found"},
        KindCase{"LinkLoop",
                 [](const ScoreFolder& f) { std::filesystem::create_symlink("f", f.File("f")); },
                 "I/O error 40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileService, LinkTargetFollowsEveryLink) {
  ScoreFolder folder;
  std::filesystem::create_directory(folder.File("a"));
  std::filesystem::create_symlink("a/second", folder.File("first"));
  // The chain mixes a relative link with an absolute one: first leads to a/second, and that to
  // target, which need not exist.
  std::filesystem::create_symlink(folder.File("target"), folder.File("a/second"));
  EXPECT_EQ(LinkTarget(folder.File("first")), folder.File("target"));
  std::filesystem::create_symlink("../missing", folder.File("a/dangling"));
  // A relative target counts from the folder of the link, not from the working directory, and the
  // ".." is kept as it is instead of being folded away.
  EXPECT_EQ(LinkTarget(folder.File("a/dangling")), folder.File("a/../missing"));
  // A path that is no link comes back unchanged, even if nothing exists there.
  EXPECT_EQ(LinkTarget(folder.File("plain")), folder.File("plain"));
  std::filesystem::create_symlink("loop", folder.File("loop"));
  EXPECT_EQ(MessageOf([&] { LinkTarget(folder.File("loop")); }), "I/O error 40");
}

TEST(FileService, WritesThroughALinkWhichStays) {
  ScoreFolder folder;
  std::filesystem::create_directory(folder.File("shared"));
  folder.Write("shared/table.hs", OldTable);
  ::chmod(folder.File("shared/table.hs").c_str(), 0604);
  std::filesystem::create_symlink("shared/table.hs", folder.File("plinkar.hs"));
  WriteFileAtomically(folder.File("plinkar.hs"), NewTable);
  // A rename onto the link's own path would have replaced the link by a regular file and left the
  // shared table old.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("plinkar.hs")));
  EXPECT_EQ(folder.Read("shared/table.hs"), NewTable);
  struct stat info;
  ASSERT_EQ(::stat(folder.File("shared/table.hs").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(folder.Names().size(), 2u);
  // The target's folder is counted separately, as a temporary file could have been left beside the
  // target rather than beside the link.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("shared")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(FileService, ADanglingLinkGetsItsFileAtItsTarget) {
  ScoreFolder folder;
  std::filesystem::create_directory(folder.File("shared"));
  // The link is made while its target does not exist; the write must create the file there and
  // leave the link alone.
  std::filesystem::create_symlink(folder.File("shared/table.hs"), folder.File("plinkar.hs"));
  WriteFileAtomically(folder.File("plinkar.hs"), NewTable);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("plinkar.hs")));
  EXPECT_EQ(folder.Read("shared/table.hs"), NewTable);
}

TEST(FileService, NeverReplacesADeviceOrAFifoBehindALink) {
  ScoreFolder folder;
  ::mkfifo(folder.File("fifo").c_str(), 0644);
  std::filesystem::create_symlink("fifo", folder.File("to-fifo"));
  std::filesystem::create_symlink("/dev/null", folder.File("to-null"));
  EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("to-fifo"), NewTable); }),
            "I/O error 22");
  EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("to-null"), NewTable); }),
            "I/O error 22");
  EXPECT_TRUE(std::filesystem::is_fifo(folder.File("fifo")));
  // Replacing by rename would turn the device node into a regular file for the whole system, so
  // the node is checked as well as the message.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(folder.Names().size(), 3u);
}

// A temporary file as a write killed half-way leaves it: the write's child process dies in
// the middle of its bytes.
std::string LeaveKilledWrite(const ScoreFolder& folder) {
  // Names from before the write, so that a second call returns its own leftover and not the first
  // one.
  const auto before = folder.Names();
  const pid_t child = ::fork();
  // The child must never return into the test, or the remaining tests would run twice; every way
  // out is a signal or _exit.
  if (child == 0) {
    TFileWriteCalls calls = SystemFileWriteCalls();
    calls.Write = [](int fd, const void* data, std::size_t size) -> ssize_t {
      // Half of the bytes are written, then SIGKILL ends the process with no chance to clean up.
      // If the write itself fails, the plain exit makes the parent's signal check fail.
      if (::write(fd, data, size / 2) < 0) ::_exit(1);
      ::raise(SIGKILL);
      return -1;
    };
    WriteFileAtomically(folder.File("plinkar.hs"), NewTable, calls);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // An EXPECT, since the ASSERT macros return without a value and this function returns a string.
  EXPECT_TRUE(WIFSIGNALED(status));
  for (const std::string& name : folder.Names())
    if (std::find(before.begin(), before.end(), name) == before.end()) return name;
  ADD_FAILURE() << "the killed write left nothing";
  return {};
}

TEST(FileService, AReplacementRemovesLeftoversOlderThanAMinuteOnly) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  const std::string old = LeaveKilledWrite(folder);
  // Both leftovers are made before either is aged, so the first is still fresh while the second
  // write runs.
  const std::string young = LeaveKilledWrite(folder);
  ASSERT_FALSE(old.empty());
  ASSERT_FALSE(young.empty());
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(old.rfind(".plinkar.hs.", 0), 0u) << old;
  folder.Age(old, 61);
  // 61 is just past the minute; 50 leaves ten seconds for a slow run before the young one would
  // count as old.
  folder.Age(young, 50);
  // Old files of other names are the player's own.
  for (const char* name :
       {".plinkar.hs.bak", ".plinkar.hs.ABCDEFG", ".other.hs.ABCDEF", "plinkar.hs.ABCDEF"}) {
    // Each name misses the leftover pattern in one way: a suffix of three characters, one of
    // seven, another file's name, or no leading dot. At an hour old, it cannot be their age that
    // spares them.
    folder.Write(name, "keep");
    folder.Age(name, 3600);
  }
  WriteFileAtomically(folder.File("plinkar.hs"), NewTable);
  const auto names = folder.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), old), 0) << "the old leftover stays";
  EXPECT_EQ(std::count(names.begin(), names.end(), young), 1) << "a young leftover went";
  // The table, the young leftover and the four kept files make six.
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(folder.Read("plinkar.hs"), NewTable);
}

TEST(FileService, AFailedReplacementRemovesNoLeftover) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  const std::string old = LeaveKilledWrite(folder);
  folder.Age(old, 120);
  EXPECT_EQ(MessageOf([&] {
              WriteFileAtomically(folder.File("plinkar.hs"), NewTable, FailingAfter(0, ENOSPC));
            }),
            "Disk full");
  // The table and the old leftover: clearing up is part of a successful replacement only, while
  // the failed write's own temporary file is gone.
  EXPECT_EQ(folder.Names().size(), 2u);
}

TEST(FolderLock, WaitsForAnotherCopyThenReportsTheFileInUse) {
  ScoreFolder folder;
  OtherCopyLock other(folder.Path());
  EXPECT_EQ(MessageOf([&] {
              // The lock is taken in the constructor, which gives up with an exception after the
              // wait it is given.
              TFolderLock lock(folder.File("plinkar.hs"), std::chrono::milliseconds(100));
            }),
            "File in use");
}

TEST(FolderLock, IsTakenOnceTheOtherCopyLetsGo) {
  ScoreFolder folder;
  auto other = std::make_unique<OtherCopyLock>(folder.Path());
  std::thread release([&] {
    // The release comes well after the attempt starts but far inside its ten seconds, so the lock
    // has to be obtained by waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other->Release();
  });
  EXPECT_EQ(
      MessageOf([&] { TFolderLock lock(folder.File("plinkar.hs"), std::chrono::seconds(10)); }),
      "no error");
  // Must be reached on every normal path, as destroying a thread that is still joinable ends the
  // program. The check above is therefore an EXPECT, which carries on after a failure.
  release.join();
}

TEST(FolderLock, LocksTheFolderOfTheLinksTarget) {
  ScoreFolder folder;
  std::filesystem::create_directory(folder.File("shared"));
  std::filesystem::create_symlink("shared/table.hs", folder.File("plinkar.hs"));
  // Only the target's folder is held. The link in the outer folder must run into this lock, while
  // other.hs, which is no link, locks the outer folder and gets it.
  OtherCopyLock other(folder.File("shared"));
  EXPECT_EQ(MessageOf([&] {
              TFolderLock lock(folder.File("plinkar.hs"), std::chrono::milliseconds(100));
            }),
            "File in use");
  EXPECT_EQ(
      MessageOf([&] { TFolderLock lock(folder.File("other.hs"), std::chrono::milliseconds(100)); }),
      "no error");
}

}  // namespace
