#pragma once

#include <QAction>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Control.h"

class QMenu;
class QWidget;

// An entry of a popup menu. An item with AutoCheck turns its check mark over each time it is
// chosen, before OnClick fires.
class TMenuItem : public QAction, public TComponent {
 public:
  TMenuItem(TComponent* owner, std::string name);

  void SetCaption(const std::string& caption);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
  bool AutoCheck() const { return isCheckable(); }
  void SetAutoCheck(bool autoCheck) { setCheckable(autoCheck); }
  // What choosing the item does, from the menu or from the code.
  void Click();

  TNotifyEvent OnClick;
};

// A menu that opens over the controls it is given to (TControl::SetPopupMenu) and everything
// inside them: on a right click, and on the Menu key or Shift+F10 while the focus is there. It
// opens beside the pointer, or for a key in the middle of the control with the focus, and
// never blocks: the game goes on while it is open.
class TPopupMenu : public QObject, public TComponent {
 public:
  TPopupMenu(TComponent* owner, std::string name);
  ~TPopupMenu() override;

  void Add(TMenuItem* item);
  // Opens the menu with its top left corner at a point of the screen.
  void Popup(int x, int y);
  // What a screen reader calls the menu.
  void SetAccessibleName(const std::string& name) { FAccessibleName = name; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TControl;
  void OpenOver(QWidget* widget);
  QMenu& Menu();

  std::unique_ptr<QMenu> FMenu;  // made when it first opens: start-up does not pay for it
  std::vector<TMenuItem*> FItems;
  std::string FAccessibleName;
};
