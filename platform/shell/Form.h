#pragma once

#include <QWidget>
#include <string>

#include "platform/base/Colors.h"
#include "platform/controls/Control.h"

// A top-level window. It owns every control of its design and lays out the aligned ones.
class TForm : public QWidget, public TWinControl {
 public:
  explicit TForm(std::string name);

  void SetCaption(const std::string& caption);
  void SetClientSize(int width, int height);
  void SetColor(TColor color);
  // Shows the window; the first time it is placed in the middle of the desktop.
  void Show();

  // Fires once per run, when the window first becomes active at start-up.
  TNotifyEvent OnActivate;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool FPlaced = false;
  bool FActivated = false;
};
