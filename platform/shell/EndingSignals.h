#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// The signals that end a desktop's programs: SIGTERM, which systemd sends every process of a
// session at a logout, SIGHUP from a terminal that closes, and SIGINT from Ctrl+C. While this
// lives, each of them is taken into the event loop rather than handled inside the signal
// handler: `beforeTheEnd` runs on the loop's thread, and then the signal ends the program as
// its default action does, so a shell sees the game killed by it. A second signal while
// `beforeTheEnd` runs does not cut it short. Without a watch, the signals act as by default.
// A signal that comes while the program is already on its way out (its display went away, say)
// waits for that way's save, and then ends the program (EndByReceivedSignal).
class TEndingSignals {
 public:
  explicit TEndingSignals(std::function<void()> beforeTheEnd);
  ~TEndingSignals();
  TEndingSignals(const TEndingSignals&) = delete;
  TEndingSignals& operator=(const TEndingSignals&) = delete;

 private:
  void EndBySignal();

  std::function<void()> FBeforeTheEnd;
  std::unique_ptr<QSocketNotifier> FNotifier;
};

// Ends the program as the first ending signal it received would have, if one came; returns
// when none did.
void EndByReceivedSignal();
