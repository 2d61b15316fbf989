// The message dialog and the error display, answered with real key presses.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/base/Exceptions.h"
#include "platform/shell/Application.h"
#include "platform/shell/EventBoundary.h"
#include "platform/shell/Form.h"
#include "platform/shell/MessageWindow.h"
#include "tests/support/Dialogs.h"

namespace {

class MessageKey : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(MessageKey, ClosesTheDialog) {
  AnsweredDialog seen;
  bool hasIcon = true;
  QStringList buttons;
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
                           return info.param == Qt::Key_Return ? "Enter" : "Escape";
                         });

// An error escaping a handler ends it at the boundary and shows in the error display.
TEST(ErrorDisplay, ShowsWhatEscapedAHandler) {
  AnsweredDialog seen;
  bool hasIcon = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      if (auto* icon = dialog->findChild<QLabel*>("Icon")) hasIcon = !icon->pixmap().isNull();
  });
  AnswerNextDialog(&seen);
  bool afterThrow = false;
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
  EXPECT_TRUE(hasIcon) << "no error icon";
}

// What an open message window shows, measured while it is open.
struct MessageLayout {
  QSize window;
  QSize text;
  int lineHeight = 0;
  int oneLineWidth = 0;
  QStringList buttons;
  bool buttonIcons = false;
  bool centred = false;
};

MessageLayout MeasureWhileOpen(const std::function<void()>& show) {
  MessageLayout seen;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* text = dialog->findChild<QLabel*>("Text");
    ASSERT_NE(text, nullptr);
    const QFontMetrics metrics(text->font());
    // The height its lines take, which a taller icon beside it does not change.
    const QSize lines(text->width(), text->heightForWidth(text->width()));
    seen.window = dialog->size();
    seen.text = lines;
    seen.lineHeight = metrics.lineSpacing();
    seen.oneLineWidth = metrics.horizontalAdvance(text->text());
    for (auto* button : dialog->findChildren<QPushButton*>()) {
      seen.buttons << button->text();
      seen.buttonIcons |= !button->icon().isNull();
    }
    const QPoint middle = dialog->screen()->availableGeometry().center();
    seen.centred = (dialog->frameGeometry().center() - middle).manhattanLength() <= 2;
  });
  AnswerNextDialog(nullptr);
  show();
  return seen;
}

// The two windows that share one layout: the error display and the message dialog.
void ShowWindow(bool error, const std::string& text) {
  if (error)
    ShowErrorDisplay(text);
  else
    ShowMessage(text);
}

struct WindowCase {
  const char* name;
  bool error;
  const char* text;
};

class MessageWindowLayout : public ::testing::TestWithParam<WindowCase> {
 protected:
  MessageLayout Show() const {
    const std::string text = GetParam().text;
    return MeasureWhileOpen([&] { ShowWindow(GetParam().error, text); });
  }
};

// Short texts stand on one line; the window is wide enough for a title bar to show its
// caption beside the window's icon and buttons; one plain "OK".
TEST_P(MessageWindowLayout, PutsAShortTextOnOneLine) {
  const MessageLayout seen = Show();
  EXPECT_EQ(seen.text.height(), seen.lineHeight) << "the text takes more than one line";
  EXPECT_GE(seen.text.width(), seen.oneLineWidth);
  QFont caption = QApplication::font();
  caption.setBold(true);
  const int captionWidth =
      QFontMetrics(caption).horizontalAdvance(QString::fromStdString(Application->Title()));
  // A title bar that centres the caption keeps about eighty pixels for three buttons on one
  // side of it, and as much on the other.
  EXPECT_GE(seen.window.width(), captionWidth + 2 * 80);
  EXPECT_EQ(seen.buttons, QStringList{"OK"});
  EXPECT_FALSE(seen.buttonIcons) << "the OK button shows an icon";
  EXPECT_TRUE(seen.centred);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageWindowLayout,
    ::testing::Values(WindowCase{"Won", false, "CONGRATULATIONS"},
                      WindowCase{"Lost", false, "Game Over! No more moves left"},
                      WindowCase{"NoList", true, "Cannot open file /home/player/games/plinkar.hs"},
                      WindowCase{"DiskFull", true, "Disk full"}),
    [](const auto& info) { return info.param.name; });

// A text longer than half the screen is broken at words to lines no wider than that.
TEST(MessageWindowLayout, WrapsALongTextAtHalfTheScreen) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "words ";
  const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
  for (bool error : {false, true}) {
    const MessageLayout seen = MeasureWhileOpen([&] { ShowWindow(error, text); });
    EXPECT_LE(seen.text.width(), half) << (error ? "error display" : "message");
    EXPECT_GE(seen.text.width(), half * 9 / 10) << (error ? "error display" : "message");
    EXPECT_GE(seen.text.height(), 2 * seen.lineHeight) << (error ? "error display" : "message");
  }
}

// A word wider than half the screen, a long folder name in a path, breaks inside itself, so the
// window stays on the screen; the text still reads as it was given.
TEST(MessageWindowLayout, BreaksAWordWiderThanHalfTheScreen) {
  const std::string text = "Cannot open file /home/player/" + std::string(200, 'W') + "/plinkar.hs";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (bool error : {false, true}) {
    SCOPED_TRACE(error ? "error display" : "message");
    const MessageLayout seen = MeasureWhileOpen([&] { ShowWindow(error, text); });
    EXPECT_LE(seen.text.width(), screen.width() / 2);
    EXPECT_LE(seen.window.width(), screen.width());
    AnsweredDialog answered;
    AnswerNextDialog(&answered);
    ShowWindow(error, text);
    EXPECT_EQ(answered.text.toStdString(), error ? text + "." : text);
  }
}

// After a message the window that was active is active again, with the focus where it was.
TEST(MessageWindow, GivesTheFocusBack) {
  TForm form("Focused");
  auto* first = new QLineEdit(&form);
  auto* second = new QLineEdit(&form);
  second->move(0, 30);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 5000));
  second->setFocus();
  for (bool error : {false, true}) {
    AnswerNextDialog(nullptr);
    ShowWindow(error, error ? "Disk full" : "CONGRATULATIONS");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), second);
  }
  EXPECT_NE(first, QApplication::focusWidget());
}

// When the desktop activates the window a message blocks, the message takes the activation back:
// Return, pressed wherever the keyboard then is, closes it.
TEST(MessageWindow, TakesTheActivationBackFromTheWindowItBlocks) {
  TForm form("Blocked");
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 5000));
  enum class Step { Opening, BlockedActivated, Answered } step = Step::Opening;
  QTimer steps;
  steps.setInterval(5);
  QObject::connect(&steps, &QTimer::timeout, [&] {
    QWidget* message = QApplication::activeModalWidget();
    if (!message) return;
    if (step == Step::Opening && QApplication::activeWindow() == message) {
      form.activateWindow();  // as a desktop does
      step = Step::BlockedActivated;
    } else if (step == Step::BlockedActivated && QApplication::activeWindow() == message) {
      QTest::keyClick(QApplication::activeWindow(), Qt::Key_Return);
      step = Step::Answered;
    }
  });
  steps.start();
  // Should the message never get the activation back, it is closed all the same.
  QTimer::singleShot(5000, [] {
    if (QWidget* message = QApplication::activeModalWidget())
      QTest::keyClick(message, Qt::Key_Escape);
  });
  ShowMessage("CONGRATULATIONS");
  EXPECT_EQ(step, Step::Answered) << "the message did not get the activation back";
}

}  // namespace
