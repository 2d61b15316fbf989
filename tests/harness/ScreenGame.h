#pragma once

// The game's main window on any screen, played as a player would: by keyboard, with a deal by
// Tab and Space, arrow walks to a group and moves judged by the board they leave, or by clicks
// on START GAME and the blocks; the board read from its picture, and the messages closed with
// Return.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "assets/SoundCues.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/GameScreen.h"
#include "tests/harness/ProgramCopy.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"

// What a player waits for between the keys of a move, beside the board's picture: a screen
// reader's words, say. Each says what went wrong; empty when all was well.
struct BetweenKeys {
  // The focus is on the block at `at` of `board`, where arrow keys took it when `walked`;
  // Space comes next.
  std::function<std::string(const Cells& board, CellPosition at, bool walked)> Reached;
  // A move that leaves another shows: the board it made, the focus on the block at `focus`.
  std::function<std::string(const Cells& board, CellPosition focus)> Moved;
};

class ScreenGame {
 public:
  ScreenGame(GameScreen& screen, ChildProcess& program) : FScreen(screen), FProgram(program) {}

  // Waits for the main window; false when the program ends first or it does not show.
  bool WaitForWindow(std::chrono::milliseconds timeout = screen_waits::StartTimeout);
  // The main window as it was last seen.
  const DesktopWindow& MainWindow() const { return *FMain; }
  // Where the window's own pixels are now: a window manager may move it after it maps.
  WindowGeometry Geometry();
  // Waits until the main window has the keyboard; false when it does not get it.
  bool WaitForKeyboard();

  Grab GrabBoard();
  // A rectangle of the side panel.
  Grab GrabSidePanel(const Rect& area);
  // Waits for the board's picture with no block on it, standing still, which every later read
  // compares with; nothing when it does not show.
  std::optional<Grab> WaitForPicture();
  const Grab& Picture() const { return *FPicture; }
  // The board read against the picture.
  Cells ReadBoard() { return ReadCells(GrabBoard(), *FPicture); }
  // A message of the game's, when one shows.
  std::optional<DesktopWindow> FindMessage() { return FScreen.MessageOf(FProgram); }

  // By keyboard, on the board the deal showed.

  // A few Tabs bring the focus to START GAME, and Space there deals a full board; one arrow key
  // from there reaches the board. What went wrong when it did not; empty when it did.
  std::string Deal();
  // The Tabs alone: until START GAME shows the focus.
  std::string TabToStart();
  // Waits for a full board, the one moves are played on from then on. What the board showed
  // when none came; empty when one did.
  std::string WaitForFullBoard(std::chrono::milliseconds timeout = screen_waits::StepTimeout);
  // Presses the arrow key and waits until the focus shows where the key must take it.
  std::string Arrow(const ArrowStep& step);
  // Walks to a block of a group and plays it with Space; the board must show what the move
  // makes of it. `listen` waits for what else a player hears on the way.
  std::string PlayMove(const BetweenKeys& listen = {});
  // Plays move after move up to the last one, which ends the game; its message is the caller's
  // to find. What went wrong when a move did not come; empty when the last one was played.
  std::string PlayToTheEnd(const BetweenKeys& listen = {});
  const Cells& Board() const { return FBoard; }

  // By pointer, on the caller's board.

  void ClickInSidePanel(int x, int y);
  // Clicks land off the cell's centre, by turns up-left and down-right, so the toolkit never
  // takes two quick clicks for a double click.
  void ClickCell(CellPosition at);
  // The number of colours, a single digit, typed into the spinner's text field, which keeps the
  // focus.
  void TypeColourCount(int count);
  // Clicks START GAME and waits for a full board; false when none shows within `timeout`.
  // `board` is what the board showed last.
  bool Deal(Cells& board, std::chrono::milliseconds timeout);
  // Clicks the cell and waits until the board shows what the move makes of `board`, or a
  // message shows; false when neither happens within `timeout`. `board` becomes the result.
  bool PlayMove(Cells& board, CellPosition at, std::chrono::milliseconds timeout);
  // Plays the first move found, again and again, until a message shows, and returns it;
  // nothing when a move or the message does not come within `timeout`.
  std::optional<DesktopWindow> PlayToTheEnd(Cells& board, std::chrono::milliseconds timeout);

  // Waits until a message of the game's has the keyboard, presses Return on it and waits for it
  // to go. What went wrong when it did not; empty when it went.
  std::string CloseMessage();

 private:
  // The arrow keys to the block at `move`, and what the player waits for there.
  std::string WalkTo(CellPosition move, const BetweenKeys& listen);
  // The rectangle `area` of the main window's own pixels, on the screen.
  WindowGeometry Inside(const Rect& area) const;
  WindowGeometry SidePanelArea() const;

  GameScreen& FScreen;
  ChildProcess& FProgram;
  std::optional<DesktopWindow> FMain;
  std::optional<Grab> FPicture;  // the board panel with every cell hidden
  Cells FBoard{};
  CellPosition FFocus;
  int FClicks = 0;
};
