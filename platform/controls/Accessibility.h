#pragma once

class QWidget;

// How the controls that draw themselves appear to a screen reader, through Qt's accessibility
// interfaces: a colour button is a button named by its caption (or the name it was given)
// with its colour's description in front, a number display shows its value, a label its
// caption. Controls call UseAccessibleControls once they exist.
void UseAccessibleControls();

// Tells a listening screen reader that the control's name or value has changed. Nothing is
// built or sent while no reader listens, so a move's 140 recolourings cost nothing extra.
void NotifyNameChanged(QWidget* control);
void NotifyValueChanged(QWidget* control, int value);
