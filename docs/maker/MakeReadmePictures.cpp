// The README's pictures of the real program, taken through the screen harness on a private X
// desktop, as the screen tests see the game:
//   build/docs/make_readme_pictures build/bin/Plinkar docs
// screenshot.png: the window after START GAME; shapes.png: a deal of 9 colours with shapes on
// the blocks; ending.png: the window in openbox's frame with the end message over it, after a
// game played to its end. Each picture comes from a run of its own with a fresh table.

#include <QImage>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/GameRun.h"
#include "tests/harness/ProgramCopy.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/StillPicture.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_waits;

// Where the pointer rests for a picture: on the title panel, where it lights up nothing.
constexpr int RestX = 300;
constexpr int RestY = 30;

// Each picture's run: the program from a folder of its own, with a fresh table, on an X desktop
// of its own.
class Picturing {
 public:
  Picturing(const fs::path& program, XDesktop::Manager manager,
            const std::vector<std::string>& options)
      : FRun("game", std::make_unique<XDesktop>(manager, XDesktop::RunByTheTest{}),
             FFolder.Path()) {
    ChildOptions launch = Desktop().ProgramOptions(CopyProgram(program, FFolder.Path() / "game"),
                                                   FFolder.Path() / "log");
    launch.Arguments.insert(launch.Arguments.end(), options.begin(), options.end());
    launch.Set.push_back("SDL_AUDIODRIVER=dummy");  // the pictures need no sound device
    if (const std::string failed =
            FRun.Start(std::make_unique<ChildProcess>(launch), PlayBy::Pointer);
        !failed.empty())
      throw std::runtime_error(failed);
    if (!Game().WaitForPicture()) Fail("the board's picture does not show");
  }

  ScreenGame& Game() { return FRun.Game(); }
  XDesktop& Desktop() { return FRun.DesktopAs<XDesktop>(); }
  XServer& X() { return Desktop().X(); }

  void Deal() {
    if (const std::string wrong = Game().Deal(); !wrong.empty()) Fail(wrong);
  }
  // The pointer off every control, and then the area once two grabs in a row agree: the
  // window has painted what the pointer's leaving changed.
  Grab Settled(const std::function<Grab()>& grab) {
    const WindowGeometry window = Game().Geometry();
    X().MovePointer(window.X + RestX, window.Y + RestY);
    const std::optional<Grab> still = WaitForStillPicture(StepTimeout, grab);
    if (!still) Fail("the window never settled");
    return *still;
  }
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + "; the program's output:\n" + FRun.Program().Output());
  }

 private:
  TemporaryFolder FFolder;  // outlives the run
  GameRun FRun;
};

// The game's window alone, after a deal.
Grab DealtWindow(Picturing& run) {
  run.Deal();
  const Window window = run.Game().MainWindow().XWindow;
  return run.Settled([&] {
    const WindowGeometry g = run.X().GeometryOf(window);
    return run.X().GrabArea(window, 0, 0, g.Width, g.Height);
  });
}

Grab Screenshot(const fs::path& program) {
  Picturing run(program, XDesktop::Manager::Bare, {});
  return DealtWindow(run);
}

Grab Shapes(const fs::path& program) {
  Picturing run(program, XDesktop::Manager::Bare, {"--shapes"});
  run.Game().TypeColourCount(9);
  return DealtWindow(run);
}

// The framed window with the end message over it.
Grab Ending(const fs::path& program) {
  Picturing run(program, XDesktop::Manager::Openbox, {});
  run.Deal();
  if (const std::string wrong = run.Game().PlayToTheEnd(); !wrong.empty()) run.Fail(wrong);
  const Window window = run.Game().MainWindow().XWindow;
  const Grab picture = run.Settled([&] {
    const WindowGeometry framed = run.X().FramedGeometryOf(window);
    return run.X().GrabArea(run.X().Root(), framed.X, framed.Y, framed.Width, framed.Height);
  });
  // The game closes only once its message is answered.
  if (const std::string failed = run.Game().CloseMessage(); !failed.empty()) run.Fail(failed);
  return picture;
}

void SavePng(const Grab& grab, const fs::path& file) {
  QImage image(grab.Width(), grab.Height(), QImage::Format_RGB32);
  for (int y = 0; y < grab.Height(); ++y)
    for (int x = 0; x < grab.Width(); ++x) image.setPixel(x, y, 0xFF000000u | grab.At(x, y));
  if (!image.save(QString::fromStdString(file.string()), "PNG"))
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " PROGRAM FOLDER\n";
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const fs::path folder = argv[2];
  const std::vector<std::pair<const char*, std::function<Grab(const fs::path&)>>> pictures = {
      {"screenshot.png", Screenshot}, {"shapes.png", Shapes}, {"ending.png", Ending}};
  try {
    for (const auto& [name, take] : pictures) {
      SavePng(take(program), folder / name);
      std::cout << folder / name << '\n';
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
