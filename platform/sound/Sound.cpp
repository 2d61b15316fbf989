#include "platform/sound/Sound.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound/CueConversion.h"
#include "platform/sound/CueFile.h"
#include "platform/sound/SdlAudioLibrary.h"
#include "platform/sound/SoundDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the device stays open after a cue has played out. Moves follow each other within
// this time, so a game in progress keeps its device and every cue starts at once; a player
// who stops for longer gets an idle game, and the next cue opens the device again.
constexpr auto DeviceLinger = std::chrono::seconds(3);

// After a failed open the device is asked for again no sooner than this, by the next cue: a sound
// server that comes back is heard again, and one that stays away costs no more than an attempt
// a second.
constexpr auto OpenRetry = std::chrono::seconds(1);

// The sound service: one thread that reads, converts and plays the cues the game asks for,
// so no move ever waits for a file or for the audio device. It sleeps while there is nothing
// to do; once the last cue has played out and the device has lingered, it closes the device
// and sleeps without a deadline.
class SoundService {
 public:
  // Asks the thread to end and waits for it at most `bound`: a thread held in the audio library
  // by a sound server that no longer answers is left to end with the program.
  void Stop(std::chrono::milliseconds bound) {
    std::unique_lock lock(FMutex);
    FStopping = true;
    FWake.notify_one();
    if (!FThread.joinable()) return;
    if (FEnd.wait_for(lock, bound, [this] { return FEnded; })) {
      lock.unlock();
      FThread.join();
    } else {
      FThread.detach();
    }
  }

  // A cue not yet started when a newer one arrives is dropped: the newer would cut it off.
  bool Play(const std::string& path) {
    {
      const std::lock_guard lock(FMutex);
      if (!FThread.joinable() && !StartThread()) return false;
      FRequest = path;
      FState = TCueState::Pending;
    }
    FWake.notify_one();
    return true;
  }

  TCueState State() {
    const std::lock_guard lock(FMutex);
    return FState;
  }

 private:
  bool StartThread() {
    try {
      FThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;  // no thread to spare: the game goes on in silence
    }
    pthread_setname_np(FThread.native_handle(), "PlinkarSound");
    return true;
  }

  void Run() {
    std::unique_lock lock(FMutex);
    while (!FStopping) {
      if (FRequest) {
        const std::string path = std::move(*FRequest);
        FRequest.reset();
        lock.unlock();
        const bool started = PlayCue(path);
        lock.lock();
        if (!FRequest) FState = started ? TCueState::Started : TCueState::Silent;
      } else if (FDevice && FDevice->IsOpen()) {
        if (FWake.wait_until(lock, FCloseAt) == std::cv_status::timeout && !FRequest &&
            !FStopping) {
          lock.unlock();
          CloseOncePlayedOut();
          lock.lock();
        }
      } else {
        FWake.wait(lock);
      }
    }
    lock.unlock();
    FDevice.reset();
    // SDL keeps its error text per thread; a thread it did not make frees its own at the end.
    if (FSdlUsed) LoadSdlAudio()->TLSCleanup();
    lock.lock();
    FEnded = true;
    FEnd.notify_all();
  }

  // Runs on the service's thread, without the lock.
  bool PlayCue(const std::string& path) {
    if (FNoLibrary || (FOpenFailedAt && Clock::now() - *FOpenFailedAt < OpenRetry)) return false;
    const TCueFile file = ReadCueFile(path);
    if (file.Status != CueFileStatus::Read) return false;
    if (!FDevice) {
      const TSdlAudioLibrary* sdl = LoadSdlAudio();
      if (sdl == nullptr) {
        FNoLibrary = true;
        return false;
      }
      FSdlUsed = true;
      FDevice.emplace(*sdl);
    }
    if (!FDevice->Open()) {
      FOpenFailedAt = Clock::now();
      return false;
    }
    FOpenFailedAt.reset();
    const std::vector<Uint8> samples = ToDeviceFormat(*LoadSdlAudio(), file.Bytes);
    if (samples.empty() || !FDevice->Play(samples)) return false;
    FCloseAt = Clock::now() + FDevice->QueuedTime() + DeviceLinger;
    return true;
  }

  // The device may play slower than its clock promised: what is still queued plays out first.
  void CloseOncePlayedOut() {
    const std::chrono::milliseconds left = FDevice->QueuedTime();
    if (left.count() > 0)
      FCloseAt = Clock::now() + left;
    else
      FDevice->Close();
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FEnd;  // the thread has ended
  // Guarded by FMutex.
  std::optional<std::string> FRequest;
  TCueState FState = TCueState::Silent;
  bool FStopping = false;
  bool FEnded = false;
  std::thread FThread;
  // The service thread's own.
  std::optional<TSoundDevice> FDevice;
  bool FNoLibrary = false;
  std::optional<Clock::time_point> FOpenFailedAt;
  bool FSdlUsed = false;
  Clock::time_point FCloseAt;
};

// How long the program's end waits for the sound thread to close the device.
constexpr auto StopBound = std::chrono::milliseconds(500);

// The service is made before the game's first window, so its stop at the program's end comes
// after everything the game does on its way out (it registers later), the save of a score
// included; and it is never destroyed, so nothing at the end waits for its thread unbounded.
SoundService& Service() {
  static SoundService& service = []() -> SoundService& {
    auto* made = new SoundService;
    std::atexit([] { Service().Stop(StopBound); });
    return *made;
  }();
  return service;
}

[[maybe_unused]] const SoundService& MadeAtStart = Service();

// Every cue is played asynchronously, the only way the game asks for one, so flags is not read.
bool PlayOnService(const std::string& path, unsigned /*flags*/) {
  return Service().Play(path);
}

std::function<bool(const std::string&, unsigned)>& Player() {
  static std::function<bool(const std::string&, unsigned)> player = PlayOnService;
  return player;
}

}  // namespace

void PrepareSoundLibrary() {
  static std::future<const TSdlAudioLibrary*> loading = [] {
    try {
      return std::async(std::launch::async, LoadSdlAudio);
    } catch (const std::system_error&) {
      return std::future<const TSdlAudioLibrary*>();  // no thread to spare: the first cue loads it
    }
  }();
}

bool PlaySoundA(const std::string& path, unsigned flags) {
  return Player()(path, flags);
}

TCueState LastCueState() {
  return Service().State();
}

void SetSoundPlayer(std::function<bool(const std::string& path, unsigned flags)> player) {
  Player() = player ? std::move(player) : PlayOnService;
}
