#pragma once

#include <QWidget>
#include <string>

#include "platform/base/Colors.h"
#include "platform/base/Font.h"
#include "platform/controls/Control.h"

// A title in raised lettering: the face in the font colour over a striated extrusion whose
// layers run from the near colour to the far colour. No shadow. Transparent; it sizes itself
// to its text plus 10 pixels each way and keeps its left and top edge.
class TfcLabel : public QWidget, public TControl {
 public:
  // How many one-pixel layers the extrusion has, and the space around the lettering.
  static constexpr int ExtrusionDepth = 5;
  static constexpr int Margin = 5;

  TfcLabel(TComponent* owner, std::string name);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  void SetFont(const TFont& font);
  void SetExtrusionColors(TColor nearColor, TColor farColor);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void AutoSize();

  std::string FCaption;
  TFont FFont;
  TColor FNearColor = clWhite;
  TColor FFarColor = clGray;
};
