// The check box: its focus frame stands out on the box's own colour.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/controls/TCheckBox.h"

namespace {

// How far a pixel is from the face colour in grey.
int Contrast(const QColor& pixel, const QColor& face) {
  return std::abs(qGray(pixel.rgb()) - qGray(face.rgb()));
}

// Pixels of the grab that stand out from the face; the caption and the box are among them.
int StandingOut(const QImage& picture, const QColor& face) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      count += Contrast(picture.pixelColor(x, y), face) > 96;
  return count;
}

class CheckBoxFocus : public ::testing::TestWithParam<std::uint32_t> {};

// The sound check box of the side panel, on its own colour and on a light one.
TEST_P(CheckBoxFocus, FrameStandsOutFromTheFace) {
  const QColor face = QColor::fromRgb(GetParam());
  QWidget host;
  host.resize(120, 60);
  auto* box = new TCheckBox(nullptr, "xSound");
  box->setParent(&host);
  box->setGeometry(10, 10, 61, 17);
  box->SetCaption("sound");
  box->SetChecked(true);
  box->SetColor(Rgb(GetParam()));
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

  box->clearFocus();
  const int without = StandingOut(box->grab().toImage(), face);
  box->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(box->hasFocus());
  const int with = StandingOut(box->grab().toImage(), face);
  // A dotted line around the caption: every second pixel of its edges.
  EXPECT_GE(with - without, 20) << "the focus frame does not show";
}

INSTANTIATE_TEST_SUITE_P(Faces, CheckBoxFocus, ::testing::Values(0x007095u, 0xCEEDFFu),
                         [](const auto& info) {
                           return info.param == 0x007095u ? "Dark" : "Light";
                         });

}  // namespace
