#include "platform/controls/TEdit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <limits>

#include "platform/controls/QtFont.h"

namespace {

bool IsLineBreak(QChar c) {
  return c == '\r' || c == '\n' || c == QChar(0x0085) || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator;
}

// The first line of the text, without the characters that would end or cut a line of a text
// file, and at most `limit` characters of it: a huge paste is looked at no further than the
// field takes.
QString FirstLine(QStringView text, qsizetype limit) {
  QString line;
  for (QChar c : text) {
    if (IsLineBreak(c) || line.size() == limit) break;
    if (c != QChar(0x1A)) line += c;
  }
  return line;
}

}  // namespace

TEdit::TEdit(TComponent* owner, std::string name)
    : QLineEdit(nullptr), TControl(owner, std::move(name), this) {
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString line = FirstLine(text, text.size());
    if (line != text) setText(line);
  });
}

std::string TEdit::Text() const {
  return text().toStdString();
}

void TEdit::SetText(const std::string& text) {
  setText(QString::fromStdString(text));
}

void TEdit::SetMaxLength(int units) {
  setMaxLength(units);
}

void TEdit::SetColor(TColor color) {
  ApplyBaseColor(*this, color);
}

void TEdit::SetFont(const TFont& font) {
  ApplyFont(*this, font);
}

// The UTF-16 units an insertion may add before the field's bound.
qsizetype TEdit::Room() const {
  return maxLength() - text().size() + selectedText().size();
}

qsizetype TEdit::InsertionPoint() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

// The field's own cut at its bound counts UTF-16 units and would keep a letter without its
// accent, half of an emoji sequence or half of a flag. The cut comes instead at the last
// boundary between grapheme clusters that fits, found in the field's text before the insertion
// and the new text together, since a cluster may begin before the insertion point.
TEdit::TInsertion TEdit::Insertable(QStringView offered, qsizetype at) const {
  const qsizetype room = Room();
  // Whether a cluster ends at the bound hangs on the whole character after it: two units.
  const QString line = FirstLine(offered, room + 2);
  if (line.size() <= room) return {line, at};
  const QString joined = text().first(at) + line;
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, joined);
  clusters.setPosition(at + room);
  const qsizetype cut = clusters.isAtBoundary() ? at + room : clusters.toPreviousBoundary();
  if (cut < at) return {QString(), cut};
  return {line.first(cut - at), at};
}

void TEdit::RemoveUnfinished(const TInsertion& insertion, qsizetype at) {
  if (insertion.From >= at) return;
  setSelection(static_cast<int>(insertion.From), static_cast<int>(at - insertion.From));
  del();
}

void TEdit::InsertCut(QStringView offered) {
  const qsizetype at = InsertionPoint();
  const TInsertion insertion = Insertable(offered, at);
  insert(insertion.Text);
  RemoveUnfinished(insertion, at);
}

void TEdit::PasteFirstLine(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (!text.isEmpty() || hasSelectedText()) InsertCut(text);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    PasteFirstLine(QClipboard::Clipboard);
    event->accept();
    return;
  }
  // Typed text that does not fit whole (a character of two halves, a letter with its accent, an
  // emoji sequence, or an accent alone after its letter) is cut like a paste.
  const QString typed = event->text();
  if (typed.size() > Room() && QChar::isPrint(typed.toUcs4().value(0))) {
    if (!isReadOnly()) InsertCut(typed);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// An input method's text is cut at the bound the same way, between characters.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (committed.size() <= Room()) return QLineEdit::inputMethodEvent(event);
  const qsizetype at = InsertionPoint();
  const TInsertion insertion = Insertable(committed, at);
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(insertion.Text, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
  RemoveUnfinished(insertion, at);
  event->accept();
}

// The middle button pastes the X selection.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteFirstLine(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// The menu's own Paste would insert every line; it pastes the first one instead. The toolkit
// connects that action by the slot's name, so it is found and disconnected by name too.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions())
    if (disconnect(action, SIGNAL(triggered(bool)), this, SLOT(paste())))
      connect(action, &QAction::triggered, this, [this] { PasteFirstLine(QClipboard::Clipboard); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// A drop is handled as usual, with only the first line of the dropped text.
void TEdit::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText()) return QLineEdit::dropEvent(event);
  const qsizetype at = cursorPositionAt(event->position().toPoint());
  const TInsertion insertion = Insertable(event->mimeData()->text(), at);
  QMimeData firstLine;
  firstLine.setText(insertion.Text);
  QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                 event->modifiers(), event->type());
  QLineEdit::dropEvent(&cut);
  RemoveUnfinished(insertion, at);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}
