#include "platform/controls/TEdit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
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

// The first line of the text, without characters that would end or cut a line of a text file.
QString FirstLine(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && !IsLineBreak(text[end])) ++end;
  QString line = text.left(end);
  line.remove(QChar(0x1A));
  return line;
}

}  // namespace

TEdit::TEdit(TComponent* owner, std::string name)
    : QLineEdit(nullptr), TControl(owner, std::move(name), this) {
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString line = FirstLine(text);
    if (line != text) setText(line);
  });
}

std::string TEdit::Text() const {
  return text().toStdString();
}

void TEdit::SetText(const std::string& text) {
  setText(QString::fromStdString(text));
}

void TEdit::SetColor(TColor color) {
  ApplyBaseColor(*this, color);
}

void TEdit::SetFont(const TFont& font) {
  ApplyFont(*this, font);
}

void TEdit::PasteFirstLine(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (!text.isEmpty() || hasSelectedText()) insert(FirstLine(text));
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    PasteFirstLine(QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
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
  firstLine.setText(FirstLine(event->mimeData()->text()));
  QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                 event->modifiers(), event->type());
  QLineEdit::dropEvent(&cut);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}
