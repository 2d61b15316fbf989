/*
 * Draws every number from one shared generator, which has a fixed default seed until Randomize
 * runs.
 */
#include "platform/base/Random.h"

#include <random>

#include "platform/base/Clock.h"

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

}  // namespace

void Randomize() {
  Generator().seed(timeGetTime());
}

// n must be at least 1, or the range is empty.
int Random(int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}
