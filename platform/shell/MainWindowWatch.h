#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

// Watches the X server's events for the destruction of the main window by another program (a
// task bar or a tool that destroys a window rather than asking it to close) and then ends the
// game as a close does. Nothing happens on other window systems.
class TMainWindowWatch : public QAbstractNativeEventFilter {
 public:
  TMainWindowWatch(const QWidget& window, std::function<void()> onDestroyed);
  ~TMainWindowWatch() override;
  TMainWindowWatch(const TMainWindowWatch&) = delete;
  TMainWindowWatch& operator=(const TMainWindowWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  const QWidget& FWindow;
  std::function<void()> FOnDestroyed;
};
