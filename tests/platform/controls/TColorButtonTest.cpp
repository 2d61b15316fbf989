// The colour button: its picture, its click gestures, its focus and its event boundary.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/QtColor.h"
#include "platform/controls/TColorButton.h"
#include "tests/support/Dialogs.h"

namespace {

// A window holding a line edit (which has the focus first) and then one colour button, so
// that Tab goes from the edit to the button.
class ColorButtonTest : public ::testing::Test {
 protected:
  // The edit joins the host before the button, and Qt's tab chain follows that order, so one Tab
  // leads from the edit to the button. A failed ASSERT in here makes googletest skip the test
  // body, so no test runs on a window that never became active.
  void SetUp() override {
    FHost.resize(200, 120);
    FOther = new QLineEdit(&FHost);
    FOther->setGeometry(10, 90, 100, 20);
    FButton = new TColorButton(nullptr, "b00");
    FButton->setParent(&FHost);
    // Changing a widget's parent hides it in Qt, so the button has to be shown again explicitly
    // before the host appears.
    FButton->show();
    FHost.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FHost));
    FHost.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FHost));
    // hasFocus() is true only inside the active window, which is why the focus is given after the
    // wait for activation.
    FOther->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(FOther->hasFocus());
  }

  // Every case of a test works on this same button. Only geometry, bevel and colour are set anew
  // here; the handler, the focus and the visibility stay as the last case left them, so a loop
  // must restore those itself.
  TColorButton& Button(int width, int height, int bevel, TColor face) {
    FButton->setGeometry(10, 10, width, height);
    FButton->SetBevelSize(bevel);
    FButton->SetColor(face);
    return *FButton;
  }

  // Moves the focus onto the button the way the player does: with Tab.
  void TabToButton() {
    // Tab moves on from the window's current focus widget, so the edit must have the focus when
    // this is called. Tests that loop give it back before the next round.
    QTest::keyClick(FOther, Qt::Key_Tab);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(FButton->hasFocus());
  }

  // Renders the button as it stands now, without waiting for a repaint on screen, so it can also
  // be called from inside a click handler.
  QImage Picture() const { return FButton->grab().toImage(); }

  // Owns the edit and the button through Qt's parent link; the raw pointers below must not be
  // deleted.
  QWidget FHost;
  QLineEdit* FOther = nullptr;
  TColorButton* FButton = nullptr;
};

// Qt ignores the top byte of the number here, so 0xC04040 gives an opaque colour.
QColor Qc(std::uint32_t rrggbb) {
  return QColor::fromRgb(rrggbb);
}

// ---------------------------------------------------------------------------------------
// Picture

enum class Shade { Face, Light, Dark };

// The shade is the one of the button at rest. For a held button ExpectPixels swaps Light and Dark,
// so one table serves both states.
struct Pixel {
  QPoint at;
  Shade shade;
};

// A cell: 32 x 32, bevel 8. Where two edges of different shade meet, the pixel on the
// diagonal belongs to the bottom or right edge.
const std::vector<Pixel> CellPixels = {
    {{16, 16}, Shade::Face}, {{8, 8}, Shade::Face},   {{23, 23}, Shade::Face},
    {{8, 16}, Shade::Face},  {{23, 16}, Shade::Face}, {{16, 3}, Shade::Light},
    {{3, 16}, Shade::Light}, {{7, 16}, Shade::Light}, {{16, 28}, Shade::Dark},
    {{28, 16}, Shade::Dark}, {{24, 16}, Shade::Dark}, {{0, 0}, Shade::Light},
    {{7, 7}, Shade::Light},  {{31, 31}, Shade::Dark}, {{24, 24}, Shade::Dark},
    {{31, 0}, Shade::Dark},  {{30, 0}, Shade::Light}, {{24, 7}, Shade::Dark},
    {{24, 6}, Shade::Light}, {{25, 7}, Shade::Dark},  {{0, 31}, Shade::Dark},
    {{0, 30}, Shade::Light}, {{7, 24}, Shade::Dark},  {{6, 24}, Shade::Light},
    {{7, 25}, Shade::Dark},
};

