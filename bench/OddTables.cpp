/*
 * Swaps the table in a folder for an awkward one: whatever holds the name is removed, then the
 * kind decides whether a special file, a directory or a large regular file takes its place.
 */
#include "bench/OddTables.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/HighScoreTables.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;

namespace {

void WriteRepeated(const fs::path& file, const std::string& start, const std::string& piece,
                   std::size_t bytes) {
  WriteFileBytes(file, start);
  // A mebibyte's worth of pieces at a time: the files reach hundreds of them.
  std::string pieces;
  while (pieces.size() < (std::size_t{1} << 20)) pieces += piece;
  // Only whole blocks are appended, so the size can overshoot: 17-byte filler lines make blocks of
  // 1048577 bytes, and 100 of them end 100 bytes past 100 MiB.
  for (std::size_t written = 0; written < bytes; written += pieces.size())
    WriteFileBytes(file, pieces, FileWrite::Append);
}

}  // namespace

void PlaceOddTable(const std::string& kind, const fs::path& folder) {
  const fs::path table = folder / "plinkar.hs";
  // Clears a folder or a link left by an earlier kind, without following the link; mkfifo and
  // create_symlink fail on an existing name.
  fs::remove_all(table);
  if (kind == "fifo") {
    if (::mkfifo(table.c_str(), 0644) != 0) throw std::runtime_error("cannot make a FIFO");
  } else if (kind == "dev-zero") {
    fs::create_symlink("/dev/zero", table);
  } else if (kind == "folder") {
    fs::create_directory(table);
  } else if (kind == "1g-sparse") {
    WriteFileBytes(table, DefaultTable);
    if (::truncate(table.c_str(), off_t{1} << 30) != 0)
      throw std::runtime_error("cannot make a sparse file");
  } else if (kind == "100m") {
    WriteRepeated(table, DefaultTable, "9. 100 - Filler\r\n", std::size_t{100} << 20);
  } else if (kind == "line-1m" || kind == "line-10m") {
    // No piece holds a line end, so the file stays one line.
    WriteRepeated(table, "", std::string(1024, 'x'), (kind == "line-1m" ? 1 : 10) << 20);
  } else {
    throw std::invalid_argument("no such odd table: " + kind);
  }
}
