/*
 * Tests ReadFileStart and WriteFileAtomically against real files in a temporary folder, comparing
 * both the bytes and the text of the errors. Failed writes are staged in two ways: through a
 * TFileWriteCalls whose Write or Sync fails on demand, and through permission bits met as an
 * unprivileged user. After a write, the tests look at the folder as well as the file, since a
 * leftover temporary file is also a failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Exceptions.h"
#include "platform/TextFile.h"
#include "tests/scores/ScoreFolder.h"

namespace {

// The two tables differ in length, 35 and 50 bytes, and already in their first line, so a partly
// written file can't pass for either one.
const std::string OldTable = CrLfLines({"1. 1000 - Vostel", "2. 900 - Vostel"});
const std::string NewTable = CrLfLines({"1. 1010 - Ann", "2. 1000 - Vostel", "3. 900 - Vostel"});

// Turns the outcome into a string, so that success and each failure can be checked with one
// EXPECT_EQ. Only EInOutError is caught; another exception leaves this function and fails the test
// through GoogleTest.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& error) {
    return error.what();
  }
  return "no error";
}

TEST(TextFile, ReadsEveryByte) {
  ScoreFolder folder;
  const std::string bytes = std::string("a\r\nb\nc\x1A\x00\xE9", 8) + std::string(10000, 'x');
  folder.Write("f", bytes);
  EXPECT_EQ(ReadFileStart(folder.File("f"), NoByteLimit), bytes);
}

TEST(TextFile, ReadErrorsSayWhatWentWrong) {
  ScoreFolder folder;
  EXPECT_EQ(MessageOf([&] { ReadFileStart(folder.File("missing"), NoByteLimit); }),
            "File not found");
  // A folder exists but can't be read as a file: Linux reports EISDIR, number 21, and the message
  // carries that number.
  EXPECT_EQ(MessageOf([&] { ReadFileStart(folder.Path(), NoByteLimit); }), "I/O error 21");
}

TEST(TextFile, WriteCreatesOrReplacesTheFileAndLeavesNothingElse) {
  ScoreFolder folder;
  WriteFileAtomically(folder.File("plinkar.hs"), OldTable);
  EXPECT_EQ(folder.Read("plinkar.hs"), OldTable);
  ::chmod(folder.File("plinkar.hs").c_str(), 0640);
  // The second write meets an existing file whose mode was just set to 0640, so it tests
  // replacement as well as keeping the mode.
  WriteFileAtomically(folder.File("plinkar.hs"), NewTable);
  EXPECT_EQ(folder.Read("plinkar.hs"), NewTable);
  // Names() lists hidden files too, so a temporary file left under any name in this folder would
  // show here.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
  struct stat info;
  ASSERT_EQ(::stat(folder.File("plinkar.hs").c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Each way the writing can break off; the old file must survive it whole.
struct FailureCase {
  // Ends the name of the generated test, so it must be unique here and hold only letters, digits
  // and underscores.
  const char* name;
  // A function instead of ready-made calls, so that each run gets its own byte count from
  // FailingAfter.
  std::function<TFileWriteCalls()> calls;
  std::string message;
};
// GoogleTest finds this by its name and parameter type and prints the case's name in its reports.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// Writes at most `limit` bytes in all, then fails with `err`.
TFileWriteCalls FailingAfter(std::size_t limit, int err) {
  // The count is shared because std::function may copy the lambda; every copy must draw on the
  // same remaining bytes.
  auto left = std::make_shared<std::size_t>(limit);
  TFileWriteCalls calls = SystemFileWriteCalls();
  calls.Write = [left, err](int fd, const void* data, std::size_t size) -> ssize_t {
    if (*left == 0) {
      errno = err;
      return -1;
    }
    // A short write, as a filling disk gives it. With a limit of 20, a request for the 50 bytes of
    // NewTable stores 20, five bytes into the second line, and returns 20; the next call finds
    // nothing left and fails with `err`.
    const ssize_t written = ::write(fd, data, std::min(size, *left));
    if (written > 0) *left -= static_cast<std::size_t>(written);
    return written;
  };
  return calls;
}

TFileWriteCalls FailingSync(int err) {
  TFileWriteCalls calls = SystemFileWriteCalls();
  // Only the sync is replaced; the writes remain real and can succeed in full.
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
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

// The last argument names the tests, for example
// Calls/WriteFailureTest.KeepsTheOldFileByteForByte/FlushFails.
INSTANTIATE_TEST_SUITE_P(
    Calls, WriteFailureTest,
    ::testing::Values(
        FailureCase{"DiskFullPartWay", [] { return FailingAfter(20, ENOSPC); }, "Disk full"},
        FailureCase{"DiskFullAtOnce", [] { return FailingAfter(0, ENOSPC); }, "Disk full"},
        FailureCase{"DeviceErrorPartWay", [] { return FailingAfter(1, EIO); }, "I/O error 5"},
        FailureCase{"FlushFails", [] { return FailingSync(EIO); }, "I/O error 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, RenameOverAFolderFailsAndLeavesNoTemporaryFile) {
  ScoreFolder folder;
  std::filesystem::create_directory(folder.File("plinkar.hs"));
  folder.Write("plinkar.hs/inside", "x");
  // Linux refuses to rename a file onto a folder with EISDIR, number 21.
  EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("plinkar.hs"), NewTable); }),
            "I/O error 21");
  // The listing doesn't descend into subfolders, so "inside" isn't expected in it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

TEST(TextFile, AReadOnlyFolderGetsAWritableFileWrittenInPlace) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  folder.Write("locked.hs", OldTable);
  ::chmod(folder.File("plinkar.hs").c_str(), 0666);
  ::chmod(folder.File("locked.hs").c_str(), 0444);
  struct stat before, after;
  // The inode number is taken before the write, to tell afterwards whether the same file was
  // written or another took its place.
  ASSERT_EQ(::stat(folder.File("plinkar.hs").c_str(), &before), 0);
  ::chmod(folder.Path().c_str(), 0555);
  {
    // The modes must be set before this line, while the process still owns the files. When the
    // test runs as root, "nobody" gets only the rights of others, hence 0666 for the file that may
    // be written.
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
  // Writing in place keeps the inode, while renaming a new file over the old one would bring
  // another.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written in place";
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(folder.Read("locked.hs"), OldTable);
  // Two names mean that new.hs wasn't created and no temporary file stayed.
  EXPECT_EQ(folder.Names().size(), 2u);
}

TEST(TextFile, RefusesAReadOnlyFileInAWritableFolder) {
  ScoreFolder folder;
  folder.Write("plinkar.hs", OldTable);
  ::chmod(folder.File("plinkar.hs").c_str(), 0444);
  ::chmod(folder.Path().c_str(), 0777);
  {
    UnprivilegedUser nobody;
    // The folder's mode 0777 would let anyone rename a new file over this one, so the refusal has
    // to come from the file's own mode, 0444.
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder.File("plinkar.hs"), NewTable); }),
              "File access denied");
  }
  EXPECT_EQ(folder.Read("plinkar.hs"), OldTable);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

}  // namespace
