#include "platform/shell/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "platform/controls/QtColor.h"
#include "platform/shell/Application.h"
#include "platform/shell/EventBoundary.h"
#include "platform/shell/ScreenCentre.h"

TForm::TForm(std::string name) : QWidget(nullptr), TWinControl(nullptr, std::move(name), this) {
  setAutoFillBackground(true);
  SetColor(clBtnFace);
  // The task bar names a window by its icon name; the program title, apart from the caption.
  if (Application) setWindowIconText(QString::fromStdString(Application->Title()));
}

void TForm::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetClientSize(int width, int height) {
  resize(width, height);
}

void TForm::SetColor(TColor color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(color));
  setPalette(p);
}

void TForm::Show() {
  if (!FPlaced) {
    FPlaced = true;
    CentreOnScreen(*this);
  }
  SetVisible(true);
  raise();
  activateWindow();
}

// Activation runs from the event loop right after the first show, ahead of any input. It does
// not wait for the window system to hand over the focus: without a window manager that may
// never happen.
void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FActivated) return;
  FActivated = true;
  QTimer::singleShot(0, this, [this] { CallHandler(OnActivate, this); });
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignControls();
}

// While a modal message is open, a request to close a window waits for the message to be answered.
// The toolkit holds back such a request from an X window manager itself, but a Wayland
// compositor's request reaches the window all the same.
void TForm::closeEvent(QCloseEvent* event) {
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != this) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  if (Application && Application->MainForm() == this) Application->Terminate();
}
