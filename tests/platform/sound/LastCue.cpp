#include "tests/platform/sound/LastCue.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

TCueState WaitForLastCue() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  TCueState state = LastCueState();
  while (state == TCueState::Pending && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state = LastCueState();
  }
  return state;
}

std::string DeviceThread() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.starts_with("SDLAudioP"))
      return task.path().filename().string();
  }
  return {};
}

bool DeviceThreadRuns() {
  return !DeviceThread().empty();
}
