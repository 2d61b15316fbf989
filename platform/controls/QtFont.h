/*
 * Carries the game's font and colour values into Qt widgets, changing a copy of the widget's
 * palette so that the roles not named here keep their colours.
 */
#pragma once

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "platform/base/Font.h"
#include "platform/controls/QtColor.h"

inline QFont ToQFont(const TFont& font) {
  QFont f(QString::fromStdString(font.Name));
  // Height counts pixels, not points, and must be above zero for Qt to take it.
  f.setPixelSize(font.Height);
  f.setBold(font.Bold);
  return f;
}

// Gives a widget the font and its text colour.
inline void ApplyFont(QWidget& widget, const TFont& font) {
  widget.setFont(ToQFont(font));
  QPalette p = widget.palette();
  // Labels draw with WindowText, edit fields with Text and buttons with ButtonText.
  p.setColor(QPalette::WindowText, ToQColor(font.Color));
  p.setColor(QPalette::Text, ToQColor(font.Color));
  p.setColor(QPalette::ButtonText, ToQColor(font.Color));
  widget.setPalette(p);
}

// Gives an input widget its background colour.
inline void ApplyBaseColor(QWidget& widget, TColor color) {
  QPalette p = widget.palette();
  p.setColor(QPalette::Base, ToQColor(color));
  p.setColor(QPalette::Window, ToQColor(color));
  p.setColor(QPalette::Button, ToQColor(color));
  widget.setPalette(p);
}
