#include "platform/shell/DisplayStart.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/ProgramFile.h"
#include "platform/shell/Application.h"

namespace {

struct THeldMessage {
  QtMsgType Type;
  QByteArray Category;
  QString Text;
};

std::vector<THeldMessage>* HeldMessages = nullptr;

bool SaysNoDisplay(const THeldMessage& message) {
  return message.Text.contains("could not connect to display");
}

std::string TriedDisplay() {
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "no display is set (DISPLAY is empty)";
  return "the display \"" + display.toStdString() + "\" could not be opened";
}

[[noreturn]] void EndWithoutToolkit(const QString& fatal) {
  bool noDisplay = false;
  for (const THeldMessage& held : *HeldMessages) noDisplay |= SaysNoDisplay(held);
  const std::string title = ProgramTitle(ProgramFile());
  const std::string line =
      noDisplay
          ? title + ": cannot show the game: " + TriedDisplay() + "\n"
          : title + ": cannot start the window system: " + fatal.simplified().toStdString() + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  // Threads started ahead of the toolkit may still run; nothing is left to save.
  _exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) EndWithoutToolkit(text);
  HeldMessages->push_back({type, QByteArray(context.category ? context.category : ""), text});
}

}  // namespace

void StartOnDisplay(const std::function<void()>& startToolkit) {
  std::vector<THeldMessage> held;
  HeldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  startToolkit();
  qInstallMessageHandler(previous);
  HeldMessages = nullptr;
  for (const THeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
    qt_message_output(message.Type, context, message.Text);
  }
}
