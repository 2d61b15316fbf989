#include <filesystem>

#include "platform/shell/Application.h"
#include "ui/Plinkar1.h"

void TForm1::FormActivate(TComponent*) {
  // A program file that cannot be found leaves the game without a folder: it then reads and
  // writes no file at all rather than some other folder's.
  const std::string exe = Application->ExeName();
  AppDir = exe.empty() ? std::string() : std::filesystem::path(exe).parent_path().string() + "/";
  PrepareBoard();
  RefreshHighScores();
}
