// Which files a cue is read from: only a regular file of a cue's size, and nothing blocks.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/sound/CueFile.h"
#include "tests/platform/sound/WavFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"
#include "tools/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// A read that blocks ends the test program rather than hanging the suite.
TCueFile ReadWithin(const std::string& path, std::chrono::seconds timeout) {
  // A named local, so that it lives until the result has been built and the whole read falls
  // within the timeout.
  const Watchdog watchdog(timeout, "reading the cue " + path);
  return ReadCueFile(path);
}

// It is bind that makes the file in the folder; closing the descriptor does not remove it, so the
// path still names a socket afterwards.
void MakeSocket(const fs::path& path) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be strictly shorter than sun_path: copy writes no terminating zero, and the one
  // that ends the path is left from the zeroed address.
  ASSERT_LT(path.string().size(), sizeof(address.sun_path));
  path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(s);
}

struct FileKind {
  const char* name;
  // Makes the file "cue.wav" in the folder.
  std::function<void(const fs::path& folder)> make;
  // For a link, the status expected of what it leads to.
  CueFileStatus expected;
};

void WriteValid(const fs::path& path) {
  WriteWav(path.string(), {}, ConstantSamples16(1234, 2205));
}

// The header takes 44 bytes, so MaxCueFileBytes - 44 bytes of sound make a file of exactly the
// limit, and MaxCueFileBytes - 43 make one a single byte over it. The links show that a link is
// followed and its target judged: one to a WAV is read, one to a FIFO or a device is refused as
// such, and one to nothing cannot be opened. A plain open of the FIFO for reading would wait for a
// writer, and /dev/zero never comes to an end.
const FileKind FileKinds[] = {
    {"ValidWav", [](const fs::path& f) { WriteValid(f / "cue.wav"); }, CueFileStatus::Read},
    {"EmptyFile", [](const fs::path& f) { WriteBytes(f / "cue.wav", {}); }, CueFileStatus::Read},
    // The bytes of a half-written file are read as they are; what they sound like is the
    // conversion's business.
    {"TruncatedWav", [](const fs::path& f) { WriteBytes(f / "cue.wav", WavHeader({}, 88200)); },
     CueFileStatus::Read},
    {"LinkToValidWav",
     [](const fs::path& f) {
       WriteValid(f / "real.wav");
       fs::create_symlink(f / "real.wav", f / "cue.wav");
     },
     CueFileStatus::Read},
    {"LargestAllowed",
     [](const fs::path& f) { WriteSilentWav(f / "cue.wav", {}, MaxCueFileBytes - 44); },
     CueFileStatus::Read},
    {"OneByteTooLarge",
     [](const fs::path& f) { WriteSilentWav(f / "cue.wav", {}, MaxCueFileBytes - 43); },
     CueFileStatus::TooLarge},
    {"Valid100MiBWav",
     [](const fs::path& f) { WriteSilentWav(f / "cue.wav", {}, std::size_t{100} << 20); },
     CueFileStatus::TooLarge},
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "cue.wav").c_str(), 0600), 0); },
     CueFileStatus::NotRegularFile},
    {"LinkToFifo",
     [](const fs::path& f) {
       ASSERT_EQ(mkfifo((f / "pipe").c_str(), 0600), 0);
       fs::create_symlink(f / "pipe", f / "cue.wav");
     },
     CueFileStatus::NotRegularFile},
    {"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "cue.wav"); },
     CueFileStatus::NotRegularFile},
    {"LinkToTerminal", [](const fs::path& f) { fs::create_symlink("/dev/tty", f / "cue.wav"); },
     CueFileStatus::NotRegularFile},
    {"Directory", [](const fs::path& f) { fs::create_directory(f / "cue.wav"); },
     CueFileStatus::NotRegularFile},
    {"Socket", [](const fs::path& f) { MakeSocket(f / "cue.wav"); }, CueFileStatus::NotRegularFile},
    {"Missing", [](const fs::path&) {}, CueFileStatus::CannotOpen},
    {"DanglingLink",
     [](const fs::path& f) { fs::create_symlink(f / "nowhere.wav", f / "cue.wav"); },
     CueFileStatus::CannotOpen},
};

class CueFileKind : public ::testing::TestWithParam<FileKind> {};

TEST_P(CueFileKind, IsReadOnlyWhenARegularFileOfACuesSize) {
  TemporaryFolder folder;
  const fs::path path = folder.Path() / "cue.wav";
  // The maker gets the folder and not the file, as some kinds also need a target beside cue.wav
  // for their link.
  GetParam().make(path.parent_path());

  const TCueFile cue = ReadWithin(path.string(), std::chrono::seconds(10));
  EXPECT_EQ(cue.Status, GetParam().expected);
  // The file is read for comparison only when it should have been readable: doing so for a FIFO or
  // /dev/zero would hang the test itself, outside the watchdog. A refused file must leave no bytes
  // behind.
  if (GetParam().expected == CueFileStatus::Read)
    EXPECT_EQ(std::string(cue.Bytes.begin(), cue.Bytes.end()), ReadFileBytes(path));
  else
    EXPECT_TRUE(cue.Bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CueFileKind, ::testing::ValuesIn(FileKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO that a writer holds open, with sound waiting in it, is still not read.
TEST(CueFile, FifoWithAWriterIsNotRead) {
  TemporaryFolder folder;
  const std::string path = folder.File("cue.wav");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer open at once
  ASSERT_GE(reader, 0);
  // A non-blocking open for writing fails while nobody has the FIFO open for reading, so the
  // reader above has to come first.
  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // A header alone is enough to have bytes waiting, and it is small enough for the pipe to take in
  // one write.
  const std::vector<std::uint8_t> wav = WavHeader({}, 0);
  ASSERT_EQ(write(writer, wav.data(), wav.size()), static_cast<ssize_t>(wav.size()));

  const TCueFile cue = ReadWithin(path, std::chrono::seconds(10));
  EXPECT_EQ(cue.Status, CueFileStatus::NotRegularFile);
  // Both ends stay open until the cue has been tried; once the last one closes, the waiting bytes
  // are gone.
  close(writer);
  close(reader);
}

}  // namespace
