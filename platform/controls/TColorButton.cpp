#include "platform/controls/TColorButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <optional>

#include "platform/controls/Accessibility.h"
#include "platform/controls/Bevel.h"
#include "platform/controls/FaceInk.h"
#include "platform/controls/FaceSymbol.h"
#include "platform/controls/QtColor.h"
#include "platform/controls/QtFont.h"
#include "platform/shell/EventBoundary.h"

namespace {

constexpr int BevelShade = 64;

QColor Shaded(TColor c, int delta) {
  auto channel = [delta](int v) { return std::clamp(v + delta, 0, 255); };
  return QColor(channel(RedOf(c)), channel(GreenOf(c)), channel(BlueOf(c)));
}

std::optional<TKey> OwnerKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return TKey::Left;
    case Qt::Key_Right:
      return TKey::Right;
    case Qt::Key_Up:
      return TKey::Up;
    case Qt::Key_Down:
      return TKey::Down;
    case Qt::Key_Home:
      return TKey::Home;
    case Qt::Key_End:
      return TKey::End;
    default:
      return std::nullopt;
  }
}

}  // namespace

TColorButton::TColorButton(TComponent* owner, std::string name)
    : QWidget(nullptr), TControl(owner, std::move(name), this) {
  // The board's cells must not steal the focus from the spinner, or its text would stay
  // unclamped; only the Tab key brings the focus here.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  UseAccessibleControls();
}

void TColorButton::SetColor(TColor color) {
  const bool changed = color != FColor;
  FColor = color;
  // A move shows its marked group during a pause that may not repaint in time otherwise.
  repaint();
  // The colour's description is part of the name a screen reader reads.
  if (changed && DescribeColor) NotifyNameChanged(this);
}

void TColorButton::SetFocus() {
  setFocus(Qt::OtherFocusReason);
}

std::string TColorButton::ColorText() const {
  return DescribeColor ? DescribeColor(FColor) : std::string();
}

void TColorButton::SetShowSymbol(bool show) {
  FShowSymbol = show;
  update();
}

void TColorButton::SetBevelSize(int size) {
  FBevelSize = std::max(0, size);
  update();
}

void TColorButton::SetCaption(const std::string& caption) {
  FCaption = caption;
  update();
}

void TColorButton::SetFont(const TFont& font) {
  ApplyFont(*this, font);
  update();
}

void TColorButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  const QColor light = Shaded(FColor, BevelShade), dark = Shaded(FColor, -BevelShade);
  const QColor& topLeft = FPressed ? dark : light;
  const QColor& bottomRight = FPressed ? light : dark;

  p.fillRect(rect(), ToQColor(FColor));
  PaintBevel(p, w, h, FBevelSize, topLeft, bottomRight);

  if (FShowSymbol && SymbolOfColor) {
    // Two pixels of plain face around the symbol keep it clear of the bevel and of the focus
    // dots one pixel inside it.
    const QRectF face = QRectF(rect()).adjusted(FBevelSize, FBevelSize, -FBevelSize, -FBevelSize);
    const qreal side = std::min(face.width(), face.height()) - 4;
    if (side > 0) {
      const QRectF box(face.center() - QPointF(side, side) / 2, QSizeF(side, side));
      PaintSymbol(p, SymbolOfColor(FColor), box, FColor);
    }
  }

  if (!FCaption.empty()) {
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, QString::fromStdString(FCaption));
  }

  if (hasFocus()) {
    const int inset = FBevelSize + 1;
    const QRect r = rect().adjusted(inset, inset, -inset, -inset);
    if (r.isEmpty()) return;
    // In the symbols' ink: on every block colour it stands out at least 3:1, also to a player
    // who tells colours apart badly.
    const QColor dot = InkOn(FColor);
    auto plot = [&](int x, int y) {
      if ((x + y) % 2 == 0) p.fillRect(x, y, 1, 1, dot);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
      plot(x, r.top());
      plot(x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
      plot(r.left(), y);
      plot(r.right(), y);
    }
  }
}

void TColorButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  FMouseDown = true;
  FMouseInside = true;
  FMouseClicks = true;
  UpdatePressed();
}

// The second press of a double click looks like a press but fires no click.
void TColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  FMouseDown = true;
  FMouseInside = true;
  FMouseClicks = false;
  UpdatePressed();
}

void TColorButton::mouseMoveEvent(QMouseEvent* event) {
  if (!FMouseDown) return QWidget::mouseMoveEvent(event);
  FMouseInside = rect().contains(event->position().toPoint());
  UpdatePressed();
}

void TColorButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FMouseDown) return QWidget::mouseReleaseEvent(event);
  const bool click = FMouseClicks && rect().contains(event->position().toPoint());
  FMouseDown = false;
  if (click)
    Click();
  else
    UpdatePressed();
}

// A key fires only when both its press and its release came here, so the release of the
// Enter that closed a message box does not click the button that gets the focus back.
void TColorButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      if (event->isAutoRepeat()) return;
      FSpaceDown = true;
      UpdatePressed();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) FEnterDown = true;
      return;
    default:
      if (const std::optional<TKey> key = OwnerKey(event->key()); key && OnKeyDown) {
        const TKeyEvent handler = OnKeyDown;
        bool used = false;
        CallHandler([&](TComponent* sender) { used = handler(sender, *key); }, this);
        if (used) return;
      }
      QWidget::keyPressEvent(event);
  }
}

void TColorButton::keyReleaseEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      if (event->isAutoRepeat() || !FSpaceDown) return;
      FSpaceDown = false;
      Click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->isAutoRepeat() || !FEnterDown) return;
      FEnterDown = false;
      Click();
      return;
    default:
      QWidget::keyReleaseEvent(event);
  }
}

void TColorButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TColorButton::focusOutEvent(QFocusEvent* event) {
  // Keys released elsewhere never come back here.
  FSpaceDown = false;
  FEnterDown = false;
  UpdatePressed();
  QWidget::focusOutEvent(event);
  update();
}

// A hidden button gets no more releases; it must not come back pressed.
void TColorButton::hideEvent(QHideEvent* event) {
  ReleaseAll();
  QWidget::hideEvent(event);
}

// A button hidden while it has the focus keeps it, instead of handing it along the Tab chain
// to whatever comes next: a move hides and shows cells while it runs, and the game puts the
// focus where it belongs once the move is done.
bool TColorButton::focusNextPrevChild(bool next) {
  if (!isVisible() && hasFocus()) return true;
  return QWidget::focusNextPrevChild(next);
}

void TColorButton::ReleaseAll() {
  FMouseDown = false;
  FSpaceDown = false;
  FEnterDown = false;
  UpdatePressed();
}

void TColorButton::UpdatePressed() {
  const bool pressed = FHandlersRunning > 0 || (FMouseDown && FMouseInside) || FSpaceDown;
  if (pressed == FPressed) return;
  FPressed = pressed;
  repaint();
}

// The pressed edges stay while the handler runs. The handler may pause in a nested event
// loop, hide or recolour this button, or rebind OnClick; the copy and the counter keep the
// button's state whole through all of that.
void TColorButton::Click() {
  const QPointer<TColorButton> alive(this);
  const TNotifyEvent handler = OnClick;
  ++FHandlersRunning;
  UpdatePressed();
  CallHandler(handler, this);
  if (!alive) return;
  --FHandlersRunning;
  UpdatePressed();
}
