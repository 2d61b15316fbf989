#pragma once

#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Component.h"

class QWidget;
class TWinControl;
class TPopupMenu;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// An event handler; the sender is the control the event happened to.
using TNotifyEvent = std::function<void(TComponent* Sender)>;

// A visible component: a widget with a place on its parent and a visibility of its own.
class TControl : public TComponent {
 public:
  TControl(TComponent* owner, std::string name, QWidget* widget);
  ~TControl() override;

  QWidget* Widget() const { return FWidget; }

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetBounds(int left, int top, int width, int height);

  // The control's own flag: a control may be visible while its window is not on screen.
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);

  TWinControl* Parent() const { return FParent; }
  // Moves the control onto another parent, keeping its Left and Top and putting it in front.
  void SetParent(TWinControl* parent);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);

  // The menu that opens over the control and everything inside it (TPopupMenu).
  void SetPopupMenu(TPopupMenu* menu);

  // What a screen reader calls the control when it shows no caption of its own.
  virtual void SetAccessibleName(const std::string& name);
  const std::string& AccessibleName() const { return FAccessibleName; }

 private:
  friend class TWinControl;
  QWidget* FWidget;
  TWinControl* FParent = nullptr;
  bool FVisible = true;
  TAlign FAlign = TAlign::alNone;
  std::string FAccessibleName;
};

// A control that holds other controls and lays out the aligned ones.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  // Children in the order they came onto this parent.
  const std::vector<TControl*>& Controls() const { return FControls; }
  // The area aligned children share, in this control's coordinates.
  virtual QRect ClientRect() const;
  // Places the aligned children: top ones first, then bottom, left, right, and the client one
  // takes the rest. Controls call it whenever their size changes.
  void AlignControls();

 private:
  friend class TControl;
  std::vector<TControl*> FControls;
};
