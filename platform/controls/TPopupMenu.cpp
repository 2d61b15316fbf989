#include "platform/controls/TPopupMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "platform/shell/EventBoundary.h"

namespace {

// Owned components are deleted by Qt with their owner's widget.
QObject* OwnerObject(TComponent* owner) {
  return dynamic_cast<QObject*>(owner);
}

bool IsShiftF10(const QKeyEvent& key) {
  return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

}  // namespace

TMenuItem::TMenuItem(TComponent* owner, std::string name)
    : QAction(OwnerObject(owner)), TComponent(owner, std::move(name)) {
  // A choice from the menu has turned the check mark over already.
  QObject::connect(this, &QAction::triggered, this, [this] { CallHandler(OnClick, this); });
}

void TMenuItem::SetCaption(const std::string& caption) {
  setText(QString::fromStdString(caption));
}

void TMenuItem::Click() {
  if (AutoCheck()) SetChecked(!Checked());
  CallHandler(OnClick, this);
}

TPopupMenu::TPopupMenu(TComponent* owner, std::string name)
    : QObject(OwnerObject(owner)), TComponent(owner, std::move(name)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(TMenuItem* item) {
  FItems.push_back(item);
  if (FMenu) FMenu->addAction(item);
}

QMenu& TPopupMenu::Menu() {
  if (!FMenu) {
    FMenu = std::make_unique<QMenu>();
    // Not its title: the menu's window stays untitled, as the toolkit's popups are.
    FMenu->setAccessibleName(QString::fromStdString(FAccessibleName));
    for (TMenuItem* item : FItems) FMenu->addAction(item);
  }
  return *FMenu;
}

void TPopupMenu::Popup(int x, int y) {
  Menu().popup(QPoint(x, y));
}

void TPopupMenu::OpenOver(QWidget* widget) {
  widget->installEventFilter(this);
}

// A right click and the Menu key reach the control as a context menu event, which the
// controls inside it pass on to it; Shift+F10 comes as the key the focused control leaves.
bool TPopupMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    Popup(at.x(), at.y());
    return true;
  }
  if (event->type() == QEvent::KeyPress && IsShiftF10(*static_cast<QKeyEvent*>(event))) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) focus = static_cast<QWidget*>(watched);
    const QPoint at = focus->mapToGlobal(focus->rect().center());
    Popup(at.x(), at.y());
    return true;
  }
  return QObject::eventFilter(watched, event);
}
