/*
 * Polls the last cue's state until it is settled or 20 seconds have passed, and finds SDL's device
 * thread by its name under /proc/self/task.
 */
#include "tests/platform/sound/LastCue.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/harness/WaitUntil.h"

TCueState WaitForLastCue() {
  TCueState state = TCueState::Pending;
  WaitUntil(std::chrono::seconds(20),
            [&] { return (state = LastCueState()) != TCueState::Pending; });
  return state;
}

std::string DeviceThread() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    // The name is matched by its start, since a number follows it.
    if (std::getline(comm, name) && name.starts_with("SDLAudioP"))
      return task.path().filename().string();
  }
  return {};
}

bool DeviceThreadRuns() {
  return !DeviceThread().empty();
}
