#pragma once

// The one wait for a screen that stands still: a window a desktop has just mapped may still move,
// and one that has just changed may not have painted it all yet.

#include <chrono>
#include <functional>
#include <optional>

#include "tests/harness/Grab.h"
#include "tests/harness/WaitUntil.h"

// Grabs again and again until two grabs in a row are alike and `shows` holds for the picture;
// the picture, or nothing when none stood still so within `timeout`. `grab` may look for the
// window it grabs each time, so a window that moves between two grabs is never taken as still.
inline std::optional<Grab> WaitForStillPicture(
    std::chrono::milliseconds timeout, const std::function<std::optional<Grab>()>& grab,
    const std::function<bool(const Grab&)>& shows = [](const Grab&) { return true; }) {
  std::optional<Grab> last;
  std::optional<Grab> still;
  WaitUntil(timeout, [&] {
    std::optional<Grab> now = grab();
    if (now && last == now && shows(*now)) still = now;
    last = std::move(now);
    return still.has_value();
  });
  return still;
}