// START GAME: 141 x 25, bevel 4.
const std::vector<Pixel> StartPixels = {
    {{70, 12}, Shade::Face},  {{4, 4}, Shade::Face},    {{136, 20}, Shade::Face},
    {{70, 1}, Shade::Light},  {{1, 12}, Shade::Light},  {{3, 3}, Shade::Light},
    {{70, 23}, Shade::Dark},  {{139, 12}, Shade::Dark}, {{137, 21}, Shade::Dark},
    {{140, 0}, Shade::Dark},  {{139, 0}, Shade::Light}, {{137, 3}, Shade::Dark},
    {{136, 3}, Shade::Light}, {{0, 24}, Shade::Dark},   {{3, 21}, Shade::Dark},
    {{2, 21}, Shade::Light},
};

// The pixel table holds fixed coordinates, so it fits only the width, height and bevel it was
// worked out for: CellPixels goes with 32, 32, 8 and StartPixels with 141, 25, 4.
struct LookCase {
  const char* name;
  int width, height, bevel;
  TColor face;
  QColor light, dark;
  const std::vector<Pixel>* pixels;
};

// The light edge is the face with 0x40 added to each channel, the dark edge the face with 0x40
// taken off, each channel held within 0 to 0xFF. For 0x30C0F0 the light edge is 0x70, 0xFF (from
// 0x100), 0xFF (from 0x130), and the dark one 0x00 (from below zero), 0x80, 0xB0.
const LookCase LookCases[] = {
    {"maroon cell", 32, 32, 8, Rgb(0x800000), Qc(0xC04040), Qc(0x400000), &CellPixels},
    {"white cell", 32, 32, 8, Rgb(0xFFFFFF), Qc(0xFFFFFF), Qc(0xBFBFBF), &CellPixels},
    {"channels at both limits", 32, 32, 8, Rgb(0x30C0F0), Qc(0x70FFFF), Qc(0x0080B0), &CellPixels},
    {"start button", 141, 25, 4, Rgb(0x9DD3FF), Qc(0xDDFFFF), Qc(0x5D93BF), &StartPixels},
};

// Checks the sampled pixels in one state. Face pixels are expected to be the same whether pressed
// or not; only the two edge shades trade places.
void ExpectPixels(const QImage& image, const LookCase& c, bool pressed) {
  for (const Pixel& px : *c.pixels) {
    QColor expected = ToQColor(c.face);
    if (px.shade == Shade::Light) expected = pressed ? c.dark : c.light;
    if (px.shade == Shade::Dark) expected = pressed ? c.light : c.dark;
    // Comparing names compares the red, green and blue values as #rrggbb text, which also reads
    // well in a failure message.
    EXPECT_EQ(image.pixelColor(px.at).name(), expected.name())
        << "at " << px.at.x() << "," << px.at.y() << (pressed ? " pressed" : "");
  }
}

// Takes each look through rest, press and release. The last check matters as much as the second:
// the edges must return to their places once the button is let go.
TEST_F(ColorButtonTest, BevelEdgesAndMitresAndThePressedSwap) {
  for (const LookCase& c : LookCases) {
    SCOPED_TRACE(c.name);
    TColorButton& button = Button(c.width, c.height, c.bevel, c.face);
    // The tables count in widget pixels, so the grab must have exactly one image pixel for each of
    // them. On a scaled display this stops the test before the coordinates mislead.
    ASSERT_EQ(Picture().size(), QSize(c.width, c.height));
    ExpectPixels(Picture(), c, false);
    // Without a position QTest presses at the centre of the widget, which is inside the button at
    // either size.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(button.Pressed());
    ExpectPixels(Picture(), c, true);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_FALSE(button.Pressed());
    ExpectPixels(Picture(), c, false);
  }
}

// Pixel (16, 3) lies in the top edge, as the bevel covers rows 0 to 7. It is dark, 0x400000, while
// Space is down and light, 0xC04040, after the release.
TEST_F(ColorButtonTest, HeldSpaceShowsThePressedEdges) {
  TColorButton& button = Button(32, 32, 8, Rgb(0x800000));
  TabToButton();
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(button.Pressed());
  EXPECT_EQ(Picture().pixelColor(16, 3).name(), "#400000");
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(Picture().pixelColor(16, 3).name(), "#c04040");
}

