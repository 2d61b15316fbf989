/*
 * Answers modal dialogs from a timer that looks for one every 5 ms. A modal dialog holds up the
 * code that opened it but runs an event loop, in which the timer still fires.
 */
#include "tests/support/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Reads the open modal dialog, if any, and answers it with the key.
bool AnswerOpenDialog(Qt::Key key, AnsweredDialog* seen,
                      const std::function<void(const AnsweredDialog&)>& onOpen = {}) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog) return false;
  AnsweredDialog answer{dialog->objectName(), dialog->windowTitle(), {}};
  if (auto* box = qobject_cast<QMessageBox*>(dialog))
    answer.text = box->text();
  else if (auto* label = dialog->findChild<QLabel*>())
    // What it says, without the zero-width spaces that let a long word break.
    answer.text = label->text().remove(QChar(0x200B));
  // Everything is read and handed on before the key press, which may close the dialog.
  if (seen) *seen = answer;
  if (onOpen) onOpen(answer);
  QTest::keyClick(dialog, key);
  return true;
}

}  // namespace

void AnswerNextDialog(AnsweredDialog* seen, Qt::Key key) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, seen, key] {
    // The timer goes on until a dialog has been answered, so `seen` must live that long.
    // deleteLater is needed because this runs inside the timer's own signal.
    if (AnswerOpenDialog(key, seen)) timer->deleteLater();
  });
  timer->start();
}

DialogAnswerer::DialogAnswerer(std::function<void(const AnsweredDialog&)> onOpen, Qt::Key key)
    : FTimer(new QTimer) {
  FTimer->setInterval(5);
  QObject::connect(FTimer, &QTimer::timeout, [this, key, onOpen] {
    AnsweredDialog seen;
    // The dialog joins FSeen only after its key press, so Seen() doesn't hold it yet while onOpen
    // runs.
    if (AnswerOpenDialog(key, &seen, onOpen)) FSeen.push_back(seen);
  });
  FTimer->start();
}

DialogAnswerer::~DialogAnswerer() {
  // Ends the polling, whose lambda holds `this`.
  delete FTimer;
}
