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
std::string AskedDisplay;

// What the toolkit says of each window system it could not reach: X through its xcb plugin,
// Wayland through its Wayland plugin (which names the errno of the failed connection), and a
// window system it has no plugin for.
bool SaysNoDisplay(const THeldMessage& message) {
  return message.Text.contains("could not connect to display");
}

const QString NoWaylandDisplay = "Failed to create wl_display";
const QString NoPlugin = "Could not find the Qt platform plugin \"";
const QString AvailablePlugins = "Available platform plugins are: ";

std::string TriedDisplay() {
  const std::string display =
      !AskedDisplay.empty() ? AskedDisplay : qgetenv("DISPLAY").toStdString();
  if (display.empty()) return "no display is set (DISPLAY is empty)";
  return "the display \"" + display + "\" could not be opened";
}

// A Wayland display's name is a socket in XDG_RUNTIME_DIR unless it is a path; without a name the
// library tries "wayland-0". `reason` is the system's, as the plugin gave it: " (Connection
// refused)".
std::string TriedWaylandDisplay(const QString& reason) {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  const std::string shown = name.isEmpty() ? "wayland-0" : name.toStdString();
  std::string line = "the Wayland display \"" + shown + "\"";
  if (name.isEmpty()) line += " (WAYLAND_DISPLAY is empty)";
  line += " could not be opened" + reason.toStdString();
  if (!name.startsWith('/') && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    line += " (XDG_RUNTIME_DIR is empty)";
  return line;
}

// The window systems the toolkit has plugins for, as its fatal message lists them.
std::string AvailableWindowSystems(const QString& fatal) {
  const qsizetype at = fatal.indexOf(AvailablePlugins);
  if (at < 0) return {};
  QString list = fatal.mid(at + AvailablePlugins.size()).simplified();
  if (list.endsWith('.')) list.chop(1);
  return " (available: " + list.toStdString() + ")";
}

std::string MissingWindowSystem(const THeldMessage& message, const QString& fatal) {
  const qsizetype start = NoPlugin.size();
  const QString name = message.Text.mid(start, message.Text.indexOf('"', start) - start);
  return "the window system \"" + name.toStdString() + "\" is not available" +
         AvailableWindowSystems(fatal);
}

[[noreturn]] void EndWithoutToolkit(const QString& fatal) {
  // Each window system tried is told, in the order the toolkit tried them: Wayland first when a
  // Wayland display is named, X after it.
  std::string tried;
  const auto tell = [&](const std::string& part) {
    tried += (tried.empty() ? "" : ", and ") + part;
  };
  for (const THeldMessage& held : *HeldMessages) {
    if (held.Text.startsWith(NoPlugin)) tell(MissingWindowSystem(held, fatal));
    if (held.Text.startsWith(NoWaylandDisplay))
      tell(TriedWaylandDisplay(held.Text.mid(NoWaylandDisplay.size())));
    if (SaysNoDisplay(held)) tell(TriedDisplay());
  }
  const std::string title = ProgramTitle(ProgramFile());
  const std::string line =
      !tried.empty()
          ? title + ": cannot show the game: " + tried + "\n"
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

void StartOnDisplay(const std::string& askedDisplay, const std::function<void()>& startToolkit) {
  AskedDisplay = askedDisplay;
  std::vector<THeldMessage> held;
  HeldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  startToolkit();
  qInstallMessageHandler(previous);
  HeldMessages = nullptr;
  for (const THeldMessage& message : held) {
    // A message logged without a category (as the Wayland plugin's are) is passed on without
    // one: an empty category would be printed as ": " before the text.
    const char* category = message.Category.isEmpty() ? nullptr : message.Category.constData();
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    qt_message_output(message.Type, context, message.Text);
  }
}
