#include "platform/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cctype>
#include <filesystem>

#include "platform/ErrorDisplay.h"
#include "platform/Form.h"
#include "platform/QtFont.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
  Application = this;
  // Every control letters in the default font until the design gives it another. It also spares
  // start-up a second font: controls are made before they are placed on the window.
  QApplication::setFont(ToQFont(TFont{}));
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
  std::error_code ignored;
  return std::filesystem::canonical("/proc/self/exe", ignored).string();
}

std::string TApplication::Title() const {
  return ProgramTitle(ExeName());
}

std::string ProgramTitle(const std::string& exePath) {
  std::string name = std::filesystem::path(exePath).filename().string();
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}
