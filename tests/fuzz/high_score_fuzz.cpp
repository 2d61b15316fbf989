// The fuzz target of the high-score file: any bytes, any score and any player name give nine
// rewritten lines or a conversion error, never a crash or undefined behaviour. The same check
// replays the kept corpus under the ordinary tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Exceptions.h"
#include "platform/TextCodec.h"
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

// The table is the stored entries in their order with the new one put in at most once, and the
// rewritten file reads back as the same entries.
std::string CheckTable(std::string_view file, const std::string& entry,
                       const THighScoreTable& table) {
  THighScoreReader reader(file);
  THighScoreTable stored;
  for (std::string& e : stored) e = EntryOf(reader.ReadLine());

  bool same = table == stored;
  for (int at = 0; !same && at < TableSize; ++at) {
    if (table[at] != entry) continue;
    same = std::equal(table.begin(), table.begin() + at, stored.begin()) &&
           std::equal(table.begin() + at + 1, table.end(), stored.begin() + at);
  }
  if (!same) return "table is not the stored entries with the new one put in once";

  const std::string text = HighScoreFileText(table);
  THighScoreReader again(text);
  for (int i = 0; i < TableSize; ++i) {
    const std::string line = again.ReadLine();
    const std::string prefix = std::to_string(i + 1) + ". ";
    if (line.rfind(prefix, 0) != 0) return "rewritten line lacks its rank";
    if (EntryOf(line) != Trim(table[i])) return "rewritten line reads back differently";
  }
  if (!again.ReadLine().empty()) return "rewritten file has more than nine lines";
  return {};
}

}  // namespace

std::string FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const TFuzzCase c = ParseInput(input);
  if (std::string fault = CheckCodec(c.file); !fault.empty()) return fault;
  const std::string entry = NewEntry(c.score, c.player);
  try {
    return CheckTable(c.file, entry, PlaceNewEntry(c.file, c.score, entry));
  } catch (const EConvertError& error) {
    const std::string_view message = error.what();
    if (message.size() < 2 || message.front() != '\'' ||
        message.find("' is not a valid integer value") == std::string_view::npos)
      return "conversion error without its message";
    return {};
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = FuzzOneInput(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "high-score fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
