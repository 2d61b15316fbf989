#include "tests/harness/ReaderDesktop.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto StopGrace = 5s;
constexpr std::string_view SpeechMark = "SPEECH OUTPUT: '";

// Accessibility on, as a desktop's settings turn it on for every program of the session.
constexpr const char* AccessibilitySetting =
    "[org/gnome/desktop/interface]\n"
    "toolkit-accessibility=true\n";
// espeak-ng alone, its sound going to libao's null output.
constexpr const char* SpeechSettings =
    "AudioOutputMethod \"libao\"\n"
    "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
    "DefaultModule espeak-ng\n"
    "DisableAutoSpawn\n";
constexpr const char* SilentSoundOutput = "default_driver=null\n";
// Orca's debug file at the level that logs what it says and each key it sees, rather than the
// level of everything that --debug-file sets, which makes it far slower; and written out line
// by line, so a test reads each line as soon as it is said.
constexpr const char* ReaderCustomization =
    "from orca import debug\n"
    "debug.debugLevel = debug.LEVEL_INFO\n"
    "debug.debugFile.reconfigure(line_buffering=True)\n";

// What one line of Orca's log says aloud: the text between the quotes after the mark. The
// voice it was said in may follow, as a dictionary with quotes of its own.
std::optional<std::string> SpokenText(const std::string& line) {
  const std::size_t at = line.find(SpeechMark);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + SpeechMark.size();
  std::size_t end = line.find("'{", from);
  if (end == std::string::npos) end = line.find("' {", from);
  if (end == std::string::npos) end = line.rfind('\'');
  if (end == std::string::npos || end < from) return std::nullopt;
  return line.substr(from, end - from);
}

}  // namespace

ReaderDesktop::ReaderDesktop(bool reader) : XDesktop(Manager::Bare, UserName) {
  UserSession& session = Session();
  session.Export("GSETTINGS_BACKEND=keyfile");
  const TestUser& user = session.User();
  const auto own = fs::perms::owner_all;
  const fs::path home = session.HomeFolder();
  const fs::path config = user.OwnedFolder(home / ".config", own);
  user.OwnedFolder(config / "glib-2.0", own);
  const fs::path settings = user.OwnedFolder(config / "glib-2.0" / "settings", own);
  const fs::path speech = user.OwnedFolder(config / "speech-dispatcher", own);
  const fs::path data = user.OwnedFolder(home / ".local", own);
  const fs::path orca = user.OwnedFolder(user.OwnedFolder(data / "share", own) / "orca", own);
  for (const auto& [file, text] :
       {std::pair{settings / "keyfile", AccessibilitySetting},
        std::pair{speech / "speechd.conf", SpeechSettings},
        std::pair{home / ".libao", SilentSoundOutput},
        std::pair{orca / "orca-customizations.py", ReaderCustomization}}) {
    user.WriteFile(file, text);
  }
  FOrcaLog = home / "orca-debug.log";

  session.StartBus();
  FSpeechServer = session.Start(
      {"speech-dispatcher", "--run-single", "--timeout", "0", "--log-level", "2"}, "speech.log");
  const fs::path socket = session.RuntimeFolder() / "speech-dispatcher" / "speechd.sock";
  if (!WaitUntil(screen_waits::StartTimeout, [&] { return fs::exists(socket); }))
    throw std::runtime_error("the speech server did not start:\n" + FSpeechServer->Output());
  if (reader) StartReader();
}

ReaderDesktop::~ReaderDesktop() {
  if (FOrca) FOrca->Stop(StopGrace);
  FSpeechServer->Stop(StopGrace);
}

void ReaderDesktop::StartReader() {
  FOrca = Session().Start({"orca", "--debug-file=" + FOrcaLog.string()}, "orca.log");
  if (!WaitForSpeech("Screen reader on.", 0))
    throw std::runtime_error("Orca did not say it is on:\n" + FOrca->Output());
}

// Reads on from where the last call stopped: the log grows long over a game.
const std::vector<std::string>& ReaderDesktop::LogText() const {
  std::ifstream in(FOrcaLog, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(FLogRead));
  std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FLogRead += more.size();
  FLogTail += more;
  for (std::size_t end; (end = FLogTail.find('\n')) != std::string::npos;) {
    FLog.push_back(FLogTail.substr(0, end));
    FLogTail.erase(0, end + 1);
    if (std::optional<std::string> text = SpokenText(FLog.back())) FSaid.push_back(*text);
  }
  return FLog;
}

std::size_t ReaderDesktop::LogLines() const {
  return LogText().size();
}

const std::vector<std::string>& ReaderDesktop::Speech() const {
  LogText();
  return FSaid;
}

std::optional<std::size_t> ReaderDesktop::WaitForSpeech(
    const std::function<bool(const std::string&)>& heard, std::size_t from,
    std::chrono::milliseconds timeout) const {
  std::optional<std::size_t> found;
  WaitUntil(timeout, [&] {
    const std::vector<std::string>& said = Speech();
    for (std::size_t i = from; i < said.size() && !found; ++i)
      if (heard(said[i])) found = i;
    return found.has_value();
  });
  return found;
}

std::optional<std::size_t> ReaderDesktop::WaitForSpeech(const std::string& text, std::size_t from,
                                                        std::chrono::milliseconds timeout) const {
  return WaitForSpeech(
      [&](const std::string& said) { return said.find(text) != std::string::npos; }, from, timeout);
}

std::optional<std::size_t> ReaderDesktop::WaitForLog(const std::string& text, std::size_t from,
                                                     std::chrono::milliseconds timeout) const {
  std::optional<std::size_t> found;
  WaitUntil(timeout, [&] {
    const std::vector<std::string>& lines = LogText();
    for (std::size_t i = from; i < lines.size() && !found; ++i)
      if (lines[i].find(text) != std::string::npos) found = i;
    return found.has_value();
  });
  return found;
}
