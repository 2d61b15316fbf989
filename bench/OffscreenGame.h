#pragma once

// What the benchmarks on the offscreen window share: the clocks they read and a closer for the
// messages the game shows.

#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <ctime>

inline double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Closes every dialog as soon as it shows, without polling that would cost CPU time.
class DialogCloser : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && event->type() == QEvent::Show)
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    return false;
  }
};
