#include <cerrno>

#include "platform/base/Exceptions.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TVrNum.h"
#include "platform/files/FileReader.h"
#include "platform/files/FileService.h"
#include "platform/files/PlayersFolder.h"
#include "scores/HighScoreTable.h"
#include "ui/Plinkar1.h"

namespace {

// A player's first table is a copy of the one beside the program, an administrator's starting
// table say, where there is one to read; it is read as the entry reads a table, and only a
// regular file is. Otherwise it holds the defaults.
std::string FirstHighScoreFile(const std::string& programFolder) {
  const TFileStart beside =
      ReadRegularFile(programFolder + HighScoreFileName, {NoByteLimit, false, HoldsNineLines});
  return beside.Outcome == TReadOutcome::Read ? beside.Bytes : DefaultHighScoreFile();
}

}  // namespace

std::string TForm1::HighScorePath() const {
  if (HighScoreDir.empty()) throw EInOutError("The program's folder cannot be found", ENOENT);
  return HighScoreDir + HighScoreFileName;
}

void TForm1::RefreshHighScores() {
  const std::string path = HighScorePath();
  if (!FileExists(path)) {
    MakeFolder(HighScoreDir);  // a player's own folder is made at their first start
    WriteFileAtomically(path, FirstHighScoreFile(AppDir));
  }
  Memo1->Clear();
  Memo1->LoadFromFile(path);
}

bool TForm1::SaveScore() {
  EnterInTable(vScore->Value(), Edit1->Text());
  Memo1->Clear();
  Memo1->LoadFromFile(HighScorePath());
  return true;
}

void TForm1::EnterInTable(int score, const std::string& player) {
  const std::string entry = NewEntry(score, player);
  const std::string path = HighScorePath();
  // Another copy of the game ending at the same moment waits until this one's table is in
  // place, and then reads it, so neither entry is lost.
  const TFolderLock lock(path);
  // Only as much as the nine lines take is read, however large the file.
  const THighScoreTable table =
      PlaceNewEntry(ReadFileStart(path, NoByteLimit, HoldsNineLines), score, entry);
  // The new table replaces the old file whole or not at all; when it fails the list keeps
  // showing the old table and the error goes on to the error display.
  WriteFileAtomically(path, HighScoreFileText(table));
}
