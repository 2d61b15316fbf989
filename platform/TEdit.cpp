#include "platform/TEdit.h"

#include <QRegularExpression>

#include "platform/QtFont.h"

namespace {

// The first line of the text, without characters that would end or cut a line of a text file.
QString SingleLine(const QString& text) {
  QString line = text.section(QRegularExpression("[\r\n]"), 0, 0);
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
