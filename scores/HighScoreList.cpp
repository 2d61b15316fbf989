#include "platform/Exceptions.h"
#include "platform/TEdit.h"
#include "platform/TMemo.h"
#include "platform/TVrNum.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "scores/HighScoreTable.h"
#include "ui/Plinkar1.h"

void TForm1::RefreshHighScores() {
  const std::string path = AppDir + HighScoreFileName;
  if (!FileExists(path)) WriteFileAtomically(path, DefaultHighScoreFile());
  Memo1->Clear();
  Memo1->LoadFromFile(path);
}

bool TForm1::SaveScore() {
  const int score = vScore->Value();
  const std::string entry = NewEntry(score, EncodeText(Edit1->Text()));
  const std::string path = AppDir + HighScoreFileName;
  const THighScoreTable table = PlaceNewEntry(ReadFileBytes(path), score, entry);
  Memo1->Clear();
  try {
    WriteFileAtomically(path, HighScoreFileText(table));
  } catch (const EInOutError&) {
    // The old file is still whole: the list shows it again while the error goes on to the
    // error display.
    Memo1->LoadFromFile(path);
    throw;
  }
  Memo1->LoadFromFile(path);
  return true;
}
