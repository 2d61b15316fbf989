#pragma once

// A blind player's desktop for end-to-end tests and benchmarks: a bare X desktop (XDesktop.h)
// with a session bus and the accessibility bus it starts, a speech server on a silent output,
// and the Orca screen reader writing all it says to a log. Everything runs as a test user of
// its own, with its own home, runtime folder and settings, where accessibility is on as a
// desktop turns it on. Orca starts only once per user, and another user's Orca, a developer's
// own say, is neither seen nor touched; one session of this user runs at a time. The test
// itself must run as root.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/XDesktop.h"

class ReaderDesktop : public XDesktop {
 public:
  static constexpr const char* UserName = "plinkar-reader";
  // How long Orca may take to say what it sees; it is slow on a busy machine.
  static constexpr std::chrono::seconds SpeechTimeout{90};

  // `reader` false leaves Orca out, for a benchmark's run without one.
  explicit ReaderDesktop(bool reader = true);
  ~ReaderDesktop() override;
  ReaderDesktop(const ReaderDesktop&) = delete;
  ReaderDesktop& operator=(const ReaderDesktop&) = delete;

  // Starts Orca; waits until it says it is on.
  void StartReader();

  // The program's copy in the user's session, started there on the X server and the session
  // bus as from a desktop's menu.
  void CopyProgram(const std::filesystem::path& programFile) { Session().CopyProgram(programFile); }
  const std::filesystem::path& ProgramFolder() { return Session().ProgramFolder(); }

  // Everything Orca has said so far, one item for each time it spoke, in order.
  const std::vector<std::string>& Speech() const;
  // Waits until Orca says something that `heard` accepts, at item `from` or later; the item's
  // index, or nothing when it has not said it within the timeout.
  std::optional<std::size_t> WaitForSpeech(const std::function<bool(const std::string&)>& heard,
                                           std::size_t from,
                                           std::chrono::milliseconds timeout = SpeechTimeout) const;
  // The same for something that holds `text`.
  std::optional<std::size_t> WaitForSpeech(const std::string& text, std::size_t from,
                                           std::chrono::milliseconds timeout = SpeechTimeout) const;
  // Waits until Orca's log has a line holding `text` at line `from` or later; the line's
  // index, or nothing. Orca logs each key it sees this way.
  std::optional<std::size_t> WaitForLog(const std::string& text, std::size_t from,
                                        std::chrono::milliseconds timeout = SpeechTimeout) const;
  std::size_t LogLines() const;

  const std::filesystem::path& WorkFolder() { return Session().WorkFolder(); }
  // Keeps the folder, with the logs of Orca, the speech server and the program.
  void KeepFolder() { Session().KeepFolder(); }

 private:
  // The lines of Orca's log so far.
  const std::vector<std::string>& LogText() const;

  std::filesystem::path FOrcaLog;
  std::unique_ptr<ChildProcess> FSpeechServer;
  std::unique_ptr<ChildProcess> FOrca;
  mutable std::vector<std::string> FLog;
  mutable std::vector<std::string> FSaid;
  mutable std::string FLogTail;  // the start of a line Orca is still writing
  mutable std::size_t FLogRead = 0;
};
