#include "platform/base/Clock.h"

#include <chrono>

namespace {

std::uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::function<std::uint32_t()>& ClockSource() {
  static std::function<std::uint32_t()> source = SteadyMilliseconds;
  return source;
}

}  // namespace

std::uint32_t timeGetTime() {
  return ClockSource()();
}

void SetClockSource(std::function<std::uint32_t()> source) {
  ClockSource() = source ? std::move(source) : SteadyMilliseconds;
}
