#pragma once

#include <QColor>

#include "platform/base/Colors.h"

// What a button draws on its face, a symbol or the focus dots: black or white, whichever stands
// out more from the face by the contrast ratio of web accessibility. One of the two always
// stands out at least 4.5:1.
QColor InkOn(TColor face);
