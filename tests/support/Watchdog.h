#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when what it guards has not finished in time, so a call that hangs (on a
// FIFO, say) fails the run at once instead of blocking it. Guarded calls run on the window's
// thread, where nothing else could interrupt them.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::string what)
      : FThread([this, limit, what = std::move(what)] {
          std::unique_lock<std::mutex> lock(FMutex);
          if (FDone.wait_for(lock, limit, [this] { return FFinished; })) return;
          std::fprintf(stderr, "HANG: %s did not finish within %lld s\n", what.c_str(),
                       static_cast<long long>(limit.count()));
          std::fflush(stderr);
          std::_Exit(124);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FFinished = true;
    }
    FDone.notify_one();
    FThread.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex FMutex;
  std::condition_variable FDone;
  bool FFinished = false;
  std::thread FThread;  // last: it starts once the rest is ready
};
