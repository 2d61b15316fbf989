#include <filesystem>

#include "platform/files/PlayersFolder.h"
#include "platform/shell/Application.h"
#include "scores/HighScoreTable.h"
#include "ui/Plinkar1.h"

void TForm1::FormActivate(TComponent*) {
  // A program file that cannot be found leaves the game without a folder: it then reads and
  // writes no file at all rather than some other folder's.
  const std::string exe = Application->ExeName();
  AppDir = exe.empty() ? std::string() : std::filesystem::path(exe).parent_path().string() + "/";
  // A player who may not write beside the program (a system-wide or read-only install) keeps
  // a table of their own. The choice holds for the whole run, as AppDir does.
  HighScoreDir =
      AppDir.empty() ? std::string() : FolderForPlayersFile(AppDir, HighScoreFileName, "plinkar");
  PrepareBoard();
  RefreshHighScores();
}
