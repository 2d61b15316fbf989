#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <string>

#include "platform/base/Colors.h"
#include "platform/base/Font.h"
#include "platform/controls/Control.h"

// A single-line edit field. It never holds a line break: a paste or a drop inserts only the
// first line of its text at the cursor, and text set in any other way keeps only its first line.
// CR, LF, NEL and the line and paragraph separators all end a line. Without a length of its own
// it takes any length; with one, a longer paste, drop or typed text is cut there, never inside a
// character of two halves.
class TEdit : public QLineEdit, public TControl {
 public:
  TEdit(TComponent* owner, std::string name);

  // The text as UTF-8.
  std::string Text() const;
  void SetText(const std::string& text);
  void SetMaxLength(int characters);
  void SetColor(TColor color);
  void SetFont(const TFont& font);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  qsizetype Room() const;
  void PasteFirstLine(QClipboard::Mode mode);
};