// Every face pixel is the face colour, except with the focus the dots of a rectangle one
// pixel inside the bevel, on every other pixel.
void ExpectFocusDots(const QImage& image, int bevel, QColor face, bool focused) {
  // Compares every pixel inside the bevel with the expected dot pattern. For 32 x 32 with bevel 8
  // the face runs from 8 to 23 and the rectangle from 9 to 22; (9, 9) has an even sum and is a
  // dot, (10, 9) is not. A caption would count as wrong pixels, so the button must have none.
  const int w = image.width(), h = image.height();
  const int line = bevel + 1;
  int wrong = 0, dots = 0;
  for (int y = bevel; y < h - bevel; ++y) {
    for (int x = bevel; x < w - bevel; ++x) {
      const bool onLine = ((x == line || x == w - 1 - line) && y >= line && y <= h - 1 - line) ||
                          ((y == line || y == h - 1 - line) && x >= line && x <= w - 1 - line);
      const bool dot = focused && onLine && (x + y) % 2 == 0;
      const bool drawn = image.pixelColor(x, y) != face;
      dots += drawn;
      // Counts both a missing dot and a stray pixel, so a single zero proves the whole pattern.
      if (drawn != dot) ++wrong;
    }
  }
  // One check after the scan gives one failure instead of hundreds when the picture is off.
  EXPECT_EQ(wrong, 0);
  if (focused) {
    // Guards against a face too small to hold any dot, where the comparison above would pass
    // without showing anything.
    EXPECT_GT(dots, 0);
  }
}

TEST_F(ColorButtonTest, FocusRectangleOnlyWithTheFocus) {
  struct Case {
    int width, height, bevel;
    TColor face;
  };
  for (const Case& c : {Case{32, 32, 8, Rgb(0x800000)}, Case{141, 25, 4, Rgb(0x9DD3FF)}}) {
    SCOPED_TRACE(c.width);
    Button(c.width, c.height, c.bevel, c.face);
    const QColor face = ToQColor(c.face);
    ExpectFocusDots(Picture(), c.bevel, face, false);
    TabToButton();
    ExpectFocusDots(Picture(), c.bevel, face, true);
    // Clicking the edit takes the focus back from the button. That gives the third picture, and it
    // also puts the focus where TabToButton needs it in the next round.
    QTest::mouseClick(FOther, Qt::LeftButton);
    ASSERT_FALSE(FButton->hasFocus());
    ExpectFocusDots(Picture(), c.bevel, face, false);
  }
}

