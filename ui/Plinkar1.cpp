/*
 * Builds the controls at construction and reaches cells through their component-list positions,
 * without stored pointers.
 */
#include "ui/Plinkar1.h"

#include "platform/controls/TColorButton.h"

TForm1::TForm1() : TForm("Form1") {
  CreateDesign();
}

TColorButton& TForm1::Cell(int column, int row) const {
  return *static_cast<TColorButton*>(Components(CellIndex[column][row]));
}
