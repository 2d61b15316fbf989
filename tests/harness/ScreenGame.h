#pragma once

// The game's main window on any screen, played as a player would, by keyboard or by pointer:
// a deal by Tab and Space or a click on START GAME, moves by arrow walks to a group and Space or
// by clicks on the blocks, each judged by the board it leaves; the board read from its picture,
// and the messages closed with Return.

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

// What a player waits for along a move, beside the board's picture: a screen reader's words,
// say. Each that answers says what went wrong; empty when all was well.
struct BetweenKeys {
  // The focus is on the block at `at` of `board`, where arrow keys took it when `walked`;
  // Space comes next. By keyboard only: a click takes no focus along the board.
  std::function<std::string(const Cells& board, CellPosition at, bool walked)> Reached{};
  // A move that leaves another shows: the board it made, the focus on the block at `focus`.
  // By keyboard only, as Reached.
  std::function<std::string(const Cells& board, CellPosition focus)> Moved{};
  // Each picture of the board while the move on `played` runs, the last move's too.
  std::function<void(const Grab& board, CellPosition played)> Watch{};
};

// How the player plays the board.
enum class PlayBy { Keys, Pointer };

class ScreenGame {
 public:
  ScreenGame(GameScreen& screen, ChildProcess& program, PlayBy way)
      : FScreen(screen), FProgram(program), FWay(way) {}
  // The way the next deal and moves are played.
  void PlayWith(PlayBy way) { FWay = way; }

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

  void ClickInSidePanel(int x, int y);
  // Clicks land off the cell's centre, by turns up-left and down-right, so the toolkit never
  // takes two quick clicks for a double click.
  void ClickCell(CellPosition at);
  // The number of colours, a single digit, typed into the spinner's text field, which keeps the
  // focus.
  void TypeColourCount(int count);
  // The Tabs alone: until START GAME shows the focus.
  [[nodiscard]] std::string TabToStart();
  // Presses the arrow key and waits until the focus shows where the key must take it.
  [[nodiscard]] std::string Arrow(const ArrowStep& step);

  // The steps of play, on the one board the game keeps: each says what went wrong; empty when
  // all was well.

  // Deals a full board: by keyboard a few Tabs to START GAME, Space there, and one arrow key
  // onto the board; by pointer a click on START GAME.
  [[nodiscard]] std::string Deal();
  // Waits for a full board, the one moves are played on from then on. What the board showed
  // when none came.
  [[nodiscard]] std::string WaitForFullBoard(
      std::chrono::milliseconds timeout = screen_waits::StepTimeout);
  // Plays the first move found; the board must show what the move makes of it, or, after the
  // last move, the end message must show. `listen` waits for what else a player hears.
  [[nodiscard]] std::string PlayMove(const BetweenKeys& listen = {});
  // Plays move after move up to the last one and its end message.
  [[nodiscard]] std::string PlayToTheEnd(const BetweenKeys& listen = {});
  // Waits until a message of the game's has the keyboard, presses Return on it and waits for it
  // to go.
  [[nodiscard]] std::string CloseMessage();

  const Cells& Board() const { return FBoard; }
  // The message the last move brought, until it is closed.
  const std::optional<DesktopWindow>& EndMessage() const { return FEndMessage; }

 private:
  // The arrow keys to the block at `move`, and what the player waits for there.
  std::string WalkTo(CellPosition move, const BetweenKeys& listen);
  // Waits until the board shows `expected` after the move on `played`, and by keyboard the
  // focus too; or, after the last move, until the end message shows.
  std::string WaitForMoveEnd(CellPosition played, const Cells& expected, const BetweenKeys& listen);
  // The rectangle `area` of the main window's own pixels, on the screen.
  WindowGeometry Inside(const Rect& area) const;
  WindowGeometry SidePanelArea() const;

  GameScreen& FScreen;
  ChildProcess& FProgram;
  PlayBy FWay;
  std::optional<DesktopWindow> FMain;
  std::optional<Grab> FPicture;  // the board panel with every cell hidden
  Cells FBoard{};
  std::optional<DesktopWindow> FEndMessage;
  CellPosition FFocus;
  int FClicks = 0;
};
