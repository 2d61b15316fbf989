#pragma once

#include <string>

class QWidget;

// How the controls that draw themselves appear to a screen reader, through Qt's accessibility
// interfaces: a colour button is a button named by its caption (or the name it was given)
// with its colour's description in front, a number display shows its value, a label its
// caption. Controls call UseAccessibleControls once they exist.
void UseAccessibleControls();

// Tells a listening screen reader that the control's name or value has changed (the name not
// for the control with the focus; see TFocusNews). Nothing is built or sent while no reader
// listens, so a move's 140 recolourings cost nothing extra.
void NotifyNameChanged(QWidget* control);
void NotifyValueChanged(QWidget* control, int value);

// What a move or a deal did, told to a listening screen reader together with the control that
// has the focus once the change is over: "maroon, column 3, row 7 push button. 137 blocks
// left, score 90". Orca 43 drops the name changes Qt 6.4 sends (their data is an object
// reference, not the new name), so the news travels as the focused control's description,
// and the control is presented again as a new focus: when the focus moved while the news was
// held, Qt's own focus event does it; when it stayed, the control's accessible object is
// replaced by a new one (new id) and a focus event is sent for it. The news is dropped when
// the focus moves on. Nothing is built or sent while no reader listens.
class TFocusNews {
 public:
  TFocusNews();   // notes the control that has the focus now
  ~TFocusNews();  // presents the control that has the focus then, with the news
  // `make` gives the news; it is called only while a reader listens.
  template <class Make>
  void Set(Make make) {
    if (Listening()) Keep(make());
  }
  TFocusNews(const TFocusNews&) = delete;
  TFocusNews& operator=(const TFocusNews&) = delete;

 private:
  static bool Listening();
  void Keep(const std::string& news);
  QWidget* FFocusBefore = nullptr;
  bool FKept = false;
};
