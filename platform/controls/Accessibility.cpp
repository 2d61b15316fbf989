#include "platform/controls/Accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TVrNum.h"
#include "platform/controls/TfcLabel.h"

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

// The name the design gave the control, or its caption.
QString OwnName(const TControl& control, const std::string& caption) {
  return ToQString(control.AccessibleName().empty() ? caption : control.AccessibleName());
}

// A cell reads as "maroon, column 3, row 7": the colour comes first, since it is what
// changes and what a player listens for. START GAME has no colour description.
class ColorButtonAccessible : public QAccessibleWidget {
 public:
  explicit ColorButtonAccessible(TColorButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    const std::string colour = Button().ColorText();
    switch (t) {
      case QAccessible::Name: {
        const QString own = OwnName(Button(), Button().Caption());
        return colour.empty() ? own : ToQString(colour) + ", " + own;
      }
      case QAccessible::Value:
        return ToQString(colour);
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = Button().Pressed();
    return s;
  }

 private:
  const TColorButton& Button() const { return *static_cast<const TColorButton*>(widget()); }
};

class VrNumAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit VrNumAccessible(TVrNum* number) : QAccessibleWidget(number, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(Number().AccessibleName());
    if (t == QAccessible::Value) return QString::number(Number().Value());
    return QAccessibleWidget::text(t);
  }

  // The display only shows; a reader cannot set it.
  QVariant currentValue() const override { return Number().Value(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Number().MaxValue(); }
  QVariant minimumValue() const override { return Number().MinValue(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  const TVrNum& Number() const { return *static_cast<const TVrNum*>(widget()); }
};

template <class Label>
class CaptionAccessible : public QAccessibleWidget {
 public:
  explicit CaptionAccessible(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto& label = *static_cast<const Label*>(widget());
    if (t == QAccessible::Name) return OwnName(label, label.Caption());
    return QAccessibleWidget::text(t);
  }
};

// The other controls that draw themselves: panels, the picture, the gradients, the spinner's
// frame.
class NamedAccessible : public QAccessibleWidget {
 public:
  NamedAccessible(QWidget* widget, const TControl& control)
      : QAccessibleWidget(widget), FControl(control) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(FControl.AccessibleName());
    return QAccessibleWidget::text(t);
  }

 private:
  const TControl& FControl;
};

QAccessibleInterface* AccessibleControl(const QString& className, QObject* object) {
  if (auto* button = dynamic_cast<TColorButton*>(object)) return new ColorButtonAccessible(button);
  if (auto* number = dynamic_cast<TVrNum*>(object)) return new VrNumAccessible(number);
  if (auto* label = dynamic_cast<TLabel*>(object)) return new CaptionAccessible<TLabel>(label);
  if (auto* title = dynamic_cast<TfcLabel*>(object)) return new CaptionAccessible<TfcLabel>(title);
  if (className != QLatin1String("QWidget")) return nullptr;  // one of Qt's own controls
  auto* control = dynamic_cast<TControl*>(object);
  if (!control || control->Widget()->isWindow()) return nullptr;
  return new NamedAccessible(control->Widget(), *control);
}

}  // namespace

void UseAccessibleControls() {
  static const bool installed = (QAccessible::installFactory(AccessibleControl), true);
  (void)installed;
}

void NotifyNameChanged(QWidget* control) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(control, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void NotifyValueChanged(QWidget* control, int value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(control, value);
  QAccessible::updateAccessibility(&event);
}
