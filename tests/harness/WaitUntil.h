#pragma once

#include <chrono>
#include <thread>

// Polls `condition` every 10 ms until it holds or `timeout` has passed; true when it held.
template <class Condition>
bool WaitUntil(std::chrono::milliseconds timeout, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
