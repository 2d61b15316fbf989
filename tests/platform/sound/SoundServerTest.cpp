// The game's cues through a real PulseAudio server, run as a user of its own, and heard on the
// monitor of the server's null sink. The server is killed and started again, as a desktop's
// sound server dies and comes back: the cues must come back with it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sound/Sound.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/TestUser.h"
#include "tests/harness/WaitUntil.h"
#include "tests/platform/sound/LastCue.h"
#include "tests/platform/sound/WavFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr auto ServerTimeout = 20s;

// Whether a client could connect to the socket now.
bool Accepts(const fs::path& socketFile) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketFile.string().copy(address.sun_path, sizeof address.sun_path - 1);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// A PulseAudio server of the user's, with one null sink at the device's rate, and a recorder
// of what reaches that sink. Both end when the server is killed.
class SoundServer {
 public:
  SoundServer() : FUser("plinkar-sound") {
    OpenToTestUsers(FFolder.Path());
    FHome =
        FUser.OwnedFolder(FFolder.Path() / "home",
                          fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    FUser.WriteFile(FHome / "server.pa",
                    "load-module module-null-sink sink_name=heard rate=44100 channels=1\n"
                    "set-default-sink heard\n"
                    "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                        Socket().string() + "\n");
  }
  ~SoundServer() { Kill(); }

  fs::path Socket() const { return FHome / "native"; }
  fs::path Recording() const {
    return FFolder.Path() / ("heard-" + std::to_string(FRuns) + ".raw");
  }

  // Starts the server and the recorder; false when the server does not take clients in time.
  bool Start() {
    ++FRuns;
    std::vector<std::string> server = FUser.AsUser();
    server.insert(
        server.end(),
        {"env", "-i", "HOME=" + FHome.string(), "XDG_RUNTIME_DIR=" + FHome.string(),
         "PATH=/usr/bin:/bin", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
         "--use-pid-file=no", "--disable-shm=yes", "-F", (FHome / "server.pa").string()});
    FServer = std::make_unique<ChildProcess>(ChildOptions{
        server, "/", FFolder.Path() / ("server-" + std::to_string(FRuns) + ".log"), {}, {}});
    if (!WaitUntil(ServerTimeout, [&] { return Accepts(Socket()); })) return false;
    FRecorder = std::make_unique<ChildProcess>(
        ChildOptions{{"parec", "-d", "heard.monitor", "--raw", "--format=s16le", "--rate=44100",
                      "--channels=1", "--latency-msec=20", Recording().string()},
                     "/",
                     FFolder.Path() / ("recorder-" + std::to_string(FRuns) + ".log"),
                     {"PULSE_SERVER=unix:" + Socket().string()},
                     {}});
    return WaitUntil(ServerTimeout, [&] { return fs::exists(Recording()); });
  }

  // What a crash does: the server goes at once, and its socket is left behind, dead.
  void Kill() {
    if (FServer && FServer->Running()) ::kill(FServer->Pid(), SIGKILL);
    if (FServer) FServer->WaitForExit(ServerTimeout);
    if (FRecorder) FRecorder->Stop(1s);
    FServer.reset();
    FRecorder.reset();
  }

  // The samples of the value, give or take a little, recorded since the server last started.
  std::size_t HeardSamples(std::int16_t value) const {
    if (!fs::exists(Recording())) return 0;
    const std::string bytes = ReadFileBytes(Recording());
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8);
      if (std::abs(sample - value) < 64) ++count;
    }
    return count;
  }

  const fs::path& Folder() const { return FFolder.Path(); }
  void KeepFolder() { FFolder.Keep(); }

 private:
  TestUser FUser;
  TemporaryFolder FFolder;
  fs::path FHome;
  std::unique_ptr<ChildProcess> FServer;
  std::unique_ptr<ChildProcess> FRecorder;
  int FRuns = 0;
};

class SoundThroughServer : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "runs the sound server as a user of its own: needs root";
    FServer = std::make_unique<SoundServer>();
    ASSERT_TRUE(FServer->Start()) << "the sound server did not start; see " << FServer->Folder();
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + FServer->Socket().string()).c_str(), 1);
    setenv("PULSE_COOKIE", (FServer->Folder() / "cookie").c_str(), 1);
  }
  void TearDown() override {
    if (HasFailure() && FServer) {
      FServer->KeepFolder();
      std::cerr << "Left for inspection: " << FServer->Folder() << '\n';
    }
  }

  std::string Cue(const std::string& name, std::int16_t value, double seconds) const {
    const std::string path = (FServer->Folder() / name).string();
    WriteWav(path, {}, ConstantSamples16(value, static_cast<std::size_t>(seconds * kRate)));
    return path;
  }

  // Plays the cue again and again, as moves follow each other, until a tenth of a second of it
  // is heard; false when that does not happen within a long while.
  bool PlayUntilHeard(const std::string& cue, std::int16_t value) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      PlaySoundA(cue, SND_ASYNC);
      WaitForLastCue();
      if (WaitUntil(300ms, [&] { return FServer->HeardSamples(value) >= kRate / 10; })) return true;
    }
    return false;
  }

  std::unique_ptr<SoundServer> FServer;
};

// Killed while the game is idle, its device closed, with a cue asked for while the server is
// away; or killed in the middle of a cue, the device open.
TEST_P(SoundThroughServer, CuesAreHeardAgainOnceTheServerIsBack) {
  const bool duringACue = GetParam();
  const std::string first = Cue("first.wav", 6000, duringACue ? 5.0 : 0.3);
  ASSERT_TRUE(PlayUntilHeard(first, 6000)) << "the first cue was never heard";
  if (!duringACue) {
    ASSERT_TRUE(WaitUntil(ServerTimeout, [] { return !DeviceThreadRuns(); }))
        << "the device stays open after its cue";
  }
  FServer->Kill();
  if (!duringACue) {
    PlaySoundA(first, SND_ASYNC);
    EXPECT_EQ(WaitForLastCue(), TCueState::Silent) << "a cue played with no server";
  }
  ASSERT_TRUE(FServer->Start()) << "the sound server did not start again";
  const std::string next = Cue("next.wav", -6000, 0.3);
  EXPECT_TRUE(PlayUntilHeard(next, -6000)) << "no cue was heard after the server came back";
}

INSTANTIATE_TEST_SUITE_P(Kills, SoundThroughServer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DuringACue" : "WhileIdle";
                         });

}  // namespace