// The caption's pixels: everything inside the bevel that is not the face.
QRect CaptionBounds(const QImage& image, int bevel, QColor face) {
  // Starts as a null rectangle, which the union below replaces with the first differing pixel.
  // With no caption it stays empty, so callers have to check that before using its centre.
  QRect bounds;
  for (int y = bevel; y < image.height() - bevel; ++y)
    for (int x = bevel; x < image.width() - bevel; ++x)
      if (image.pixelColor(x, y) != face) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// The button is 141 x 25, so its middle is (70, 12); two pixels of slack allow for uneven glyph
// shapes. The focus stays on the edit, which keeps the focus dots out of the measured bounds.
TEST_F(ColorButtonTest, CaptionIsCentredAndStaysPutWhenPressed) {
  TColorButton& button = Button(141, 25, 4, Rgb(0x9DD3FF));
  TFont bold;
  bold.Bold = true;
  button.SetFont(bold);
  button.SetCaption("START GAME");
  const QColor face = Qc(0x9DD3FF);
  const QImage up = Picture();
  const QRect text = CaptionBounds(up, 4, face);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_GT(text.width(), 40);
  EXPECT_NEAR(text.center().x(), 70, 2);
  EXPECT_NEAR(text.center().y(), 12, 2);

  QTest::mousePress(&button, Qt::LeftButton);
  const QImage down = Picture();
  QTest::mouseRelease(&button, Qt::LeftButton);
  // The area inside the bevel is 141 - 8 by 25 - 8 pixels. It must be identical in both states, so
  // the caption may not shift when the button goes down.
  EXPECT_EQ(down.copy(4, 4, 133, 17), up.copy(4, 4, 133, 17));
  // Proves that the press was really drawn: without it, two equal pictures could also mean that
  // nothing had been repainted.
  EXPECT_NE(down.pixelColor(70, 1), up.pixelColor(70, 1));
}

// ---------------------------------------------------------------------------------------
// Clicks

struct GestureCase {
  // One way of operating the button and the number of OnClick calls it must cause. Zero marks
  // gestures that are cancelled or do not count.
  const char* name;
  bool keyboard;  // the button has the focus, and keys go to the focused widget
  std::function<void(TColorButton&)> gesture;
  int clicks;
};

// Looked up anew at each use, so that after a Tab the following key events go to the widget that
// has the focus by then.
QWidget* Focused() {
  return QApplication::focusWidget();
}

// Goes through simulateEvent because QTest::keyPress has no way to mark an event as auto-repeat.
void PressKey(Qt::Key key, bool repeat) {
  const QString text = key == Qt::Key_Space ? " " : "\r";
  QTest::simulateEvent(Focused(), true, key, Qt::NoModifier, text, repeat);
}

// Together with PressKey this plays a held key: the repeats arrive as a marked release and press,
// and only the final release is unmarked.
void ReleaseKey(Qt::Key key, bool repeat) {
  const QString text = key == Qt::Key_Space ? " " : "\r";
  QTest::simulateEvent(Focused(), false, key, Qt::NoModifier, text, repeat);
}

// Relative to the button: x = 60 is beyond its width of 32, while y = 16 is level with its middle.
const QPoint Outside(60, 16);

const std::vector<GestureCase> Gestures = {
    {"click inside", false, [](TColorButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }, 1},
    {"press inside, release outside", false,
     [](TColorButton& b) {
       QTest::mousePress(&b, Qt::LeftButton);
       QTest::mouseMove(&b, Outside);
       // The button comes up as soon as the pointer leaves it with the mouse button still down,
       // before any release.
       EXPECT_FALSE(b.Pressed());
       QTest::mouseRelease(&b, Qt::LeftButton, {}, Outside);
     },
     0},
    {"out and back in", false,
     [](TColorButton& b) {
       QTest::mousePress(&b, Qt::LeftButton);
       QTest::mouseMove(&b, Outside);
       QTest::mouseMove(&b, QPoint(16, 16));
       // Coming back in with the mouse button still held presses it again, so this release counts
       // as a click.
       EXPECT_TRUE(b.Pressed());
       QTest::mouseRelease(&b, Qt::LeftButton);
     },
     1},
    {"press, then hidden and shown again before the release", false,
     [](TColorButton& b) {
       QTest::mousePress(&b, Qt::LeftButton);
       b.SetVisible(false);
       b.SetVisible(true);
       // Hiding ends the press for good. Showing the button again does not revive it, and the
       // release that follows finds nothing to complete.
       EXPECT_FALSE(b.Pressed());
       QTest::mouseRelease(&b, Qt::LeftButton);
     },
     0},
    {"right button", false, [](TColorButton& b) { QTest::mouseClick(&b, Qt::RightButton); }, 0},
    {"double click", false,
     [](TColorButton& b) {
       // The first click is the one that counts; the double-click event and its release must not
       // add another.
       QTest::mouseClick(&b, Qt::LeftButton);
       QTest::mouseDClick(&b, Qt::LeftButton);
       QTest::mouseRelease(&b, Qt::LeftButton);
     },
     1},
    {"Space", true, [](TColorButton&) { QTest::keyClick(Focused(), Qt::Key_Space); }, 1},
    {"Return", true, [](TColorButton&) { QTest::keyClick(Focused(), Qt::Key_Return); }, 1},
    {"keypad Enter", true, [](TColorButton&) { QTest::keyClick(Focused(), Qt::Key_Enter); }, 1},
    {"Space held with auto-repeat", true,
     [](TColorButton& b) {
       PressKey(Qt::Key_Space, false);
       // Three repeated release and press pairs. If a repeated release were taken for a real one,
       // the button would click on each of them instead of once at the end.
       for (int i = 0; i < 3; ++i) {
         ReleaseKey(Qt::Key_Space, true);
         PressKey(Qt::Key_Space, true);
       }
       EXPECT_TRUE(b.Pressed());
       ReleaseKey(Qt::Key_Space, false);
     },
     1},
    {"Return held with auto-repeat", true,
     [](TColorButton&) {
       // Return clicks once for the whole hold: the two repeats add nothing.
       PressKey(Qt::Key_Return, false);
       PressKey(Qt::Key_Return, true);
       PressKey(Qt::Key_Return, true);
       ReleaseKey(Qt::Key_Return, false);
     },
     1},
    {"release of a Return pressed elsewhere", true,
     [](TColorButton&) { QTest::keyRelease(Focused(), Qt::Key_Return); }, 0},
    {"Space pressed, then Tab away before the release", true,
     [](TColorButton& b) {
       QTest::keyPress(Focused(), Qt::Key_Space);
       QTest::keyClick(Focused(), Qt::Key_Tab);
       EXPECT_FALSE(b.hasFocus());
       EXPECT_FALSE(b.Pressed());
       // This release reaches the edit, which has the focus now, so the button must already have
       // dropped its press when it lost the focus.
       QTest::keyRelease(Focused(), Qt::Key_Space);
     },
     0},
};

TEST_F(ColorButtonTest, ClickGestures) {
  for (const GestureCase& c : Gestures) {
    SCOPED_TRACE(c.name);
    TColorButton& button = Button(32, 32, 8, Rgb(0x008000));
    // Keyboard gestures begin with a Tab from the edit, and the check after a mouse gesture
    // expects the edit to have the focus still.
    FOther->setFocus(Qt::OtherFocusReason);
    int clicks = 0;
    TComponent* sender = nullptr;
    // Set anew in each round because it captures that round's counter and sender by reference.
    button.OnClick = [&](TComponent* s) {
      ++clicks;
      sender = s;
    };
    if (c.keyboard) TabToButton();
    c.gesture(button);
    EXPECT_EQ(clicks, c.clicks);
    if (clicks > 0) {
      EXPECT_EQ(sender, &button);
    }
    EXPECT_FALSE(button.Pressed());
    // A mouse gesture leaves the focus where it was.
    if (!c.keyboard) {
      EXPECT_EQ(Focused(), FOther);
    }
  }
}

TEST_F(ColorButtonTest, PressedEdgesLastThroughTheHandler) {
  struct Case {
    const char* name;
    bool keyboard;
    std::function<void(TColorButton&)> gesture;
  };
  const Case cases[] = {
      {"mouse", false, [](TColorButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }},
      {"Space", true, [](TColorButton&) { QTest::keyClick(Focused(), Qt::Key_Space); }},
      {"Return", true, [](TColorButton&) { QTest::keyClick(Focused(), Qt::Key_Return); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TColorButton& button = Button(32, 32, 8, Rgb(0x800000));
    bool pressedInside = false;
    QColor topInside;
    // Runs in the middle of the gesture, so the state and the picture are those the player sees
    // while the handler works.
    button.OnClick = [&](TComponent*) {
      pressedInside = button.Pressed();
      topInside = Picture().pixelColor(16, 3);
    };
    if (c.keyboard) TabToButton();
    c.gesture(button);
    EXPECT_TRUE(pressedInside);
    EXPECT_EQ(topInside.name(), "#400000");
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(Picture().pixelColor(16, 3).name(), "#c04040");
    // Puts the focus back for the Tab of the next keyboard case.
    FOther->setFocus(Qt::OtherFocusReason);
  }
}

// The game's move pauses inside the click handler with events running, and may hide the
// clicked cell or repaint it white; clicks may even arrive on it during the pause.
TEST_F(ColorButtonTest, HandlerWithNestedEventLoopLeavesAConsistentButton) {
  // The handler passes its call number, counted from 1, so a case can act differently when it is
  // entered a second time from within itself.
  struct Case {
    const char* name;
    std::function<void(TColorButton&, int call)> during;
    TColor faceAfter;
    int clicks;
  };
  const Case cases[] = {
      {"hidden during the pause",
       [](TColorButton& b, int) {
         b.SetVisible(false);
         QTest::qWait(20);
       },
       Rgb(0x800000), 1},
      {"recoloured during the pause",
       [](TColorButton& b, int) {
         b.SetColor(clWhite);
         QTest::qWait(20);
       },
       clWhite, 1},
      {"clicked again during the pause",
       [](TColorButton& b, int call) {
         // Only the first call clicks again; otherwise each click would start another without end.
         if (call == 1) QTest::mouseClick(&b, Qt::LeftButton);
         QTest::qWait(20);
         // Checked in both calls, the inner one first. The end of the inner click must not let the
         // button up while the outer handler is still running.
         EXPECT_TRUE(b.Pressed());
       },
       Rgb(0x800000), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TColorButton& button = Button(32, 32, 8, Rgb(0x800000));
    int calls = 0;
    button.OnClick = [&](TComponent*) { c.during(button, ++calls); };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(calls, c.clicks);
    EXPECT_FALSE(button.Pressed());
    // Needed after the case that hides the button: the clicks below and the next round use the
    // same one.
    button.SetVisible(true);
    const QImage picture = Picture();
    const QColor face = ToQColor(c.faceAfter);
    EXPECT_EQ(picture.pixelColor(16, 16), face);
    // Not pressed: the top edge is the lighter one.
    EXPECT_GT(picture.pixelColor(16, 3).lightness(), picture.pixelColor(16, 28).lightness());
    // And the next click works as ever.
    button.OnClick = [&](TComponent*) { ++calls; };
    QTest::mouseClick(&button, Qt::LeftButton);
    // Exactly one more call shows that no half-finished press is left over from the nested events.
    EXPECT_EQ(calls, c.clicks + 1);
  }
}

TEST_F(ColorButtonTest, MouseClickDoesNotTakeTheFocusButTabDoes) {
  TColorButton& button = Button(32, 32, 8, Rgb(0x800000));
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_FALSE(button.hasFocus());
  EXPECT_EQ(Focused(), FOther);
  QTest::keyClick(FOther, Qt::Key_Tab);
  EXPECT_TRUE(button.hasFocus());
}

// ---------------------------------------------------------------------------------------
// Colour changes

class PaintCounter : public QObject {
 public:
  // Counts paint events before they reach the watched widget; returning false passes them on, so
  // painting goes ahead as usual.
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(ColorButtonTest, SetColorPaintsAtOnceEvenWhenUnchanged) {
  TColorButton& button = Button(32, 32, 8, Rgb(0x800000));
  // Delivers paints still pending from the set-up, so that they are not counted below.
  QCoreApplication::processEvents();
  PaintCounter counter;
  button.installEventFilter(&counter);
  for (TColor colour : {Rgb(0x800000), Rgb(0x800000), clWhite}) {
    const int before = counter.paints;
    button.SetColor(colour);
    // No events are processed between the call and this check, so the paint must have happened
    // inside SetColor. The first two colours equal the current one and still have to paint once
    // each.
    EXPECT_EQ(counter.paints, before + 1);
  }
  button.removeEventFilter(&counter);
}

// ---------------------------------------------------------------------------------------
// Errors in the handler

TEST_F(ColorButtonTest, ErrorInTheHandlerGoesToTheErrorDisplay) {
  // The shown text is the exception's message closed with a full stop. A thrown value that is no
  // exception object, here the number 42, shows a fixed text.
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* shown;
  };
  const Case cases[] = {
      {"conversion error", [] { throw EConvertError("'abc' is not a valid integer value"); },
       "'abc' is not a valid integer value."},
      {"input/output error", [] { throw EInOutError("File access denied", 5); },
       "File access denied."},
      {"anything else", [] { throw 42; }, "Unknown error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TColorButton& button = Button(32, 32, 8, Rgb(0x800000));
    bool after = false;
    button.OnClick = [&](TComponent*) {
      c.fail();
      after = true;
    };
    AnsweredDialog seen;
    // Has to be set up before the click, because the error dialog is opened and answered before
    // mouseClick returns.
    AnswerNextDialog(&seen);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(after);
    EXPECT_EQ(seen.objectName, "ErrorDisplay");
    EXPECT_EQ(seen.text.toStdString(), c.shown);
    // The press must end even when the handler is left by an exception.
    EXPECT_FALSE(button.Pressed());
  }
}

}  // namespace
