#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class QTimer;

// What a test saw of a modal dialog it answered.
struct AnsweredDialog {
  QString objectName;  // "MessageDialog" or "ErrorDisplay"
  QString title;
  QString text;
};

// Arranges for the next modal dialog to be answered with a real key press (Enter by
// default) as soon as it is open, and records what it showed into *seen.
void AnswerNextDialog(AnsweredDialog* seen, Qt::Key key = Qt::Key_Return);

// Like AnswerNextDialog, for every dialog that opens while it lives. onOpen runs while the
// dialog is still open, before the key is pressed.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::function<void(const AnsweredDialog&)> onOpen = {},
                          Qt::Key key = Qt::Key_Return);
  ~DialogAnswerer();
  const std::vector<AnsweredDialog>& Seen() const { return FSeen; }

 private:
  std::vector<AnsweredDialog> FSeen;
  QTimer* FTimer;
};
