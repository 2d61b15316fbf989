#pragma once

// The game's main window on any desktop, played by keyboard as a player would: the board's
// picture waited for, a deal by Tab and Space, arrow walks to a group and moves judged by the
// board they leave.

#include <optional>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/ScreenBoard.h"

class DesktopGame {
 public:
  DesktopGame(Desktop& desktop, ChildProcess& program) : FDesktop(desktop), FProgram(program) {}

  // Waits for the main window; false when the program ends first or it does not show.
  bool WaitForWindow();
  const DesktopWindow& Window() const { return *FMain; }
  // Waits until the main window has the keyboard; false when it does not get it.
  bool WaitForKeyboard();

  Grab GrabBoard();
  // Waits for the board's picture with no block on it, standing still, which every later read
  // compares with.
  bool WaitForPicture();
  // A few Tabs bring the focus to START GAME, and Space there deals a full board. What went
  // wrong when it did not; empty when it did.
  std::string Deal();
  // Presses the arrow key and waits until the focus shows where the key must take it.
  std::string Arrow(const ArrowStep& step);
  // Walks to a block of a group and plays it with Space; the board must show what the move
  // makes of it.
  std::string PlayMove();
  // Plays move after move up to the last one, which ends the game; its message is the caller's
  // to find. What went wrong when a move did not come; empty when the last one was played.
  std::string PlayToTheEnd();

  const Cells& Board() const { return FBoard; }

 private:
  Desktop& FDesktop;
  ChildProcess& FProgram;
  std::optional<DesktopWindow> FMain;
  std::optional<Grab> FPicture;
  Cells FBoard{};
  CellPosition FFocus;
};

// The rectangle `area` of the window's own pixels, on the screen.
WindowGeometry Inside(const DesktopWindow& window, const Rect& area);
