#include "platform/controls/TSpinEdit.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/base/NumberText.h"
#include "platform/controls/Accessibility.h"
#include "platform/controls/QtColor.h"
#include "platform/controls/QtFont.h"

namespace {

constexpr int ArrowWidth = 13;
constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int ArrowRows = 4;

// One of the two arrows: a small raised face with a triangle pointing up or down.
class TSpinArrow : public QAbstractButton {
 public:
  TSpinArrow(bool up, QWidget* parent) : QAbstractButton(parent), FUp(up) {
    // Clicking an arrow leaves the focus where it is, as in the editor.
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(true);
    setAutoRepeatDelay(RepeatDelayMs);
    setAutoRepeatInterval(RepeatIntervalMs);
    setAccessibleName(up ? "up" : "down");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width(), h = height();
    const bool down = isDown();
    const QColor topLeft = ToQColor(down ? clBtnShadow : clBtnHighlight);
    const QColor bottomRight = ToQColor(down ? clBtnHighlight : clBtnShadow);
    p.fillRect(rect(), ToQColor(clBtnFace));
    p.fillRect(0, 0, w - 1, 1, topLeft);
    p.fillRect(0, 0, 1, h - 1, topLeft);
    p.fillRect(0, h - 1, w, 1, bottomRight);
    p.fillRect(w - 1, 0, 1, h, bottomRight);

    // Rows of 1, 3, 5 … pixels from the tip; a pressed arrow sits one pixel lower right.
    const int rows = std::max(1, std::min({ArrowRows, (w - 3) / 2, h - 4}));
    const int shift = down ? 1 : 0;
    const int centre = (w - 1) / 2 + shift;
    const int top = (h - rows) / 2 + shift;
    const QColor ink = ToQColor(isEnabled() ? clBlack : clGray);
    for (int k = 0; k < rows; ++k) {
      const int y = top + (FUp ? k : rows - 1 - k);
      p.fillRect(centre - k, y, 2 * k + 1, 1, ink);
    }
  }

 private:
  bool FUp;
};

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner, std::string name)
    : QWidget(nullptr),
      TControl(owner, std::move(name), this),
      FEditor(new QLineEdit(this)),
      FUp(new TSpinArrow(true, this)),
      FDown(new TSpinArrow(false, this)) {
  // Qt leaves a widget without a focus policy out of the tab order the window design sets,
  // even when it hands the focus on to its editor.
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(FEditor);
  // The field's own colour fills the corners that the text field's rounded frame leaves, so
  // nothing of the panel behind shows between the field and its arrows.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  FEditor->setText("0");
  FEditor->installEventFilter(this);
  UseAccessibleControls();  // the editor reads as the spin button
  // A step comes with the press and with every repeat, not again with the release.
  connect(FUp, &QAbstractButton::pressed, this, [this] { Step(+1); });
  connect(FDown, &QAbstractButton::pressed, this, [this] { Step(-1); });
}

int TSpinEdit::Value() const {
  const std::optional<int> typed = ParseInteger(Trim(Text()));
  if (!typed) return FMinValue;
  if (*typed < FMinValue) return FMinValue;
  if (*typed > FMaxValue) return FMaxValue;
  return *typed;
}

void TSpinEdit::SetValue(int value) {
  const int clamped = value < FMinValue ? FMinValue : value > FMaxValue ? FMaxValue : value;
  const QString text = QString::number(clamped);
  if (FEditor->text() != text) FEditor->setText(text);
}

std::string TSpinEdit::Text() const {
  return FEditor->text().toStdString();
}

void TSpinEdit::SetText(const std::string& text) {
  FEditor->setText(QString::fromStdString(text));
}

void TSpinEdit::SetMinValue(int value) {
  FMinValue = value;
}

void TSpinEdit::SetMaxValue(int value) {
  FMaxValue = value;
}

void TSpinEdit::SetIncrement(int step) {
  FIncrement = step;
}

void TSpinEdit::SetColor(TColor color) {
  ApplyBaseColor(*this, color);
  ApplyBaseColor(*FEditor, color);
}

void TSpinEdit::SetFont(const TFont& font) {
  ApplyFont(*FEditor, font);
}

void TSpinEdit::SetAccessibleName(const std::string& name) {
  TControl::SetAccessibleName(name);
  FEditor->setAccessibleName(QString::fromStdString(name));
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  const int arrows = std::min(ArrowWidth, w);
  FEditor->setGeometry(0, 0, w - arrows, h);
  FUp->setGeometry(w - arrows, 0, arrows, h / 2);
  FDown->setGeometry(w - arrows, h / 2, arrows, h - h / 2);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEditor) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        Step(key == Qt::Key_Up ? +1 : -1);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Only a move to another control of the window counts; a message box or a menu
      // taking the focus for a while leaves the text as typed.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) BringIntoRange();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TSpinEdit::Step(int direction) {
  const long long next =
      static_cast<long long>(Value()) + static_cast<long long>(direction) * FIncrement;
  SetValue(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
  // A reader says the new value (Orca speaks value changes of the focused spin button).
  NotifyValueChanged(FEditor, Value());
}

void TSpinEdit::BringIntoRange() {
  SetValue(Value());
}
