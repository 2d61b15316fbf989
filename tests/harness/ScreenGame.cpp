#include "tests/harness/ScreenGame.h"

#include "tests/harness/StillPicture.h"
#include "tests/harness/WaitUntil.h"

using namespace screen_waits;

namespace {

// START GAME is a few Tabs away from wherever the focus starts.
constexpr int TabsToStart = 6;
// A text field's frame is this wide; inside it a text cursor blinks.
constexpr int FieldFrame = 2;

// Whether two pictures of the side panel show the focus on the same control: they are alike
// but inside the text fields, where a cursor blinks whether a key came or not.
bool SameFocus(const Grab& before, const Grab& now) {
  const auto inField = [](int x, int y) {
    for (const Rect& field : {NameField, ColourSpinner, HighScoreList})
      if (x >= field.Left + FieldFrame && x < field.Left + field.Width - FieldFrame &&
          y >= field.Top + FieldFrame && y < field.Top + field.Height - FieldFrame)
        return true;
    return false;
  };
  for (int y = 0; y < now.Height(); ++y)
    for (int x = 0; x < now.Width(); ++x)
      if (!inField(x, y) && before.At(x, y) != now.At(x, y)) return false;
  return true;
}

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

// Whether a message seen now is still `message`: on X its window is known by its id; elsewhere
// the game shows one message at a time.
bool StillShows(const std::optional<DesktopWindow>& now, const DesktopWindow& message) {
  return now && now->XWindow == message.XWindow;
}

}  // namespace

bool ScreenGame::WaitForWindow(std::chrono::milliseconds timeout) {
  WaitUntil(timeout, [&] {
    FMain = FScreen.MainWindowOf(FProgram);
    return FMain || !FProgram.Running();
  });
  return FMain.has_value();
}

WindowGeometry ScreenGame::Geometry() {
  if (std::optional<DesktopWindow> main = FScreen.MainWindowOf(FProgram)) FMain = main;
  return FMain->Content;
}

bool ScreenGame::WaitForKeyboard() {
  return WaitUntil(StepTimeout, [&] {
    FMain = FScreen.MainWindowOf(FProgram);
    return FMain && FMain->Focused;
  });
}

WindowGeometry ScreenGame::Inside(const Rect& area) const {
  return {FMain->Content.X + area.Left, FMain->Content.Y + area.Top, area.Width, area.Height};
}

// The side panel keeps to the window's right edge when a desktop makes the window wider.
WindowGeometry ScreenGame::SidePanelArea() const {
  return Inside(
      {FMain->Content.Width - SidePanel.Width, SidePanel.Top, SidePanel.Width, SidePanel.Height});
}

Grab ScreenGame::GrabBoard() {
  return FScreen.GrabArea(Inside(BoardPanel));
}

Grab ScreenGame::GrabSidePanel(const Rect& area) {
  const WindowGeometry side = SidePanelArea();
  return FScreen.GrabArea({side.X + area.Left, side.Y + area.Top, area.Width, area.Height});
}

// A desktop may show a window a moment after it tells of it, and place it anew once more, and
// a desktop's own background has many colours too: the picture counts once the board panel's
// black edge shows around it and it stands still where the window stands.
std::optional<Grab> ScreenGame::WaitForPicture() {
  // The window must stand still too: a desktop may move it after it maps.
  const auto grabAtRest = [&]() -> std::optional<Grab> {
    const std::optional<DesktopWindow> main = FScreen.MainWindowOf(FProgram);
    if (!main) return std::nullopt;
    const bool moved = FMain && main->Content != FMain->Content;
    FMain = main;
    if (moved) return std::nullopt;
    return GrabBoard();
  };
  FPicture = WaitForStillPicture(StartTimeout, grabAtRest, [](const Grab& board) {
    return EdgeShows(board) && DistinctCentres(board) >= PictureColoursAtLeast && NoButtons(board);
  });
  return FPicture;
}

std::string ScreenGame::Deal() {
  FEndMessage.reset();
  if (FWay == PlayBy::Keys) {
    if (std::string wrong = TabToStart(); !wrong.empty()) return wrong;
    FScreen.PressKey("space");
  } else {
    ClickInSidePanel(StartButton.Left + StartButton.Width / 2,
                     StartButton.Top + StartButton.Height / 2);
  }
  if (std::string wrong = WaitForFullBoard(); !wrong.empty())
    return "START GAME dealt no full board:\n" + wrong;
  return FWay == PlayBy::Keys ? Arrow({ArrowKey::Left, {0, 0}}) : std::string();
}

// Each Tab moves the focus on before the next one goes: a second Tab pressed before the first
// shows would pass START GAME by.
std::string ScreenGame::TabToStart() {
  const auto side = [&] { return GrabSidePanel({0, 0, SidePanel.Width, SidePanel.Height}); };
  for (int tabs = 0; tabs < TabsToStart; ++tabs) {
    const Grab before = side();
    FScreen.PressKey("Tab");
    bool start = false;
    if (!WaitUntil(StepTimeout, [&] {
          const Grab now = side();
          start = StartGameShowsFocus(now);
          return start || !SameFocus(before, now);
        }))
      return "Tab moved the focus nowhere";
    if (start) return {};
  }
  return "Tab never reached START GAME";
}

