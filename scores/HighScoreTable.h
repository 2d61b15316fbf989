#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The rules of the high-score file, on its bytes. The file holds nine lines
// "<rank>. <score> - <player>", each ended by CR LF; nothing here touches a file or a control.

inline constexpr const char* HighScoreFileName = "plinkar.hs";
inline constexpr int TableSize = 9;

// The player's name takes at most this many UTF-16 units, cut back to the last whole character
// as the player sees it: far more than a name needs, and the list shows 500 of a line. It bounds
// every line the game writes: a rank, a score of at most four digits, the separator and the
// name, each unit of it at most three bytes in UTF-8 (a character of two units takes four).
inline constexpr int MaxPlayerNameLength = 1000;
inline constexpr std::size_t MaxLineBytes = 3 + 4 + 3 + 3 * MaxPlayerNameLength;

using THighScoreTable = std::array<std::string, TableSize>;

// The file the game writes when there is none: 1000 down to 200, all by Vostel.
std::string DefaultHighScoreFile();

// Reads a text file's lines the way the game's runtime does: a line ends at CR, and an LF
// directly after that CR belongs to the line end; any other LF is an ordinary character. A byte
// 0x1A ends the data, and every line after the end of the data reads as empty. A line longer
// than any the game writes (MaxLineBytes) is no table of the game's: it raises EInOutError, so
// a huge file costs no more than its first such line.
class THighScoreReader {
 public:
  explicit THighScoreReader(std::string_view bytes) : FBytes(bytes) {}
  std::string ReadLine();

 private:
  std::string_view FBytes;
  std::size_t FPos = 0;
  bool FEnded = false;
};

// Whether the bytes hold all that reading the nine lines of the table takes: nine line ends, the
// end of the data before them, or a line too long to read. The reader never looks past that
// point.
bool HoldsNineLines(std::string_view bytes);

// A signed decimal integer (ParseInteger); anything else raises EConvertError quoting the text.
int StrToInt(std::string_view text);

// A line's entry: everything from its 4th character on, trimmed. The first three characters are
// taken to be the rank, whatever they are.
std::string EntryOf(std::string_view line);
// An entry's score: its first four characters, trimmed and converted.
int EntryScore(std::string_view entry);

// The new entry of a finished game: "<score> - <player>".
std::string NewEntry(int score, std::string_view player);

// Reads the nine lines of the file and places the new entry directly above the first stored
// entry whose score is lower than the new score, once at most; the entry pushed past the ninth
// place drops out. Raises EConvertError when a stored score does not convert.
THighScoreTable PlaceNewEntry(std::string_view fileBytes, int score, const std::string& newEntry);

// The file's bytes for the table: each entry with its rank 1 to 9, each line ended by CR LF.
std::string HighScoreFileText(const THighScoreTable& entries);
