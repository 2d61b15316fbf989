#pragma once

#include <string>

#include "platform/base/Colors.h"

// A control's lettering, as the window design gives it. Height is the character height in
// pixels.
struct TFont {
  std::string Name = "Arial";
  int Height = 12;
  bool Bold = false;
  TColor Color = clBlack;
};
