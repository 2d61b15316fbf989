#pragma once

#include <QColor>

#include "platform/base/Colors.h"

// The bridge between the game's colour values and Qt's colours, for the controls' painting.
inline QColor ToQColor(TColor c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

inline TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
         (static_cast<TColor>(c.blue()) << 16);
}
