#include "platform/controls/AccessibilityBatch.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/controls/Accessibility.h"

namespace {

// A control's held changes, in the order each was first held.
struct Held {
  QPointer<QObject> Control;
  bool Renamed = false;
  // The first and the last show or hide; both nothing when it was neither.
  QAccessible::Event FirstShown = QAccessible::InvalidEvent;
  QAccessible::Event LastShown = QAccessible::InvalidEvent;
};

std::vector<Held> HeldChanges;
QAccessible::UpdateHandler Previous = nullptr;

Held& HeldFor(QObject* control) {
  for (Held& held : HeldChanges)
    if (held.Control == control) return held;
  HeldChanges.push_back({control});
  return HeldChanges.back();
}

void Tell(QAccessibleEvent* event) {
  if (Previous) {
    Previous(event);
    return;
  }
  // No handler of anyone else's: the platform's bridge takes it.
  const QAccessible::UpdateHandler mine = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(mine);
}

void Hold(QAccessibleEvent* event) {
  QObject* control = event->object();
  switch (event->type()) {
    case QAccessible::NameChanged:
      if (control && control->isWidgetType()) {
        HeldFor(control).Renamed = true;
        return;
      }
      break;
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
      if (control) {
        Held& held = HeldFor(control);
        if (held.FirstShown == QAccessible::InvalidEvent) held.FirstShown = event->type();
        held.LastShown = event->type();
        return;
      }
      break;
    default:
      break;
  }
  Tell(event);
}

}  // namespace

TAccessibilityBatch::TAccessibilityBatch() {
  if (!QAccessible::isActive()) return;
  Previous = QAccessible::installUpdateHandler(Hold);
  FHolding = true;
}

TAccessibilityBatch::~TAccessibilityBatch() {
  if (!FHolding) return;
  QAccessible::installUpdateHandler(Previous);
  const std::vector<Held> held = std::move(HeldChanges);
  HeldChanges.clear();
  for (const Held& change : held) {
    QObject* control = change.Control;
    if (!control) continue;
    // A cell whose first and last change agree ends otherwise than it began: that is told. One
    // hidden and shown again, or shown and hidden again, ends as it began: nothing to tell.
    if (change.LastShown != QAccessible::InvalidEvent && change.FirstShown == change.LastShown) {
      QAccessibleEvent event(control, change.LastShown);
      QAccessible::updateAccessibility(&event);
    }
    // By the rule every name change follows: not for the control that has the focus now.
    if (change.Renamed) NotifyNameChanged(static_cast<QWidget*>(control));
  }
}