std::string ScreenGame::WaitForFullBoard(std::chrono::milliseconds timeout) {
  if (!WaitUntil(timeout, [&] {
        FBoard = ReadBoard();
        return BlockCount(FBoard) == CellCount;
      }))
    return ToText(FBoard);
  return {};
}

std::string ScreenGame::Arrow(const ArrowStep& step) {
  FScreen.PressKey(KeyName(step.Key));
  std::optional<CellPosition> seen;
  if (!WaitUntil(StepTimeout, [&] {
        seen = FocusedCell(GrabBoard());
        return SamePlace(seen, step.To);
      }))
    return "the focus went " + Where(seen) + ", not to " + Where(step.To);
  FFocus = step.To;
  return {};
}

std::string ScreenGame::WalkTo(CellPosition move, const BetweenKeys& listen) {
  const std::vector<ArrowStep> steps = ArrowsTo(FBoard, FFocus, move);
  for (const ArrowStep& step : steps)
    if (std::string wrong = Arrow(step); !wrong.empty()) return wrong;
  if (!SamePlace(FFocus, move)) return "no way along the board to " + Where(move);
  return listen.Reached ? listen.Reached(FBoard, move, !steps.empty()) : std::string();
}

std::string ScreenGame::PlayMove(const BetweenKeys& listen) {
  const std::optional<CellPosition> move = FindMove(FBoard);
  if (!move) return "no move on\n" + ToText(FBoard);
  if (FWay == PlayBy::Keys) {
    if (std::string wrong = WalkTo(*move, listen); !wrong.empty()) return wrong;
    FScreen.PressKey("space");
  } else {
    if (listen.Reached || listen.Moved) return "a click takes no focus along the board to follow";
    ClickCell(*move);
  }
  const Cells expected = AfterMove(FBoard, *move);
  if (std::string wrong = WaitForMoveEnd(*move, expected, listen); !wrong.empty())
    return "the move on " + Where(*move) + " of\n" + ToText(FBoard) + wrong;
  FBoard = expected;
  if (FEndMessage || !listen.Moved) return {};
  return listen.Moved(FBoard, FFocus);
}

// The last move's end message covers the board, and by keyboard it takes the focus from it.
std::string ScreenGame::WaitForMoveEnd(CellPosition played, const Cells& expected,
                                       const BetweenKeys& listen) {
  const bool last = !FindMove(expected);
  Cells seen;
  std::optional<CellPosition> focus;
  std::optional<DesktopWindow> message;
  const bool ended = WaitUntil(StepTimeout, [&] {
    const Grab shot = GrabBoard();
    if (listen.Watch) listen.Watch(shot, played);
    if (!last) {
      seen = ReadCells(shot, *FPicture);
      focus = FocusedCell(shot);
      if (seen == expected && (FWay == PlayBy::Pointer || focus)) return true;
    }
    message = FindMessage();
    return message.has_value();
  });
  if (last) {
    if (!ended) return "left no move, and no end message showed";
    FEndMessage = message;
    return {};
  }
  if (message) return "left a move, yet a message showed";
  if (!ended)
    return "expected:\n" + ToText(expected) + "seen:\n" + ToText(seen) +
           (FWay == PlayBy::Keys ? "the focus is " + Where(focus) : std::string());
  if (focus) FFocus = *focus;
  return {};
}

std::string ScreenGame::PlayToTheEnd(const BetweenKeys& listen) {
  for (int moves = 1; !FEndMessage; ++moves) {
    if (moves > MaxMoves) return "the game does not end";
    if (std::string wrong = PlayMove(listen); !wrong.empty())
      return "move " + std::to_string(moves) + ": " + wrong;
  }
  return {};
}

void ScreenGame::ClickInSidePanel(int x, int y) {
  const WindowGeometry side = SidePanelArea();
  FScreen.Click(side.X + x, side.Y + y);
}

void ScreenGame::ClickCell(CellPosition at) {
  const int offset = FClicks++ % 2 == 0 ? -CellSize / 4 : CellSize / 4;
  const WindowGeometry board = Inside(BoardPanel);
  FScreen.Click(board.X + CellLeft(at.Column) + CellSize / 2 + offset,
                board.Y + CellTop(at.Row) + CellSize / 2 + offset);
}

// The digit there goes with a BackSpace from the end of the field, and the one typed takes
// its place.
void ScreenGame::TypeColourCount(int count) {
  ClickInSidePanel(ColourSpinner.Left + 12, ColourSpinner.Top + ColourSpinner.Height / 2);
  FScreen.PressKey("End");
  FScreen.PressKey("BackSpace");
  FScreen.PressKey(std::to_string(count));
}

std::string ScreenGame::CloseMessage() {
  // A key pressed in the moment after the message maps goes to the blocked main window.
  std::optional<DesktopWindow> message;
  if (!WaitUntil(StepTimeout, [&] {
        message = FindMessage();
        return message && message->Focused;
      }))
    return "no message with the keyboard";
  FScreen.PressKey("Return");
  if (!WaitUntil(StepTimeout, [&] { return !StillShows(FindMessage(), *message); }))
    return "Return did not close the message";
  FEndMessage.reset();
  return {};
}
