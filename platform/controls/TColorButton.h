#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "platform/base/Colors.h"
#include "platform/base/Font.h"
#include "platform/controls/Control.h"
#include "platform/controls/Keys.h"
#include "platform/controls/Symbol.h"

// A push button whose face shows a colour inside a bevel. It fires OnClick when the left
// mouse button is released inside it after a press on it, and when Space or Enter is released
// while it has the keyboard focus. A mouse click never takes the focus. The arrow keys, Home
// and End go to OnKeyDown.
class TColorButton : public QWidget, public TControl {
 public:
  TColorButton(TComponent* owner, std::string name);

  TColor Color() const { return FColor; }
  // Repaints at once, even when the colour does not change.
  void SetColor(TColor color);
  int BevelSize() const { return FBevelSize; }
  void SetBevelSize(int size);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  void SetFont(const TFont& font);
  // True while the button shows its pressed edges: held down, or running its click handler.
  bool Pressed() const { return FPressed; }
  bool Focused() const { return hasFocus(); }
  void SetFocus();
  // What the button's colour means to the player, as a screen reader reads it; empty when
  // the owner gave no DescribeColor.
  std::string ColorText() const;
  // While on, the face carries the symbol SymbolOfColor gives for the button's colour, for a
  // player who tells colours apart badly.
  bool ShowSymbol() const { return FShowSymbol; }
  void SetShowSymbol(bool show);

  TNotifyEvent OnClick;
  TKeyEvent OnKeyDown;
  std::function<std::string(TColor)> DescribeColor;
  std::function<TSymbol(TColor)> SymbolOfColor;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void UpdatePressed();
  void ReleaseAll();
  void Click();

  TColor FColor = clBtnFace;
  int FBevelSize = 2;
  std::string FCaption;
  bool FPressed = false;
  bool FShowSymbol = false;
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FMouseClicks = false;  // false for the second press of a double click
  bool FSpaceDown = false;
  bool FEnterDown = false;
  int FHandlersRunning = 0;
};
