#include "tests/harness/DesktopGame.h"

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"

using namespace screen_waits;

namespace {

constexpr auto TabTimeout = 2s;
// START GAME is a few Tabs away from wherever the focus starts.
constexpr int TabsToStart = 6;

const char* KeyName(ArrowKey key) {
  switch (key) {
    case ArrowKey::Left:
      return "Left";
    case ArrowKey::Right:
      return "Right";
    case ArrowKey::Up:
      return "Up";
    case ArrowKey::Down:
      break;
  }
  return "Down";
}

// The board panel is black inside its bevel, a pixel wide, along its top edge.
bool EdgeShows(const Grab& panel) {
  constexpr Rgb24 Black = 0x000000;
  return panel.At(1, 1) == Black && panel.At(panel.Width() / 2, 1) == Black &&
         panel.At(panel.Width() - 2, 1) == Black;
}

// The side panel keeps to the window's right edge when a desktop makes the window wider.
Rect SidePanelOf(const DesktopWindow& window) {
  return {window.Content.Width - SidePanel.Width, SidePanel.Top, SidePanel.Width, SidePanel.Height};
}

}  // namespace

WindowGeometry Inside(const DesktopWindow& window, const Rect& area) {
  return {window.Content.X + area.Left, window.Content.Y + area.Top, area.Width, area.Height};
}

bool DesktopGame::WaitForWindow() {
  WaitUntil(StartTimeout, [this] {
    FMain = FDesktop.MainWindowOf(FProgram);
    return FMain || !FProgram.Running();
  });
  return FMain.has_value();
}

bool DesktopGame::WaitForKeyboard() {
  return WaitUntil(StepTimeout, [&] {
    FMain = FDesktop.MainWindowOf(FProgram);
    return FMain && FMain->Focused;
  });
}

Grab DesktopGame::GrabBoard() {
  return FDesktop.GrabArea(Inside(*FMain, BoardPanel));
}

// A desktop may show a window a moment after it tells of it, and place it anew once more, and
// a desktop's own background has many colours too: the picture counts once the board panel's
// black edge shows around it and it stands still where the window stands.
bool DesktopGame::WaitForPicture() {
  return WaitUntil(StartTimeout, [&] {
    const std::optional<DesktopWindow> main = FDesktop.MainWindowOf(FProgram);
    if (!main) return false;
    const bool moved = main->Content != FMain->Content;
    FMain = main;
    const Grab now = GrabBoard();
    const bool still = FPicture == now;
    FPicture = now;
    return still && !moved && EdgeShows(now) && DistinctCentres(now) >= PictureColoursAtLeast &&
           NoButtons(now);
  });
}

std::string DesktopGame::Deal() {
  if (std::string wrong = TabToStart(); !wrong.empty()) return wrong;
  FDesktop.PressKey("space");
  if (std::string wrong = WaitForFullBoard(); !wrong.empty())
    return "Space on START GAME dealt no full board:\n" + wrong;
  return Arrow({ArrowKey::Left, {0, 0}});
}

std::string DesktopGame::TabToStart() {
  const WindowGeometry side = Inside(*FMain, SidePanelOf(*FMain));
  for (int tabs = 0; tabs < TabsToStart; ++tabs) {
    FDesktop.PressKey("Tab");
    if (WaitUntil(TabTimeout, [&] { return StartGameShowsFocus(FDesktop.GrabArea(side)); }))
      return {};
  }
  return "Tab never reached START GAME";
}

std::string DesktopGame::WaitForFullBoard() {
  if (!WaitUntil(StepTimeout, [&] {
        FBoard = ReadCells(GrabBoard(), *FPicture);
        return BlockCount(FBoard) == CellCount;
      }))
    return ToText(FBoard);
  return {};
}

std::string DesktopGame::Arrow(const ArrowStep& step) {
  FDesktop.PressKey(KeyName(step.Key));
  std::optional<CellPosition> seen;
  if (!WaitUntil(StepTimeout, [&] {
        seen = FocusedCell(GrabBoard());
        return SamePlace(seen, step.To);
      }))
    return "the focus went " + Where(seen) + ", not to " + Where(step.To);
  FFocus = step.To;
  return {};
}

std::string DesktopGame::WalkTo(CellPosition move, const BetweenKeys& listen) {
  const std::vector<ArrowStep> steps = ArrowsTo(FBoard, FFocus, move);
  for (const ArrowStep& step : steps)
    if (std::string wrong = Arrow(step); !wrong.empty()) return wrong;
  if (!SamePlace(FFocus, move)) return "no way along the board to " + Where(move);
  return listen.Reached ? listen.Reached(FBoard, move, !steps.empty()) : std::string();
}

std::string DesktopGame::PlayMove(const BetweenKeys& listen) {
  const std::optional<CellPosition> move = FindMove(FBoard);
  if (!move) return "no move on\n" + ToText(FBoard);
  if (std::string wrong = WalkTo(*move, listen); !wrong.empty()) return wrong;
  const Cells expected = AfterMove(FBoard, *move);
  FDesktop.PressKey("space");
  Cells seen;
  std::optional<CellPosition> focus;
  if (!WaitUntil(StepTimeout, [&] {
        const Grab shot = GrabBoard();
        seen = ReadCells(shot, *FPicture);
        focus = FocusedCell(shot);
        return seen == expected && focus;
      }))
    return "the move on " + Where(*move) + ", expected:\n" + ToText(expected) + "seen:\n" +
           ToText(seen) + "the focus is " + Where(focus);
  FBoard = expected;
  FFocus = *focus;
  return listen.Moved ? listen.Moved(FBoard, FFocus) : std::string();
}

std::string DesktopGame::PlayToTheEnd(const BetweenKeys& listen) {
  for (;;) {
    const std::optional<CellPosition> move = FindMove(FBoard);
    if (!move) return "no move on\n" + ToText(FBoard);
    if (FindMove(AfterMove(FBoard, *move))) {
      if (std::string wrong = PlayMove(listen); !wrong.empty()) return wrong;
      continue;
    }
    // The last move: the end message takes the keyboard, and the board shows no focus.
    if (std::string wrong = WalkTo(*move, listen); !wrong.empty()) return wrong;
    FBoard = AfterMove(FBoard, *move);
    FDesktop.PressKey("space");
    return {};
  }
}

std::string DesktopGame::CloseMessage() {
  if (!WaitUntil(StepTimeout, [&] {
        const std::optional<DesktopWindow> message = FDesktop.MessageOf(FProgram);
        return message && message->Focused;
      }))
    return "no message with the keyboard";
  FDesktop.PressKey("Return");
  if (!WaitUntil(StepTimeout, [&] { return !FDesktop.MessageOf(FProgram); }))
    return "Return did not close the message";
  return {};
}
