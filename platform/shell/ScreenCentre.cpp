#include "platform/shell/ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QRect ScreenArea(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

void CentreFrame(QWidget& window) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(ScreenArea(window).center());
  window.move(frame.topLeft());
}

// The window manager tells the frame after it has mapped the window, and moves the window into
// it; the first move or resize that shows a frame is the moment to centre again, once.
class TFrameCentring : public QObject {
 public:
  explicit TFrameCentring(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) return false;
    auto& window = static_cast<QWidget&>(*watched);
    if (!window.isVisible() || window.frameGeometry().size() == window.size()) return false;
    window.removeEventFilter(this);
    deleteLater();
    CentreFrame(window);
    return false;
  }
};

}  // namespace

void CentreOnScreen(QWidget& window) {
  CentreFrame(window);
  new TFrameCentring(window);
}
