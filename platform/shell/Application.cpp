#include "platform/shell/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <filesystem>

#include "platform/base/TextCodec.h"
#include "platform/controls/QtFont.h"
#include "platform/files/ProgramFile.h"
#include "platform/shell/Form.h"
#include "platform/shell/MainWindowWatch.h"
#include "platform/shell/MessageWindow.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
  Application = this;
  // Every control letters in the default font until the design gives it another. It also spares
  // start-up a second font: controls are made before they are placed on the window.
  QApplication::setFont(ToQFont(TFont{}));
  // The window class names the game to the task bar and to its menu entry; it is taken when
  // the first window is made.
  QCoreApplication::setApplicationName(QString::fromStdString(Title()));
  // On Wayland the task bar matches a window to its menu entry by the entry's file name, which
  // the compositor learns as the window's app_id; the X window class is left as it is.
  QGuiApplication::setDesktopFileName("plinkar");
}

TApplication::~TApplication() {
  FForms.clear();
  if (Application == this) Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (!FMainForm) FMainForm = form.get();
  FForms.push_back(std::move(form));
}

int TApplication::Run() {
  if (!FMainForm) return 0;
  const TMainWindowWatch watch(*FMainForm, [this] { Terminate(); });
  FMainForm->Show();
  return QApplication::exec();
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::WaitForMessages(std::uint32_t milliseconds) {
  // The timer only wakes the event dispatcher at the deadline; any other event wakes it sooner.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  wake.start(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate() {
  FTerminated = true;
  QCoreApplication::quit();
}

void TApplication::ShowException(const std::exception& error) {
  ShowErrorDisplay(error.what());
}

std::string TApplication::ExeName() const {
  if (!FExeNameForTests.empty()) return FExeNameForTests;
  return ProgramFile();
}

std::string TApplication::Title() const {
  return ProgramTitle(ExeName());
}

// A file name is bytes; one that is not UTF-8 reads as the game's other texts do. Letters are
// lowered as characters, not bytes, so "PLINKÄR" gives "Plinkär".
std::string ProgramTitle(const std::string& exePath) {
  const std::string name =
      exePath.empty() ? ProgramStartName() : std::filesystem::path(exePath).filename().string();
  const QString title = QString::fromStdString(DecodeText(name.substr(0, name.find('.'))));
  if (title.isEmpty()) return {};
  const qsizetype first = title.front().isHighSurrogate() && title.size() > 1 ? 2 : 1;
  return (title.left(first) + title.mid(first).toLower()).toStdString();
}
