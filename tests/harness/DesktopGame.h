#pragma once

// The game's main window on any desktop, played by keyboard as a player would: the board's
// picture waited for, a deal by Tab and Space, arrow walks to a group and moves judged by the
// board they leave.

#include <functional>
#include <optional>
#include <string>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/ScreenBoard.h"

// What a player waits for between the keys of a move, beside the board's picture: a screen
// reader's words, say. Each says what went wrong; empty when all was well.
struct BetweenKeys {
  // The focus is on the block at `at` of `board`, where arrow keys took it when `walked`;
  // Space comes next.
  std::function<std::string(const Cells& board, CellPosition at, bool walked)> Reached;
  // A move that leaves another shows: the board it made, the focus on the block at `focus`.
  std::function<std::string(const Cells& board, CellPosition focus)> Moved;
};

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
  const Grab& Picture() const { return *FPicture; }
  // A few Tabs bring the focus to START GAME, and Space there deals a full board; one arrow key
  // from there reaches the board. What went wrong when it did not; empty when it did.
  std::string Deal();
  // The Tabs alone: until START GAME shows the focus.
  std::string TabToStart();
  // Waits for a full board, the one moves are played on from then on. What the board showed
  // when none came; empty when one did.
  std::string WaitForFullBoard();
  // Presses the arrow key and waits until the focus shows where the key must take it.
  std::string Arrow(const ArrowStep& step);
  // Walks to a block of a group and plays it with Space; the board must show what the move
  // makes of it. `listen` waits for what else a player hears on the way.
  std::string PlayMove(const BetweenKeys& listen = {});
  // Plays move after move up to the last one, which ends the game; its message is the caller's
  // to find. What went wrong when a move did not come; empty when the last one was played.
  std::string PlayToTheEnd(const BetweenKeys& listen = {});

  // Waits until a message of the game's has the keyboard, presses Return on it and waits for it
  // to go. What went wrong when it did not; empty when it went.
  std::string CloseMessage();

  const Cells& Board() const { return FBoard; }

 private:
  // The arrow keys to the block at `move`, and what the player waits for there.
  std::string WalkTo(CellPosition move, const BetweenKeys& listen);

  Desktop& FDesktop;
  ChildProcess& FProgram;
  std::optional<DesktopWindow> FMain;
  std::optional<Grab> FPicture;
  Cells FBoard{};
  CellPosition FFocus;
};

// The rectangle `area` of the window's own pixels, on the screen.
WindowGeometry Inside(const DesktopWindow& window, const Rect& area);
