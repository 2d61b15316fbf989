// The least a Qt program with a window of text costs to start on this machine: the toolkit,
// its X connection and the font set-up, with nothing of the game. bench_startup measures it
// like the game, so the game's own share of its start-up shows as the difference.
//
//   build/bench/bench_startup build/bench/bench_qt_floor

#include <QApplication>
#include <QLabel>

#include "tests/support/WindowDesign.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QLabel window("Plinkar");
  window.setFont(QFont("Arial", 9));
  window.setWindowTitle(" Plinkar");
  window.resize(DesignWidth, DesignHeight);  // as large as the game's window
  window.show();
  return QApplication::exec();
}
