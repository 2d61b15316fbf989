#include <QApplication>

#include "platform/Application.h"
#include "ui/Plinkar1.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // A steady text cursor: a blinking one would wake the idle game twice a second.
  QApplication::setCursorFlashTime(0);
  TApplication application;
  TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  return Application->Run();
}
