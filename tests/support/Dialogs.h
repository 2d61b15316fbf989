#pragma once

#include <QString>
#include <Qt>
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

// Like AnswerNextDialog, for every dialog that opens until the returned guard is destroyed.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(Qt::Key key = Qt::Key_Return);
  ~DialogAnswerer();
  const std::vector<AnsweredDialog>& Seen() const { return FSeen; }

 private:
  std::vector<AnsweredDialog> FSeen;
  QTimer* FTimer;
};
