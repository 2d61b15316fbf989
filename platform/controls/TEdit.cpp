#include "platform/controls/TEdit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <limits>

#include "platform/controls/QtFont.h"

namespace {

bool IsLineBreak(QChar c) {
  return c == '\r' || c == '\n' || c == QChar(0x0085) || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator;
}

// The first line of the text, at most `limit` characters of it, without characters that would
// end or cut a line of a text file. A huge paste is looked at no further than the field takes,
// and a character of two halves is never cut apart.
QString FirstLine(QStringView text, qsizetype limit) {
  qsizetype end = 0;
  while (end < text.size() && end < limit && !IsLineBreak(text[end])) ++end;
  if (end == limit && end > 0 && end < text.size() && text[end - 1].isHighSurrogate()) --end;
  QString line = text.first(end).toString();
  line.remove(QChar(0x1A));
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

void TEdit::SetMaxLength(int characters) {
  setMaxLength(characters);
}

void TEdit::SetColor(TColor color) {
  ApplyBaseColor(*this, color);
}

void TEdit::SetFont(const TFont& font) {
  ApplyFont(*this, font);
}

// The characters a paste may add: the field's own cut would split a character of two halves.
qsizetype TEdit::Room() const {
  return maxLength() - text().size() + selectedText().size();
}

void TEdit::PasteFirstLine(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (!text.isEmpty() || hasSelectedText()) insert(FirstLine(text, Room()));
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    PasteFirstLine(QClipboard::Clipboard);
    event->accept();
    return;
  }
  // A typed character of two halves that does not fit whole: the field's own cut at its bound
  // would keep the first half alone.
  const QString typed = event->text();
  if (typed.size() > Room() && typed.front().isHighSurrogate()) {
    if (!isReadOnly()) insert(FirstLine(typed, Room()));
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// An input method's text is cut at the bound the same way, between characters.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (committed.size() <= Room()) return QLineEdit::inputMethodEvent(event);
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(FirstLine(committed, Room()), event->replacementStart(),
                      event->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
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
  QMimeData firstLine;
  firstLine.setText(FirstLine(event->mimeData()->text(), Room()));
  QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                 event->modifiers(), event->type());
  QLineEdit::dropEvent(&cut);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}
