#pragma once

#include <QWidget>
#include <string>

#include "platform/base/Colors.h"
#include "platform/base/Font.h"
#include "platform/controls/Control.h"

class QLineEdit;
class QAbstractButton;

// An integer entry box with up and down arrows at its right edge. Typing is free; the text is
// brought into MinValue … MaxValue when an arrow or the Up/Down key steps it and when the
// focus leaves it. A held arrow repeats after 400 ms, then every 100 ms.
class TSpinEdit : public QWidget, public TControl {
 public:
  TSpinEdit(TComponent* owner, std::string name);

  // The text read as a number within MinValue … MaxValue; text that is not a number reads
  // as MinValue.
  int Value() const;
  void SetValue(int value);
  std::string Text() const;
  void SetText(const std::string& text);
  void SetMinValue(int value);
  void SetMaxValue(int value);
  void SetIncrement(int step);
  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  int Increment() const { return FIncrement; }
  void SetColor(TColor color);
  void SetFont(const TFont& font);
  // The editor, which holds the focus, takes the name as well.
  void SetAccessibleName(const std::string& name) override;

  QLineEdit* Editor() const { return FEditor; }
  QAbstractButton* UpButton() const { return FUp; }
  QAbstractButton* DownButton() const { return FDown; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int direction);
  void BringIntoRange();

  QLineEdit* FEditor;
  QAbstractButton* FUp;
  QAbstractButton* FDown;
  int FMinValue = 0;
  int FMaxValue = 100;
  int FIncrement = 1;
};
