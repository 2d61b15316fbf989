#include <filesystem>

#include "platform/shell/Application.h"
#include "ui/Plinkar1.h"

void TForm1::FormActivate(TComponent*) {
  AppDir = std::filesystem::path(Application->ExeName()).parent_path().string() + "/";
  PrepareBoard();
  RefreshHighScores();
}
