#pragma once

#include <QWidget>
#include <string>

#include "platform/base/Colors.h"
#include "platform/controls/Control.h"

// A vertical two-colour gradient in one-pixel rows: the start colour in the top row, the rows
// nearing the end colour towards the bottom. With SwapColors the end colour is on top.
class TVrGradient : public QWidget, public TControl {
 public:
  TVrGradient(TComponent* owner, std::string name);

  void SetStartColor(TColor color);
  void SetEndColor(TColor color);
  void SetSwapColors(bool swap);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor FStartColor = clBlack;
  TColor FEndColor = clWhite;
  bool FSwapColors = false;
};
