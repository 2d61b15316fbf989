/*
 * Reads the nine entries out of the high-score file's bytes, puts a finished game's entry among
 * them and writes the table back as text. PlaceNewEntry drives the reading: it pulls nine lines in
 * order from one THighScoreReader, strips the rank with EntryOf and compares the score from
 * EntryScore. Ranks are not kept in between, since HighScoreFileText numbers the entries afresh.
 * HoldsNineLines has to agree with ReadLine on line ends and length, because it decides how much
 * of the file is read.
 */
#include "scores/HighScoreTable.h"

#include <cerrno>
#include <optional>

#include "platform/base/Exceptions.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextCodec.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EndOfData = '\x1A';

// The field as the list would show it. A message ends at its first NUL, so a NUL in the field
// shows as the symbol for it.
std::string Printable(std::string_view field) {
  std::string text;
  for (char c : DecodeText(field)) text += c == '\0' ? std::string("\u2400") : std::string(1, c);
  return text;
}

}  // namespace

std::string DefaultHighScoreFile() {
  THighScoreTable entries;
  for (int i = 0; i < TableSize; ++i) entries[i] = NewEntry(1000 - 100 * i, "Vostel");
  return HighScoreFileText(entries);
}

std::string THighScoreReader::ReadLine() {
  if (FEnded) return {};
  const std::size_t start = FPos;
  while (FPos < FBytes.size() && FBytes[FPos] != CR && FBytes[FPos] != EndOfData) ++FPos;
  if (FPos - start > MaxLineBytes)
    throw EInOutError(std::string("Line too long in ") + HighScoreFileName, EFBIG);
  std::string line(FBytes.substr(start, FPos - start));
  if (FPos < FBytes.size() && FBytes[FPos] == CR) {
    ++FPos;
    if (FPos < FBytes.size() && FBytes[FPos] == LF) ++FPos;
  } else {
    // The text before the end still comes back as a line; only the calls after this one return
    // empty.
    FEnded = true;
  }
  return line;
}

bool HoldsNineLines(std::string_view bytes) {
  int lineEnds = 0;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == EndOfData) return true;
    if (bytes[i] == CR) {
      // The ninth CR is enough without its LF, as no line after it is read.
      if (++lineEnds == TableSize) return true;
      lineStart = i + 1;
    } else if (bytes[i] == LF && i == lineStart && i > 0 && bytes[i - 1] == CR) {
      lineStart = i + 1;  // the LF belongs to the line end before it
    } else if (i + 1 - lineStart > MaxLineBytes) {
      return true;
    }
  }
  return false;
}

int StrToInt(std::string_view text) {
  const std::optional<int> value = ParseInteger(text);
  if (!value) throw EConvertError("'" + Printable(text) + "' is not a valid integer value");
  return *value;
}

std::string EntryOf(std::string_view line) {
  // substr throws when it starts past the end, so a shorter line has to give an empty entry.
  return line.size() > 3 ? std::string(Trim(line.substr(3))) : std::string();
}

int EntryScore(std::string_view entry) {
  return StrToInt(Trim(entry.substr(0, 4)));
}

std::string NewEntry(int score, std::string_view player) {
  return std::to_string(score) + " - " + std::string(player);
}

THighScoreTable PlaceNewEntry(std::string_view fileBytes, int score, const std::string& newEntry) {
  THighScoreReader file(fileBytes);
  std::array<std::string, TableSize + 2> slot;  // slots 1 … 10; the tenth is dropped
  int k = 0;
  bool placed = false;
  for (int line = 0; line < TableSize; ++line) {
    const std::string entry = EntryOf(file.ReadLine());
    ++k;
    const int entryScore = EntryScore(entry);
    // An equal score stays above the new one. With 950 against the default table, 1000 keeps slot
    // 1, the new entry takes slot 2, 900 moves to slot 3 and 200 lands in slot 10; with 100
    // nothing moves.
    if (!placed && entryScore < score) {
      slot[k] = newEntry;
      ++k;
      placed = true;
    }
    slot[k] = entry;
  }
  THighScoreTable table;
  for (int i = 0; i < TableSize; ++i) table[i] = slot[i + 1];
  return table;
}

std::string HighScoreFileText(const THighScoreTable& entries) {
  std::string text;
  for (int i = 0; i < TableSize; ++i) text += std::to_string(i + 1) + ". " + entries[i] + "\r\n";
  return text;
}
