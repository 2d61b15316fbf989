#include "platform/shell/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include "platform/shell/EndingSignals.h"
#include "platform/shell/EventBoundary.h"

namespace {

std::atomic<const TSessionEndWatch*> Watch{nullptr};
QtMessageHandler PassedOn = nullptr;

// The toolkit may tell of a broken connection on two threads at once, each about to end the
// program: the second waits here until the first one's save is done.
std::recursive_mutex Saving;

bool SaveNow() {
  const std::lock_guard lock(Saving);
  const TSessionEndWatch* watch = Watch.load();
  return watch && watch->Save();
}

// A signal that came on the way out ends the program once the save is done, as it would have
// ended it had it come a moment earlier.
void SaveOnTheWayOut() {
  SaveNow();
  EndByReceivedSignal();
}

// The Wayland platform ends the program at once (_exit) when its compositor goes away, right
// after it says so; a fatal message ends it just as abruptly. The message goes on to be shown,
// and the program to end, once the save is done.
bool EndsTheProgram(QtMsgType type, const QString& text) {
  return type == QtFatalMsg || text.startsWith("The Wayland connection");
}

void SaveBeforeTheEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!EndsTheProgram(type, text)) return PassedOn(type, context, text);
  SaveNow();
  PassedOn(type, context, text);
  EndByReceivedSignal();
}

// The X platform ends the program through exit() when its server goes away, which runs the
// functions registered with atexit(). A write to the dead server's socket would end it before
// that by SIGPIPE; ignored, the write fails and the platform takes its own way out.
void HookTheWaysOut() {
  static const bool hooked = [] {
    PassedOn = qInstallMessageHandler(SaveBeforeTheEnd);
    std::signal(SIGPIPE, SIG_IGN);
    std::atexit(SaveOnTheWayOut);
    return true;
  }();
  (void)hooked;
}

}  // namespace

TSessionEndWatch::TSessionEndWatch(std::function<bool()> save, TNotifyEvent saved)
    : FSave(std::move(save)),
      FSaved(std::move(saved)),
      FReceiver(std::make_unique<QObject>()),
      FSignals(std::make_unique<TEndingSignals>([] { SaveNow(); })) {
  HookTheWaysOut();
  Watch = this;
  // The session manager waits for the answer; what was entered shows once it has it.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(
        app, &QGuiApplication::commitDataRequest, FReceiver.get(),
        [this](QSessionManager&) {
          if (SaveNow())
            QTimer::singleShot(0, FReceiver.get(), [this] { CallHandler(FSaved, nullptr); });
        },
        Qt::DirectConnection);
}

// A save under way on another thread is finished before the watch goes.
TSessionEndWatch::~TSessionEndWatch() {
  const std::lock_guard lock(Saving);
  const TSessionEndWatch* self = this;
  Watch.compare_exchange_strong(self, nullptr);
}
