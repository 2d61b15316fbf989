/*
 * Runs PulseAudio as a test user and records its null sink, so a test can count the samples a
 * client played. The constructor only writes the server's settings; Start brings up the server,
 * then the recorder, which needs a server to connect to. FRuns numbers the files of each start,
 * and HeardSamples reads the recording of the latest one.
 */
#include "tests/harness/SoundServer.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/harness/WaitUntil.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto ServerTimeout = 20s;

// Whether a client could connect to the socket now.
bool Accepts(const fs::path& socketFile) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the field holds, so the zero from the initializer still ends the path.
  socketFile.string().copy(address.sun_path, sizeof address.sun_path - 1);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

SoundServer::SoundServer() : FUser("plinkar-sound") {
  OpenToTestUsers(FFolder.Path());
  // Others may enter this folder because the socket lies in it, and clients run as other users.
  FHome = FUser.OwnedFolder(FFolder.Path() / "home",
                            fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  FUser.WriteFile(FHome / "server.pa",
                  "load-module module-null-sink sink_name=heard rate=44100 channels=1\n"
                  "set-default-sink heard\n"
                  "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                      Socket().string() + "\n");
}

fs::path SoundServer::Recording() const {
  return FFolder.Path() / ("heard-" + std::to_string(FRuns) + ".raw");
}

std::vector<std::string> SoundServer::ClientSettings() const {
  return {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=unix:" + Socket().string(),
          "PULSE_COOKIE=" + (Folder() / "cookie").string()};
}

bool SoundServer::Start() {
  // Counted up before anything else, so that the logs and Recording() below all get this run's
  // number.
  ++FRuns;
  std::vector<std::string> server = FUser.AsUser();
  server.insert(server.end(),
                {"env", "-i", "HOME=" + FHome.string(), "XDG_RUNTIME_DIR=" + FHome.string(),
                 "PATH=/usr/bin:/bin", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                 "--use-pid-file=no", "--disable-shm=yes", "-F", (FHome / "server.pa").string()});
  FServer = std::make_unique<ChildProcess>(ChildOptions{
      server, "/", FFolder.Path() / ("server-" + std::to_string(FRuns) + ".log"), {}, {}});
  // Connecting is the test, not the file's presence: a killed server leaves its socket file
  // behind.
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

void SoundServer::Kill() {
  // SIGKILL also ends a server that Freeze has stopped.
  if (FServer && FServer->Running()) ::kill(FServer->Pid(), SIGKILL);
  if (FServer) FServer->WaitForExit(ServerTimeout);
  if (FRecorder) FRecorder->Stop(1s);
  FServer.reset();
  FRecorder.reset();
}

void SoundServer::Freeze() {
  if (FServer) ::kill(FServer->Pid(), SIGSTOP);
}

std::size_t SoundServer::HeardSamples(std::int16_t value) const {
  if (!fs::exists(Recording())) return 0;
  const std::string bytes = ReadFileBytes(Recording());
  std::size_t count = 0;
  // Two bytes make a sample; an odd last byte, from a sample still being written, is left out.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The low byte comes first: 0x10, 0x27 give 0x2710, which is 10000. For that value, samples
    // from 9937 to 10063 count.
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                  static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    if (std::abs(sample - value) < 64) ++count;
  }
  return count;
}
