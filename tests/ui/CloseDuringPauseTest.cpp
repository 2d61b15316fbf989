// Closing the main window while a move pauses ends the program's run cleanly.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/shell/Application.h"
#include "tests/support/TemporaryFolder.h"
#include "ui/Plinkar1.h"

namespace {

TEST(CloseDuringPause, RunReturnsAndTheMoveStops) {
  // The window activates in a folder of its own, so its high-score table is the test's.
  TemporaryFolder folder;
  const std::string program = std::filesystem::path(Application->ExeName()).filename().string();
  Application->SetExeNameForTests(folder.Path().string() + "/" + program);
  TForm1* form = nullptr;
  Application->CreateForm(form);
  QTimer::singleShot(50, [&] {
    QTest::mouseClick(form->bStart, Qt::LeftButton);
    form->Cell(0, 9).SetColor(clGreen);
    form->Cell(1, 9).SetColor(clGreen);
    form->Cell(2, 9).SetColor(clRed);
    form->Cell(0, 8).SetColor(clRed);
    form->Cell(1, 8).SetColor(clRed);
    QTimer::singleShot(100, [&] { form->close(); });
    QTest::mouseClick(&form->Cell(0, 9), Qt::LeftButton);
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(form->bteller->Caption(), "140 blocks left");  // no collapse after the close
  EXPECT_EQ(form->AppDir, folder.Path().string() + "/");
  Application->SetExeNameForTests({});
}

}  // namespace
