#include "platform/TEdit.h"

#include "platform/QtFont.h"

namespace {

// The first line of the text, without characters that would end or cut a line of a text file.
QString SingleLine(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  QString line = text.left(end);
  line.remove(QChar(0x1A));
  return line;
}

}  // namespace

TEdit::TEdit(TComponent* owner, std::string name)
    : QLineEdit(nullptr), TControl(owner, std::move(name), this) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString line = SingleLine(text);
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
