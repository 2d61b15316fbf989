#include "platform/controls/TMemo.h"

#include <QTextBlock>

#include "platform/base/Exceptions.h"
#include "platform/base/TextCodec.h"
#include "platform/controls/QtFont.h"
#include "platform/files/FileService.h"
#include "platform/files/ShownPath.h"

namespace {

// A list is for reading at a glance, and laying out a long line costs time that grows faster
// than the line: only the start of a file is loaded, and of that only so many lines and so many
// characters of each are shown. The nine lines the game writes are far inside these bounds.
constexpr std::size_t LoadedBytes = 64 * 1024;
constexpr std::size_t ShownLines = 100;
constexpr std::size_t ShownCharactersPerLine = 500;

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

// The line cut after `count` characters; UTF-8 text stays whole characters.
std::string FirstCharacters(const std::string& line, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t shown = 0; end < line.size() && shown < count; ++shown) {
    ++end;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
  }
  return line.substr(0, end);
}

// The text box would start a new line at these separators; the list splits only at CR and LF,
// so they show as spaces.
std::string OnOneLine(std::string_view line) {
  constexpr std::string_view LineSeparator = "\u2028", ParagraphSeparator = "\u2029";
  std::string shown;
  shown.reserve(line.size());
  while (!line.empty()) {
    if (line.starts_with(LineSeparator) || line.starts_with(ParagraphSeparator)) {
      shown += ' ';
      line.remove_prefix(LineSeparator.size());
    } else {
      shown += line.front();
      line.remove_prefix(1);
    }
  }
  return shown;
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
  try {
    bytes = ReadFileStart(path, LoadedBytes);
  } catch (const EInOutError&) {
    throw EFOpenError("Cannot open file " + ShownPath(path));
  }
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() > ShownLines) lines.resize(ShownLines);
  for (std::string& line : lines)
    line = OnOneLine(FirstCharacters(DecodeText(line), ShownCharactersPerLine));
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
