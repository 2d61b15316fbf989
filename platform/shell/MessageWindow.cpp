#include "platform/shell/MessageWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "platform/shell/Application.h"
#include "platform/shell/Form.h"
#include "platform/shell/ScreenCentre.h"

namespace {

// A window manager's title bar letters the caption in a bold face, often larger than the
// window's own. Many centre it over the whole bar (mutter, and Qt's own bars on Wayland, which cut
// off what reaches the buttons), so the room for three buttons and a margin is kept on both
// sides of it.
constexpr double TitleFontScale = 1.25;
constexpr int TitleBarButtonsRoom = 3 * 24 + 8;

int CaptionRoom(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  if (font.pixelSize() > 0)
    font.setPixelSize(qRound(font.pixelSize() * TitleFontScale));
  else
    font.setPointSizeF(font.pointSizeF() * TitleFontScale);
  return QFontMetrics(font).horizontalAdvance(caption) + 2 * TitleBarButtonsRoom;
}

// Where a line may break: the toolkit breaks lines only between words, so a word wider than
// the wrap width (a long folder name in a path) gets a zero-width space between each two of its
// letters, and breaks where it reaches the width.
constexpr QChar BreakHere(0x200B);

QString BreakableInLongWords(const QFont& font, const QString& text, int wrapWidth) {
  const QFontMetrics metrics(font);
  QString breakable;
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  for (qsizetype start = 0, end; (end = lines.toNextBoundary()) > 0; start = end) {
    const QString word = text.mid(start, end - start);
    if (metrics.horizontalAdvance(word.trimmed()) <= wrapWidth) {
      breakable += word;
      continue;
    }
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
    for (qsizetype from = 0, to; (to = letters.toNextBoundary()) > 0; from = to) {
      if (from > 0) breakable += BreakHere;
      breakable += word.mid(from, to - from);
    }
  }
  return breakable;
}

// The width the text takes when its lines are broken at words to fit the wrap width.
int WrappedTextWidth(const QFont& font, const QString& text, int wrapWidth) {
  return QFontMetrics(font)
      .boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), Qt::TextWordWrap, text)
      .width();
}

// The window that had the keyboard before the message, and the control in it that had the focus.
// Without a window manager nobody hands the keyboard back when the message closes, so the
// message does it itself; activation alone never runs the main window's start-up handler again.
class TActivationReturn {
 public:
  TActivationReturn() : FWindow(QApplication::activeWindow()) {
    if (!FWindow && Application && Application->MainForm()) FWindow = Application->MainForm();
    if (FWindow) FFocus = FWindow->focusWidget();
  }
  ~TActivationReturn() {
    if (!FWindow || !FWindow->isVisible()) return;
    if (FFocus && FFocus->window() == FWindow) FFocus->setFocus(Qt::ActiveWindowFocusReason);
    FWindow->activateWindow();
  }
  TActivationReturn(const TActivationReturn&) = delete;
  TActivationReturn& operator=(const TActivationReturn&) = delete;

  QWidget* Window() const { return FWindow; }

 private:
  QPointer<QWidget> FWindow;
  QPointer<QWidget> FFocus;
};

void ShowMessageWindow(const char* objectName, const std::string& text, const QIcon& icon = {}) {
  const TActivationReturn activation;
  QDialog dialog(activation.Window());
  dialog.setObjectName(objectName);
  const QString caption = QString::fromStdString(Application->Title());
  dialog.setWindowTitle(caption);
  dialog.setModal(true);
  dialog.setAccessibleDescription(QString::fromStdString(text));  // read out when it opens

  // The text's label comes first among the dialog's children: it is the one that says what the
  // dialog says.
  const int screenWidth = dialog.screen()->availableGeometry().width();
  const int wrapWidth = screenWidth / 2;
  const QString message =
      BreakableInLongWords(dialog.font(), QString::fromStdString(text), wrapWidth);
  auto* label = new QLabel(message, &dialog);
  label->setObjectName("Text");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMinimumWidth(WrappedTextWidth(label->font(), message, wrapWidth));
  label->setMaximumWidth(wrapWidth);

  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);  // Enter presses it; Esc closes the dialog the same way
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

  auto* content = new QHBoxLayout;
  if (!icon.isNull()) {
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    auto* picture = new QLabel(&dialog);
    picture->setObjectName("Icon");
    picture->setPixmap(icon.pixmap(size, size));
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    content->addWidget(picture, 0, Qt::AlignTop);
    content->addSpacing(size / 3);
  }
  content->addWidget(label, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(content);
  layout->addLayout(buttons);

  const QSize needed = layout->totalSizeHint();
  dialog.setFixedSize(std::min(std::max(needed.width(), CaptionRoom(caption)), screenWidth),
                      needed.height());
  CentreOnScreen(dialog);
  // A desktop may activate the window the message blocks: mutter does when the main window maps
  // after a message that opened at start-up, and Return would then go to the blocked window.
  // Qt's X platform hands such an activation on to the message before it reports it. Elsewhere
  // the message is shown anew, and the desktop gives the keyboard to the newly shown window; a
  // request to activate it would not do, since mutter grants none without the player's input.
  // The check runs once the activation is through, on the window active by then.
  bool showAnew = false;
  QObject::connect(
      qGuiApp, &QGuiApplication::focusWindowChanged, &dialog,
      [&dialog, &showAnew] {
        const QWindow* message = dialog.windowHandle();
        const QWindow* active = QGuiApplication::focusWindow();
        if (!active || active == message || QGuiApplication::modalWindow() != message) return;
        showAnew = true;
        dialog.hide();  // ends this showing; the loop below shows it again
      },
      Qt::QueuedConnection);
  do {
    showAnew = false;
    dialog.exec();
  } while (showAnew);
}

}  // namespace

void ShowMessage(const std::string& text) {
  ShowMessageWindow("MessageDialog", text);
}

std::string ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void ShowErrorDisplay(const std::string& message) {
  ShowMessageWindow("ErrorDisplay", ErrorDisplayText(message),
                    QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
}
