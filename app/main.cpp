#include <QApplication>
#include <QTimer>
#include <optional>

#include "app/CommandLine.h"
#include "assets/Assets.h"
#include "platform/controls/TPopupMenu.h"
#include "platform/media/JpegDecoder.h"
#include "platform/shell/Application.h"
#include "platform/shell/DisplayStart.h"
#include "platform/shell/WindowSystemChoice.h"
#include "platform/sound/Sound.h"
#include "ui/Plinkar1.h"

int main(int argc, char** argv) {
  const TCommandLine commandLine = ReadCommandLine(argc, argv);
  // The board's photograph is decoded on another core while the toolkit starts.
  DecodeJpegAhead(BackgroundPicture());
  // Qt reads which window system to start on once, as the application object is made.
  ChooseWindowSystemBeforeToolkit();
  std::optional<QApplication> qt;
  StartOnDisplay(commandLine.Display, [&] { qt.emplace(argc, argv); });
  // A steady text cursor: a blinking one would wake the idle game twice a second.
  QApplication::setCursorFlashTime(0);
  TApplication application;
  TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  Form1->xShapes->SetChecked(commandLine.Shapes);
  // Once the window is up, the audio library loads on another core.
  QTimer::singleShot(0, PrepareSoundLibrary);
  return Application->Run();
}
