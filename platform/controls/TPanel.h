#pragma once

#include <QWidget>
#include <string>

#include "platform/base/Colors.h"
#include "platform/controls/Control.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A plain container with a bevelled edge; its aligned children share the area inside the bevel.
class TPanel : public QWidget, public TWinControl {
 public:
  TPanel(TComponent* owner, std::string name);

  void SetColor(TColor color);
  void SetBevel(TBevelCut outer, int width);
  QRect ClientRect() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TColor FColor = clBtnFace;
  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  int FBevelWidth = 1;
};
