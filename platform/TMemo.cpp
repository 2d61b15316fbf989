#include "platform/TMemo.h"

#include <QTextBlock>

#include "platform/Exceptions.h"
#include "platform/QtFont.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace {

// The lines of a text, split at CR, LF or CR LF; a line end at the very end opens no new line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') {
      ++start;
      if (start < text.size() && text[start] == '\n') ++start;
    } else if (start < text.size()) {
      ++start;
    }
  }
  return lines;
}

}  // namespace

TMemo::TMemo(TComponent* owner, std::string name)
    : QPlainTextEdit(nullptr), TControl(owner, std::move(name), this) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setReadOnly(false);
  setTabChangesFocus(true);  // Tab moves on through the window, as in every other control
}

void TMemo::Clear() {
  clear();
}

void TMemo::LoadFromFile(const std::string& path) {
  std::string bytes;
  if (TryReadFileBytes(path, bytes) != 0) throw EFOpenError("Cannot open file " + path);
  std::vector<std::string> lines = SplitLines(bytes);
  for (std::string& line : lines) line = DecodeText(line);
  SetLines(lines);
}

std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> lines;
  if (document()->isEmpty()) return lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  setPlainText(text.join('\n'));
}

void TMemo::SetColor(TColor color) {
  ApplyBaseColor(*this, color);
}

void TMemo::SetFont(const TFont& font) {
  ApplyFont(*this, font);
}
