// The message dialog and the error display, answered with real key presses.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/Application.h"
#include "platform/EventBoundary.h"
#include "platform/Exceptions.h"
#include "platform/MessageDialog.h"
#include "tests/support/Dialogs.h"

namespace {

class MessageKey : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(MessageKey, ClosesTheDialog) {
  AnsweredDialog seen;
  // Starts as true so that the last check fails if the timer's lambda never ran or its assertion
  // returned early, which leaves only the lambda and not the test.
  bool hasIcon = true;
  QStringList buttons;
  // The zero timer fires once an event loop spins, which here is the modal dialog's own, so the
  // widgets are read while ShowMessage is still waiting.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (auto* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
    hasIcon = false;
    for (auto* label : dialog->findChildren<QLabel*>()) hasIcon |= !label->pixmap().isNull();
  });
  AnswerNextDialog(&seen, GetParam());
  ShowMessage("Game Over! No more moves left");
  EXPECT_EQ(seen.objectName, "MessageDialog");
  EXPECT_EQ(seen.title.toStdString(), Application->Title());
  EXPECT_EQ(seen.text, "Game Over! No more moves left");
  EXPECT_EQ(buttons, QStringList{"OK"});
  EXPECT_FALSE(hasIcon);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageKey, ::testing::Values(Qt::Key_Return, Qt::Key_Escape),
                         [](const auto& info) {
                           // A third key would also be named Escape, and GoogleTest refuses
                           // duplicate names in a suite.
                           return info.param == Qt::Key_Return ? "Enter" : "Escape";
                         });

// An error escaping a handler ends it at the boundary and shows in the error display.
TEST(ErrorDisplay, ShowsWhatEscapedAHandler) {
  AnsweredDialog seen;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    // The cast gives null for any other widget, so the icon stays NoIcon and the last check fails.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      icon = box->icon();
  });
  AnswerNextDialog(&seen);
  bool afterThrow = false;
  // CallHandler has to return normally, or the exception would end the test before its checks.
  // ENOSPC is worded "Disk full", and the display adds the full stop.
  CallHandler(
      [&](TComponent*) {
        throw EInOutError::FromErrno(ENOSPC);
        afterThrow = true;
      },
      nullptr);
  EXPECT_FALSE(afterThrow);
  EXPECT_EQ(seen.objectName, "ErrorDisplay");
  EXPECT_EQ(seen.title.toStdString(), Application->Title());
  EXPECT_EQ(seen.text, "Disk full.");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

}  // namespace
