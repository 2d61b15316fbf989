#include "platform/controls/TfcLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "platform/controls/Accessibility.h"
#include "platform/controls/QtFont.h"

namespace {

QColor Mix(const QColor& from, const QColor& to, double t) {
  auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

// Layer 1 lies right under the face, layer ExtrusionDepth deepest. Every second layer is a
// little darker so that the extrusion shows stripes instead of a smooth ramp.
QColor LayerColor(const QColor& nearColor, const QColor& farColor, int layer) {
  const int depth = TfcLabel::ExtrusionDepth;
  const double t = depth > 1 ? static_cast<double>(layer - 1) / (depth - 1) : 0.0;
  const QColor plain = Mix(nearColor, farColor, t);
  return layer % 2 == 0 ? Mix(plain, Qt::black, 0.25) : plain;
}

}  // namespace

TfcLabel::TfcLabel(TComponent* owner, std::string name)
    : QWidget(nullptr), TControl(owner, std::move(name), this) {
  // Transparent: the parent's picture shows between the letters.
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  ApplyFont(*this, FFont);
  UseAccessibleControls();
}

void TfcLabel::SetCaption(const std::string& caption) {
  FCaption = caption;
  AutoSize();
  update();
}

void TfcLabel::SetFont(const TFont& font) {
  FFont = font;
  ApplyFont(*this, font);
  AutoSize();
  update();
}

void TfcLabel::SetExtrusionColors(TColor nearColor, TColor farColor) {
  FNearColor = nearColor;
  FFarColor = farColor;
  update();
}

void TfcLabel::AutoSize() {
  const QFontMetrics metrics(font());
  // The extrusion lies within the right and bottom margin.
  const int extra = 2 * Margin;
  resize(metrics.horizontalAdvance(QString::fromStdString(FCaption)) + extra,
         metrics.height() + extra);
}

void TfcLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font());
  const QString text = QString::fromStdString(FCaption);
  const int baseline = Margin + QFontMetrics(font()).ascent();
  const QColor nearColor = ToQColor(FNearColor), farColor = ToQColor(FFarColor);
  for (int layer = ExtrusionDepth; layer >= 1; --layer) {
    p.setPen(LayerColor(nearColor, farColor, layer));
    p.drawText(Margin + layer, baseline + layer, text);
  }
  p.setPen(ToQColor(FFont.Color));
  p.drawText(Margin, baseline, text);
}
