#pragma once

// The game's main window on a private X server, played through real clicks as a player would:
// a deal, moves judged by the board they leave, and the end message closed with Return.

#include <chrono>
#include <optional>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/XSession.h"

class ScreenGame {
 public:
  // Waits for the program's main window and its board with every cell hidden; throws when
  // they do not show within `timeout`.
  ScreenGame(XSession& x, ProgramRun& run, std::chrono::milliseconds timeout);

  Window MainWindow() const { return FWindow; }
  Grab GrabBoard() const;
  Cells ReadBoard() const { return ReadCells(GrabBoard(), *FPicture); }
  // The end-of-game message, when one shows.
  std::optional<Window> FindMessage() const;

  // Presses START GAME and waits for a full board; false when none shows within `timeout`.
  bool Deal(std::chrono::milliseconds timeout);
  // Clicks the cell and waits until the board shows what the move makes of `board`, or an end
  // message shows; false when neither happens within `timeout`. `board` becomes the result.
  bool PlayMove(Cells& board, CellPosition at, std::chrono::milliseconds timeout);
  // Plays moves until the game ends and closes its message with Return; false when a move or
  // the message does not come within `timeout`.
  bool PlayToTheEnd(std::chrono::milliseconds timeout);

 private:
  void ClickInSidePanel(int x, int y);

  XSession& FX;
  Window FWindow = None;
  WindowGeometry FGeometry;
  std::optional<Grab> FPicture;  // the board panel with every cell hidden
  int FClicks = 0;
};
