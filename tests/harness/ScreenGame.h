#pragma once

// The game's main window on a private X server, played through real clicks as a player would:
// the program placed and started as a player's copy, its window found, a deal, moves judged by
// the board they leave, and the end message closed with Return.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "assets/SoundCues.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/XSession.h"

// Whether a program file goes without sound files beside it, as a bare Qt window does.
enum class Sounds { Beside, Absent };

// Copies the program file, named `fileName` when that is given, and its sound files into
// `folder`, so the high-score file the game makes beside itself belongs to this run. Returns
// the copy.
std::filesystem::path CopyProgram(const std::filesystem::path& programFile,
                                  const std::filesystem::path& folder,
                                  const std::string& fileName = {}, Sounds sounds = Sounds::Beside);

// The program started from any folder but its own, on the xcb platform of `x` as on a desktop:
// the game must find its files beside itself, and a test runner's offscreen choice must not
// reach it.
ChildOptions ProgramOnScreen(const std::filesystem::path& program, const XSession& x,
                             const std::filesystem::path& outputFile);

// The window titled " Plinkar", at any depth of the window tree: under a window manager it sits
// inside the frame made for it. Nothing when the program ends first or `timeout` passes.
std::optional<Window> WaitForGameWindow(const XSession& x, ChildProcess& program,
                                        std::chrono::milliseconds timeout);

class ScreenGame {
 public:
  ScreenGame(XSession& x, Window window) : FX(x), FWindow(window) {}

  Window MainWindow() const { return FWindow; }
  // Where the window is now: a window manager may move it after it maps.
  WindowGeometry Geometry() const { return FX.GeometryOf(FWindow); }
  Grab GrabBoard() const;
  // A rectangle of the side panel.
  Grab GrabSidePanel(const Rect& area) const;

  // Waits for the board with every cell hidden and the photograph showing; nothing when it does
  // not show within `timeout`. The board is read against it from then on.
  std::optional<Grab> WaitForPicture(std::chrono::milliseconds timeout);
  // The board read against the picture.
  Cells ReadBoard() const { return ReadCells(GrabBoard(), *FPicture); }
  // A message of the game's, when one shows.
  std::optional<Window> FindMessage() const;

  void ClickInSidePanel(int x, int y);
  // Clicks land off the cell's centre, by turns up-left and down-right, so the toolkit never
  // takes two quick clicks for a double click.
  void ClickCell(CellPosition at);
  // Presses the step's arrow key and waits until the focus shows on the block it leads to;
  // where the focus shows last, that block unless `timeout` passed first.
  std::optional<CellPosition> PressArrow(const ArrowStep& step, std::chrono::milliseconds timeout);
  // The number of colours, a single digit, typed into the spinner's text field, which keeps the
  // focus.
  void TypeColourCount(int count);
  // Presses START GAME and waits for a full board; false when none shows within `timeout`.
  // `board` is what the board showed last.
  bool Deal(Cells& board, std::chrono::milliseconds timeout);
  // Clicks the cell and waits until the board shows what the move makes of `board`, or a
  // message shows; false when neither happens within `timeout`. `board` becomes the result.
  bool PlayMove(Cells& board, CellPosition at, std::chrono::milliseconds timeout);
  // Plays the first move found, again and again, until a message shows, and returns it;
  // nothing when a move or the message does not come within `timeout`.
  std::optional<Window> PlayToTheEnd(Cells& board, std::chrono::milliseconds timeout);
  // Presses Return on the message once it has the keyboard and waits for it to go. What went
  // wrong when it did not; empty when it went.
  std::string CloseMessage(Window message, std::chrono::milliseconds timeout);

 private:
  XSession& FX;
  Window FWindow;
  std::optional<Grab> FPicture;  // the board panel with every cell hidden
  int FClicks = 0;
};
