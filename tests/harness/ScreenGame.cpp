#include "tests/harness/ScreenGame.h"

#include <X11/keysym.h>

#include "tests/harness/ScreenWaits.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Caption = " Plinkar";
// The messages are captioned with the program's title.
constexpr const char* MessageCaption = "Plinkar";

unsigned long KeysymOf(ArrowKey key) {
  switch (key) {
    case ArrowKey::Left:
      return XK_Left;
    case ArrowKey::Right:
      return XK_Right;
    case ArrowKey::Up:
      return XK_Up;
    case ArrowKey::Down:
      break;
  }
  return XK_Down;
}

}  // namespace

fs::path CopyProgram(const fs::path& programFile, const fs::path& folder,
                     const std::string& fileName, Sounds sounds) {
  const fs::path program =
      folder / (fileName.empty() ? programFile.filename() : fs::path(fileName));
  fs::create_directories(folder);
  fs::copy_file(programFile, program);
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  if (sounds == Sounds::Beside)
    for (const char* sound : CueFiles)
      fs::copy_file(programFile.parent_path() / sound, folder / sound);
  return program;
}

ChildOptions ProgramOnScreen(const fs::path& program, const XSession& x,
                             const fs::path& outputFile) {
  return {{program.string()}, "/", outputFile, {"DISPLAY=" + x.DisplayName()}, {"QT_QPA_PLATFORM"}};
}

std::optional<Window> WaitForGameWindow(const XSession& x, ChildProcess& program,
                                        std::chrono::milliseconds timeout) {
  std::optional<Window> window;
  WaitUntil(timeout, [&] {
    window = x.FindClient(Caption);
    return window || !program.Running();
  });
  return window;
}

Grab ScreenGame::GrabBoard() const {
  return FX.GrabArea(FWindow, BoardPanel.Left, BoardPanel.Top, BoardPanel.Width, BoardPanel.Height);
}

Grab ScreenGame::GrabSidePanel(const Rect& area) const {
  return FX.GrabArea(FWindow, SidePanel.Left + area.Left, SidePanel.Top + area.Top, area.Width,
                     area.Height);
}

std::optional<Grab> ScreenGame::WaitForPicture(std::chrono::milliseconds timeout) {
  std::optional<Grab> board;
  if (!WaitUntil(timeout, [&] {
        board = GrabBoard();
        return NoButtons(*board) && DistinctCentres(*board) >= PictureColoursAtLeast;
      }))
    return std::nullopt;
  FPicture = board;
  return board;
}

std::optional<Window> ScreenGame::FindMessage() const {
  return FX.FindClient(MessageCaption, FWindow);
}

void ScreenGame::ClickInSidePanel(int x, int y) {
  const WindowGeometry g = Geometry();
  FX.Click(g.X + SidePanel.Left + x, g.Y + SidePanel.Top + y);
}

void ScreenGame::ClickCell(CellPosition at) {
  const int offset = FClicks++ % 2 == 0 ? -CellSize / 4 : CellSize / 4;
  const WindowGeometry g = Geometry();
  FX.Click(g.X + BoardPanel.Left + CellLeft(at.Column) + CellSize / 2 + offset,
           g.Y + BoardPanel.Top + CellTop(at.Row) + CellSize / 2 + offset);
}

std::optional<CellPosition> ScreenGame::PressArrow(const ArrowStep& step,
                                                   std::chrono::milliseconds timeout) {
  FX.PressKey(KeysymOf(step.Key));
  std::optional<CellPosition> seen;
  WaitUntil(timeout, [&] {
    seen = FocusedCell(GrabBoard());
    return SamePlace(seen, step.To);
  });
  return seen;
}

void ScreenGame::TypeColourCount(int count) {
  ClickInSidePanel(ColourSpinner.Left + 12, ColourSpinner.Top + ColourSpinner.Height / 2);
  FX.PressKey(XK_a, XK_Control_L);
  FX.PressKey(XK_0 + count);
}

bool ScreenGame::Deal(Cells& board, std::chrono::milliseconds timeout) {
  ClickInSidePanel(StartButton.Left + StartButton.Width / 2,
                   StartButton.Top + StartButton.Height / 2);
  return WaitUntil(timeout, [&] {
    board = ReadBoard();
    return BlockCount(board) == CellCount;
  });
}

bool ScreenGame::PlayMove(Cells& board, CellPosition at, std::chrono::milliseconds timeout) {
  const Cells expected = AfterMove(board, at);
  ClickCell(at);
  board = expected;
  return WaitUntil(timeout, [&] { return ReadBoard() == expected || FindMessage(); });
}

std::optional<Window> ScreenGame::PlayToTheEnd(Cells& board, std::chrono::milliseconds timeout) {
  std::optional<Window> message;
  for (int moves = 0; !message && moves < screen_waits::MaxMoves; ++moves) {
    const std::optional<CellPosition> move = FindMove(board);
    if (!move) break;
    if (!PlayMove(board, *move, timeout)) return std::nullopt;
    message = FindMessage();
  }
  if (!message) WaitUntil(timeout, [&] { return (message = FindMessage()).has_value(); });
  return message;
}

std::string ScreenGame::CloseMessage(Window message, std::chrono::milliseconds timeout) {
  // A key pressed in the moment after the message maps goes to the blocked main window.
  if (!FX.WaitForKeyboard(message, timeout)) return "the message has no keyboard";
  FX.PressKey(XK_Return);
  if (!WaitUntil(timeout, [&] { return FindMessage() != message; }))
    return "Return did not close the message";
  return {};
}
