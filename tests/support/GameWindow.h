#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"
#include "ui/Plinkar1.h"

// The game's real window, shown on the offscreen platform and activated as if the program file
// sat in a fresh temporary folder: activation finds its data folder there and makes a new
// default high-score table in it, so no test reads another's or a real high-score file.
class GameWindow {
 public:
  GameWindow();
  ~GameWindow();

  TForm1& Form() { return *FForm; }
  TForm1* operator->() { return FForm.get(); }
  const std::string& DataDir() const { return FDataDir; }

  // Lays out a board spelt in tests/support/BoardLetters.h. The counter and BlocksLeft are set to
  // the number of blocks.
  void SetBoard(const std::vector<std::string>& rows);
  // The board in the same letters. A cell that breaks the rule "hidden exactly when white"
  // shows as 'W' (white but visible) or '?' (hidden but coloured).
  std::vector<std::string> Board() const;
  // A real left click in the middle of the cell.
  void Click(int column, int row);
  // Makes the window the active one, which the keyboard needs; false when it does not become so.
  bool Activate();

 private:
  std::unique_ptr<TForm1> FForm;
  TemporaryFolder FDir;
  std::string FDataDir;
};

// Makes every pause end at once: each reading of the clock is 1000 ms after the previous one.
class FastClock {
 public:
  FastClock();
  ~FastClock();
};

// An empty row, and a full board of red and yellow in which no two neighbours are equal.
inline const std::string EmptyRow = "..............";
std::vector<std::string> Checkerboard();

char LetterOf(TColor colour);
TColor ColourOf(char letter);
