#include "platform/controls/Accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "platform/controls/TfcLabel.h"

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

// The news of the last move or deal and the control it is told with (TFocusNews).
QPointer<QWidget> NewsHolder;
QString News;
bool NewsPending = false;

QString NewsFor(const QWidget* widget) {
  return widget == NewsHolder ? News : QString();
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
      case QAccessible::Description:
        return NewsFor(widget());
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
    // "score 90": the number belongs to the name, since a reader reads a label by its name.
    if (t == QAccessible::Name)
      return ToQString(Number().AccessibleName()) + " " + QString::number(Number().Value());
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

// The spinner's editor holds the focus, so it is the one that reads as the spin button, with
// the spinner's value and range. Up and Down send a value change (TSpinEdit::Step).
class SpinEditorAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  SpinEditorAccessible(QLineEdit* editor, TSpinEdit* spinner)
      : QAccessibleWidget(editor, QAccessible::SpinBox), FSpinner(spinner) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(FSpinner->Value());
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    return s;
  }

  QVariant currentValue() const override { return FSpinner->Value(); }
  void setCurrentValue(const QVariant& value) override { FSpinner->SetValue(value.toInt()); }
  QVariant maximumValue() const override { return FSpinner->MaxValue(); }
  QVariant minimumValue() const override { return FSpinner->MinValue(); }
  QVariant minimumStepSize() const override { return FSpinner->Increment(); }

 private:
  TSpinEdit* FSpinner;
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
  if (className == QLatin1String("QLineEdit"))
    if (auto* spinner = dynamic_cast<TSpinEdit*>(object->parent()))
      return new SpinEditorAccessible(static_cast<QLineEdit*>(object), spinner);
  if (className != QLatin1String("QWidget")) return nullptr;  // one of Qt's own controls
  auto* control = dynamic_cast<TControl*>(object);
  if (!control) return nullptr;
  // A window of our own reads as a frame with its caption (Qt's default is a filler, and
  // Orca then finds no title and no status bar).
  if (control->Widget()->isWindow())
    return new QAccessibleWidget(control->Widget(), QAccessible::Window);
  return new NamedAccessible(control->Widget(), *control);
}

}  // namespace

void UseAccessibleControls() {
  static const bool installed = (QAccessible::installFactory(AccessibleControl), true);
  (void)installed;
}

void NotifyNameChanged(QWidget* control) {
  // Not for the control with the focus: Orca 43 takes the event's data (an object reference
  // from Qt 6.4) for the new name, logs "bad content sent to speak()" and fails in its
  // handler. TFocusNews presents that control anew instead.
  if (!QAccessible::isActive() || control->hasFocus()) return;
  QAccessibleEvent event(control, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void NotifyValueChanged(QWidget* control, int value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(control, value);
  QAccessible::updateAccessibility(&event);
}

TFocusNews::TFocusNews() {
  if (QAccessible::isActive()) FFocusBefore = QApplication::focusWidget();
}

bool TFocusNews::Listening() {
  return QAccessible::isActive();
}

void TFocusNews::Keep(const std::string& news) {
  // While the news is held it follows the focus (a move may hand the focus to another block);
  // afterwards the first move of the focus drops it.
  static const bool watching = (QObject::connect(qApp, &QApplication::focusChanged, qApp,
                                                 [](QWidget*, QWidget* now) {
                                                   if (NewsPending)
                                                     NewsHolder = now;
                                                   else if (now != NewsHolder)
                                                     News.clear();
                                                 }),
                                true);
  (void)watching;
  News = ToQString(news);
  NewsHolder = QApplication::focusWidget();
  NewsPending = true;
  FKept = true;
}

TFocusNews::~TFocusNews() {
  NewsPending = false;
  if (!FKept || News.isEmpty()) return;
  // Only a block or START GAME tells the news; presenting another control again would only
  // repeat it (a click takes no focus, so the focus may be anywhere).
  QWidget* focus = QApplication::focusWidget();
  if (!dynamic_cast<TColorButton*>(focus)) return;
  NewsHolder = focus;
  // The focus moved while the news was held: Qt's focus event already tells the new control,
  // and the reader reads its description (the news) when it presents it.
  if (focus != FFocusBefore) return;
  // Same control: Orca does not present the locus of focus again, so it gets a new one.
  if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focus))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  QAccessibleEvent event(focus, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}
