#include "platform/shell/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace {

std::atomic<const TSessionEndWatch*> Watch{nullptr};
QtMessageHandler PassedOn = nullptr;

// The toolkit may tell of a broken connection on two threads at once, each about to end the
// program: the second waits here until the first one's save is done.
std::recursive_mutex Saving;

void SaveNow() {
  const std::lock_guard lock(Saving);
  if (const TSessionEndWatch* watch = Watch.load()) watch->Save();
}

// The Wayland platform ends the program at once (_exit) when its compositor goes away, right
// after it says so; a fatal message ends it just as abruptly. The message goes on to be shown,
// and the program to end, once the save is done.
bool EndsTheProgram(QtMsgType type, const QString& text) {
  return type == QtFatalMsg || text.startsWith("The Wayland connection");
}

void SaveBeforeTheEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (EndsTheProgram(type, text)) SaveNow();
  PassedOn(type, context, text);
}

// The X platform ends the program through exit() when its server goes away, which runs the
// functions registered with atexit(). A write to the dead server's socket would end it before
// that by SIGPIPE; ignored, the write fails and the platform takes its own way out.
void HookTheWaysOut() {
  static const bool hooked = [] {
    PassedOn = qInstallMessageHandler(SaveBeforeTheEnd);
    std::signal(SIGPIPE, SIG_IGN);
    std::atexit(SaveNow);
    return true;
  }();
  (void)hooked;
}

}  // namespace

TSessionEndWatch::TSessionEndWatch(std::function<void()> save)
    : FSave(std::move(save)), FReceiver(std::make_unique<QObject>()) {
  HookTheWaysOut();
  Watch = this;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(
        app, &QGuiApplication::commitDataRequest, FReceiver.get(),
        [this](QSessionManager&) { Save(); }, Qt::DirectConnection);
}

// A save under way on another thread is finished before the watch goes.
TSessionEndWatch::~TSessionEndWatch() {
  const std::lock_guard lock(Saving);
  const TSessionEndWatch* self = this;
  Watch.compare_exchange_strong(self, nullptr);
}
