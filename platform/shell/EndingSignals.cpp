#include "platform/shell/EndingSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace {

constexpr int Ending[] = {SIGTERM, SIGHUP, SIGINT};

// The handler writes the signal's number into the pipe, and the event loop reads it there.
int Pipe[2] = {-1, -1};
std::atomic<int> Watches = 0;
std::atomic<int> Received = 0;  // the first ending signal that came

void EndByDefault(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  _exit(128 + signal);  // the default action ends the program; this is never reached
}

void TellTheLoop(int signal) {
  if (Watches == 0) EndByDefault(signal);
  int none = 0;
  Received.compare_exchange_strong(none, signal);
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  // A full pipe holds signals enough: one is all the loop needs.
  [[maybe_unused]] const ssize_t written = ::write(Pipe[1], &number, 1);
  errno = saved;
}

// Once for the program. A system call the signal interrupts goes on (SA_RESTART), so a save
// under way is not cut short.
void HandleEndingSignals() {
  static const bool handled = [] {
    if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
      throw std::runtime_error("no pipe for the signals that end the game");
    struct sigaction action {};
    action.sa_handler = TellTheLoop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : Ending) sigaddset(&action.sa_mask, signal);
    for (int signal : Ending) sigaction(signal, &action, nullptr);
    return true;
  }();
  (void)handled;
}

}  // namespace

TEndingSignals::TEndingSignals(std::function<void()> beforeTheEnd)
    : FBeforeTheEnd(std::move(beforeTheEnd)) {
  HandleEndingSignals();
  FNotifier = std::make_unique<QSocketNotifier>(Pipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { EndBySignal(); });
  ++Watches;
}

TEndingSignals::~TEndingSignals() {
  --Watches;
}

void TEndingSignals::EndBySignal() {
  unsigned char number = 0;
  if (::read(Pipe[0], &number, 1) != 1) return;
  FNotifier->setEnabled(false);  // the signals that follow wait in the pipe
  FBeforeTheEnd();
  EndByDefault(number);
}

void EndByReceivedSignal() {
  if (const int signal = Received.load(); signal != 0) EndByDefault(signal);
}
