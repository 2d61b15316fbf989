/*
 * Drives the real form for the tests and translates between its cells and boards spelt in letters.
 * The constructor points the program's path at a temporary folder, shows the form and waits for
 * its activation; after that SetBoard, Click and Board can lay out, play and read a position.
 * FastClock replaces the clock source for as long as it lives.
 */
#include "tests/support/GameWindow.h"

#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "platform/base/Clock.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/shell/Application.h"
#include "tests/support/BoardLetters.h"

// '#' stands for a colour that is neither a block's nor the empty one, so an unexpected colour
// shows up in a comparison instead of throwing.
char LetterOf(TColor colour) {
  for (std::size_t i = 0; i < BlockColours.size(); ++i)
    if (BlockColours[i] == colour) return ColourLetters[i];
  return colour == EmptyColour ? EmptyLetter : '#';
}

TColor ColourOf(char letter) {
  if (letter == EmptyLetter) return EmptyColour;
  const std::size_t i = ColourLetters.find(letter);
  if (i != std::string_view::npos) return BlockColours[i];
  throw std::invalid_argument(std::string("no colour for letter ") + letter);
}

std::vector<std::string> Checkerboard() {
  std::vector<std::string> rows(RowCount, std::string(ColumnCount, ' '));
  // The parity of r + c changes with every step sideways or down: (0, 0) is 'y' and both its
  // neighbours are 'r'.
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColumnCount; ++c) rows[r][c] = (r + c) % 2 ? 'r' : 'y';
  return rows;
}

GameWindow::GameWindow() : FForm(std::make_unique<TForm1>()) {
  FDataDir = FDir.Path().string() + "/";
  // The program file's name stays, so the title does; its folder is the test's own.
  const std::string realExe = Application->ExeName();
  // Must come before Show, because activation takes the data folder from the program's path.
  Application->SetExeNameForTests(FDataDir + std::filesystem::path(realExe).filename().string());
  FForm->Show();
  QTest::qWait(0);  // activation runs from the event loop
  if (!QTest::qWaitForWindowExposed(FForm.get()))
    throw std::runtime_error("the game window did not appear");
  // AppDir is set by activation, so this shows both that it ran and that it used the test's
  // folder.
  if (FForm->AppDir != FDataDir) throw std::runtime_error("the window was not activated");
}

GameWindow::~GameWindow() {
  // The name override belongs to the global Application and would otherwise outlast this window.
  Application->SetExeNameForTests({});
}

void GameWindow::SetBoard(const std::vector<std::string>& rows) {
  if (rows.size() != RowCount) throw std::invalid_argument("a board has ten rows");
  int blocks = 0;
  for (int r = 0; r < RowCount; ++r) {
    // Rows are checked as they are laid out, so a wrong length further down throws with the rows
    // above it already changed.
    if (rows[r].size() != ColumnCount) throw std::invalid_argument("a row has fourteen cells");
    for (int c = 0; c < ColumnCount; ++c) {
      TColorButton& cell = FForm->Cell(c, r);
      cell.SetColor(ColourOf(rows[r][c]));
      // Keeps the rule that Board() checks: a cell is hidden exactly when it is white.
      cell.SetVisible(rows[r][c] != EmptyLetter);
      if (rows[r][c] != EmptyLetter) ++blocks;
    }
  }
  // The cells were changed without a move, so the form's count and its caption are brought into
  // line by hand.
  FForm->BlocksLeft = blocks;
  FForm->bteller->SetCaption(std::to_string(blocks) + " blocks left");
}

std::vector<std::string> GameWindow::Board() const {
  std::vector<std::string> rows(RowCount, std::string(ColumnCount, ' '));
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      const TColorButton& cell = FForm->Cell(c, r);
      const bool white = cell.Color() == EmptyColour;
      // White and hidden, or coloured and visible, is consistent and gives the colour's letter. Of
      // the two broken states, white but visible gives 'W' and coloured but hidden gives '?'.
      rows[r][c] = white == !cell.Visible() ? LetterOf(cell.Color()) : white ? 'W' : '?';
    }
  }
  return rows;
}

void GameWindow::Click(int column, int row) {
  QTest::mouseClick(&FForm->Cell(column, row), Qt::LeftButton);
}

bool GameWindow::Activate() {
  FForm->activateWindow();
  return QTest::qWaitForWindowActive(FForm.get());
}

FastClock::FastClock() {
  // The lambda keeps its own count: the first reading is 1000, the second 2000, with no real time
  // passing.
  SetClockSource([now = std::uint32_t{0}]() mutable { return now += 1000; });
}

FastClock::~FastClock() {
  SetClockSource({});
}
