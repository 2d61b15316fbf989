#include "platform/controls/Control.h"

#include <QWidget>
#include <algorithm>

#include "platform/controls/TPopupMenu.h"

TControl::TControl(TComponent* owner, std::string name, QWidget* widget)
    : TComponent(owner, std::move(name)), FWidget(widget) {}

TControl::~TControl() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int TControl::Left() const {
  return FWidget->x();
}
int TControl::Top() const {
  return FWidget->y();
}
int TControl::Width() const {
  return FWidget->width();
}
int TControl::Height() const {
  return FWidget->height();
}
void TControl::SetLeft(int left) {
  FWidget->move(left, Top());
}
void TControl::SetTop(int top) {
  FWidget->move(Left(), top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  FWidget->setGeometry(left, top, width, height);
}

void TControl::SetVisible(bool visible) {
  FVisible = visible;
  FWidget->setVisible(visible);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  const QRect place = FWidget->geometry();
  if (FParent) {
    auto& old = FParent->FControls;
    old.erase(std::remove(old.begin(), old.end(), this), old.end());
  }
  FParent = parent;
  FWidget->setParent(parent ? parent->Widget() : nullptr);
  FWidget->setGeometry(place);
  if (parent) {
    parent->FControls.push_back(this);
    if (FAlign != TAlign::alNone) parent->AlignControls();
  }
  // Qt hides a widget that changes parent; the control keeps its own flag.
  FWidget->setVisible(FVisible);
}

// Qt's own controls (the edit field, the list, the check box) read the name from their
// widget. Giving it there makes Qt build the control's accessibility interface at once,
// reader or not, so the controls that draw themselves, with no class of Qt's of their own,
// keep it here, where it costs nothing until a reader asks.
void TControl::SetAccessibleName(const std::string& name) {
  FAccessibleName = name;
  if (FWidget->metaObject() != &QWidget::staticMetaObject)
    FWidget->setAccessibleName(QString::fromStdString(name));
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  menu->OpenOver(FWidget);
}

void TControl::SetAlign(TAlign align) {
  FAlign = align;
  if (FParent) FParent->AlignControls();
}

TWinControl::~TWinControl() {
  for (TControl* c : FControls) c->FParent = nullptr;
}

QRect TWinControl::ClientRect() const {
  return Widget()->rect();
}

void TWinControl::AlignControls() {
  QRect free = ClientRect();
  auto place = [&](TAlign side) {
    for (TControl* c : FControls) {
      if (c->Align() != side) continue;
      QWidget* w = c->Widget();
      switch (side) {
        case TAlign::alTop:
          w->setGeometry(free.left(), free.top(), free.width(), w->height());
          free.setTop(free.top() + w->height());
          break;
        case TAlign::alBottom:
          w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height());
          free.setBottom(free.bottom() - w->height());
          break;
        case TAlign::alLeft:
          w->setGeometry(free.left(), free.top(), w->width(), free.height());
          free.setLeft(free.left() + w->width());
          break;
        case TAlign::alRight:
          w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), free.height());
          free.setRight(free.right() - w->width());
          break;
        case TAlign::alClient:
          w->setGeometry(free.left(), free.top(), std::max(0, free.width()),
                         std::max(0, free.height()));
          break;
        case TAlign::alNone:
          break;
      }
    }
  };
  for (TAlign side :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
    place(side);
}
