#include <QApplication>

#include "platform/Application.h"
#include "ui/Plinkar1.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  return Application->Run();
}
