#include "platform/shell/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QtGlobal>
#include <atomic>
#include <cstdlib>

namespace {

std::atomic<const TSessionEndWatch*> Watch{nullptr};
QtMessageHandler PassedOn = nullptr;

void SaveNow() {
  if (const TSessionEndWatch* watch = Watch.load()) watch->Save();
}

// The Wayland platform ends the program with a fatal message when its compositor goes away;
// the message goes on to be shown, and the program to end, once the save is done.
void SaveBeforeFatal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) SaveNow();
  PassedOn(type, context, text);
}

// The X platform ends the program through exit() when its server goes away.
void HookTheWaysOut() {
  static const bool hooked = [] {
    PassedOn = qInstallMessageHandler(SaveBeforeFatal);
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

TSessionEndWatch::~TSessionEndWatch() {
  const TSessionEndWatch* self = this;
  Watch.compare_exchange_strong(self, nullptr);
}
