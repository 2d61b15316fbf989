#pragma once

// A PulseAudio server of a test user's own ("plinkar-sound"), with one null sink at the sound
// device's rate, and a recorder of what reaches that sink. Killed, it goes at once as a crashed
// server does; frozen, it takes connections and answers nothing, as a hung one does. Needs root.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/TestUser.h"
#include "tests/support/TemporaryFolder.h"

class SoundServer {
 public:
  SoundServer();
  ~SoundServer() { Kill(); }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  std::filesystem::path Socket() const { return FHome / "native"; }
  std::filesystem::path Recording() const;
  // The NAME=VALUE entries that lead a client to the server, with a cookie it does not need.
  std::vector<std::string> ClientSettings() const;

  // Starts the server and the recorder; false when the server does not take clients in time.
  bool Start();
  // What a crash does: the server goes at once, and its socket is left behind, dead.
  void Kill();
  // What a hang does: the server stops (SIGSTOP) with its clients' connections open.
  void Freeze();

  // The samples of the value, give or take a little, recorded since the server last started.
  std::size_t HeardSamples(std::int16_t value) const;

  const std::filesystem::path& Folder() const { return FFolder.Path(); }
  void KeepFolder() { FFolder.Keep(); }

 private:
  TestUser FUser;
  TemporaryFolder FFolder;
  std::filesystem::path FHome;
  std::unique_ptr<ChildProcess> FServer;
  std::unique_ptr<ChildProcess> FRecorder;
  int FRuns = 0;
};
