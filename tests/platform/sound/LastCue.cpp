#include "tests/platform/sound/LastCue.h"

#include <chrono>
#include <thread>

CueState WaitForLastCue() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  CueState state = LastCueState();
  while (state == CueState::Pending && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state = LastCueState();
  }
  return state;
}
