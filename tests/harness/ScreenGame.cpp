#include "tests/harness/ScreenGame.h"

#include <X11/keysym.h>

#include <stdexcept>

ScreenGame::ScreenGame(XSession& x, ProgramRun& run, std::chrono::milliseconds timeout) : FX(x) {
  std::optional<Window> window;
  WaitUntil(timeout, [&] {
    window = FX.FindTopLevel(" Plinkar");
    return window || !run.Running();
  });
  if (!window) throw std::runtime_error("no game window; the program's output:\n" + run.Output());
  FWindow = *window;
  FGeometry = FX.GeometryOf(FWindow);
  WaitUntil(timeout, [&] {
    FPicture = GrabBoard();
    return NoButtons(*FPicture) && DistinctCentres(*FPicture) >= PictureColoursAtLeast;
  });
  if (!NoButtons(*FPicture)) throw std::runtime_error("the board is not hidden before the deal");
}

Grab ScreenGame::GrabBoard() const {
  return FX.GrabArea(FWindow, BoardPanel.Left, BoardPanel.Top, BoardPanel.Width, BoardPanel.Height);
}

std::optional<Window> ScreenGame::FindMessage() const {
  return FX.FindTopLevel("Plinkar", FWindow);
}

void ScreenGame::ClickInSidePanel(int x, int y) {
  FX.Click(FGeometry.X + SidePanel.Left + x, FGeometry.Y + SidePanel.Top + y);
}

bool ScreenGame::Deal(std::chrono::milliseconds timeout) {
  ClickInSidePanel(StartButton.Left + StartButton.Width / 2,
                   StartButton.Top + StartButton.Height / 2);
  return WaitUntil(timeout, [&] { return BlockCount(ReadBoard()) == CellCount; });
}

bool ScreenGame::PlayMove(Cells& board, CellPosition at, std::chrono::milliseconds timeout) {
  const Cells expected = AfterMove(board, at);
  // Clicks land off the cell's centre, by turns up-left and down-right, so the toolkit never
  // takes two quick clicks for a double click.
  const int offset = ++FClicks % 2 == 0 ? -CellSize / 4 : CellSize / 4;
  FX.Click(FGeometry.X + BoardPanel.Left + CellLeft(at.Column) + CellSize / 2 + offset,
           FGeometry.Y + BoardPanel.Top + CellTop(at.Row) + CellSize / 2 + offset);
  board = expected;
  return WaitUntil(timeout, [&] { return ReadBoard() == expected || FindMessage(); });
}

bool ScreenGame::PlayToTheEnd(std::chrono::milliseconds timeout) {
  Cells board = ReadBoard();
  std::optional<Window> message;
  for (int moves = 0; !message && moves <= CellCount / 2; ++moves) {
    const std::optional<CellPosition> move = FindMove(board);
    if (!move) break;
    if (!PlayMove(board, *move, timeout)) return false;
    message = FindMessage();
  }
  if (!message && !WaitUntil(timeout, [&] { return (message = FindMessage()).has_value(); }))
    return false;
  if (!FX.WaitForKeyboard(*message, timeout)) return false;
  FX.PressKey(XK_Return);
  return WaitUntil(timeout, [&] { return !FindMessage(); });
}
