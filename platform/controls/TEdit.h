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
// it takes any length of UTF-16 units; with one, a longer paste, drop or typed text is cut at the
// last boundary between characters as the player sees them (grapheme clusters) that fits.
class TEdit : public QLineEdit, public TControl {
 public:
  TEdit(TComponent* owner, std::string name);

  // The text as UTF-8.
  std::string Text() const;
  void SetText(const std::string& text);
  void SetMaxLength(int units);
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
  // Where an inserted text goes: in place of the selection, or at the cursor.
  qsizetype InsertionPoint() const;
  // What of an offered text goes in at a place: its first line, as much of it as the bound
  // leaves room for, cut between two characters as the player sees them. Where the text would
  // only finish a character that the field holds before that place (an accent after its letter)
  // and does not fit, the cut falls before that character: `From` is where it begins, and it
  // goes, so the field never ends in a letter without its accent.
  struct TInsertion {
    QString Text;
    qsizetype From;
  };
  TInsertion Insertable(QStringView offered, qsizetype at) const;
  // Takes away the unfinished character of an insertion whose cut fell before `at`.
  void RemoveUnfinished(const TInsertion& insertion, qsizetype at);
  // Inserts what of `offered` fits in place of the selection, or at the cursor.
  void InsertCut(QStringView offered);
  void PasteFirstLine(QClipboard::Mode mode);
};
