// The fuzz target of the high-score file: any bytes, any score and any player name give the
// table or the conversion error that a second, plain reading of the rules expects, never a
// crash or undefined behaviour. The same check replays the kept corpus under the ordinary tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/TextCodec.h"
#include "scores/HighScoreTable.h"
#include "tests/fuzz/HighScoreFuzz.h"

namespace {

struct TFuzzCase {
  int score = 1000;
  std::string player = "Vostel";
  std::string_view file;
};

// The score display holds 0 … 9999; the edit field never holds CR, LF or 0x1A.
TFuzzCase ParseInput(std::string_view input) {
  TFuzzCase c;
  c.file = input;
  const std::size_t scoreEnd = input.find('\n');
  if (scoreEnd == std::string_view::npos) return c;
  const std::size_t playerEnd = input.find('\n', scoreEnd + 1);
  if (playerEnd == std::string_view::npos) return c;
  c.score = 0;
  for (char ch : input.substr(0, scoreEnd))
    if (ch >= '0' && ch <= '9') c.score = std::min(9999, c.score * 10 + (ch - '0'));
  c.player.clear();
  for (char ch : input.substr(scoreEnd + 1, playerEnd - scoreEnd - 1))
    if (ch != '\r' && ch != '\x1A') c.player += ch;
  c.file = input.substr(playerEnd + 1);
  return c;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// The shown text is always UTF-8, and UTF-8 bytes show as themselves.
std::string CheckCodec(std::string_view bytes) {
  const std::string text = DecodeText(bytes);
  if (!IsUtf8(text)) return "decoded text is not UTF-8";
  if (IsUtf8(bytes) && text != bytes) return "UTF-8 bytes changed by decoding";
  if (DecodeText(text) != text) return "decoded text does not decode to itself";
  return {};
}

// A second reading of the table's rules, written apart from scores/ and as plainly as they
// read, so a wrong placement or a wrong conversion there shows as a difference here.
struct TExpected {
  bool tooLong = false;      // a line is longer than any the game writes
  bool fails = false;        // a score field does not convert
  std::string failingField;  // the first one that does not, as its bytes
  THighScoreTable table;
};

bool IsControlOrSpace(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsControlOrSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsControlOrSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The nine lines: each ends at CR, an LF right after that CR is part of the line end, a 0x1A
// ends the data, and every line after the end reads as empty.
std::vector<std::string> NineLines(std::string_view file) {
  std::vector<std::string> lines;
  bool ended = false;
  while (lines.size() < 9) {
    if (ended) {
      lines.emplace_back();
      continue;
    }
    std::size_t end = 0;
    while (end < file.size() && file[end] != '\r' && file[end] != '\x1A') ++end;
    lines.emplace_back(file.substr(0, end));
    if (end < file.size() && file[end] == '\r') {
      file.remove_prefix(end + 1);
      if (!file.empty() && file.front() == '\n') file.remove_prefix(1);
    } else {
      ended = true;
    }
  }
  return lines;
}

// An optional sign and at least one digit, nothing else.
std::optional<int> Integer(const std::string& field) {
  std::size_t at = 0;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
  if (at == field.size()) return std::nullopt;
  int value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    value = value * 10 + (field[at] - '0');
  }
  return negative ? -value : value;
}

TExpected Expected(std::string_view file, int score, const std::string& newEntry) {
  TExpected expected;
  std::vector<std::string> entries;
  std::vector<int> scores;
  for (const std::string& line : NineLines(file)) {
    if (line.size() > MaxLineBytes) {
      expected.tooLong = true;
      return expected;
    }
    const std::string entry = line.size() > 3 ? Trimmed(std::string_view(line).substr(3)) : "";
    const std::string field = Trimmed(std::string_view(entry).substr(0, 4));
    const std::optional<int> value = Integer(field);
    if (!value) {
      expected.fails = true;
      expected.failingField = field;
      return expected;
    }
    entries.push_back(entry);
    scores.push_back(*value);
  }
  // Directly above the first stored entry with a lower score; the entry pushed to the tenth
  // place drops out.
  std::size_t place = 0;
  while (place < scores.size() && scores[place] >= score) ++place;
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), newEntry);
  for (int i = 0; i < TableSize; ++i) expected.table[i] = entries[i];
  return expected;
}

// How a conversion error quotes its field: as the list would show it, NUL as its symbol.
std::string Quoted(const std::string& field) {
  std::string shown;
  for (char c : DecodeText(field)) shown += c == '\0' ? std::string("\u2400") : std::string(1, c);
  return "'" + shown + "' is not a valid integer value";
}

// The shortest start of the file that the game reads for the entry.
std::string_view WhatTheGameReads(std::string_view file) {
  std::size_t low = 0, high = file.size();
  if (!HoldsNineLines(file)) return file;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (HoldsNineLines(file.substr(0, mid)))
      high = mid;
    else
      low = mid + 1;
  }
  return file.substr(0, low);
}

std::string Describe(const THighScoreTable& table) {
  std::string text;
  for (const std::string& entry : table) text += "[" + entry + "]";
  return text;
}

// The game's placement of the entry, on what it reads of the file, against the expectation.
std::string CheckPlacement(std::string_view file, int score, const std::string& entry) {
  const TExpected expected = Expected(file, score, entry);
  THighScoreTable table;
  try {
    table = PlaceNewEntry(WhatTheGameReads(file), score, entry);
  } catch (const EInOutError& error) {
    if (!expected.tooLong)
      return "I/O error where no line is too long: " + std::string(error.what());
    return {};
  } catch (const EConvertError& error) {
    if (expected.tooLong) return "conversion error before a line too long";
    if (!expected.fails)
      return "conversion error where every score converts: " + std::string(error.what());
    if (error.what() != Quoted(expected.failingField))
      return "conversion error quotes the wrong field: " + std::string(error.what()) +
             " instead of " + Quoted(expected.failingField);
    return {};
  }
  if (expected.tooLong) return "no I/O error for a line too long";
  if (expected.fails) return "no conversion error for the field '" + expected.failingField + "'";
  if (table != expected.table)
    return "wrong table " + Describe(table) + ", expected " + Describe(expected.table);

  // The rewritten file reads back as the same entries, each under its rank.
  const std::string text = HighScoreFileText(table);
  const std::vector<std::string> lines = NineLines(text);
  for (int i = 0; i < TableSize; ++i) {
    const std::string prefix = std::to_string(i + 1) + ". ";
    if (lines[i].rfind(prefix, 0) != 0) return "rewritten line lacks its rank";
    if (Trimmed(std::string_view(lines[i]).substr(3)) != Trimmed(table[i]))
      return "rewritten line reads back differently";
  }
  if (std::count(text.begin(), text.end(), '\r') != TableSize)
    return "rewritten file has more than nine lines";
  return {};
}

}  // namespace

std::string FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const TFuzzCase c = ParseInput(input);
  if (std::string fault = CheckCodec(c.file); !fault.empty()) return fault;
  return CheckPlacement(c.file, c.score, NewEntry(c.score, c.player));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = FuzzOneInput(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "high-score fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
