#pragma once

#include <string>

// The program's own options: --shapes, --help and --version; beside them the toolkit's own
// (-platform, -style and the rest, app/ToolkitOptions.h), which the toolkit takes.
struct TCommandLine {
  bool Shapes = false;  // a shape on every block, from the first deal on
  std::string Display;  // the X display -display asks for; empty when DISPLAY names it
};

// Reads the command line before the toolkit starts, so a terminal without a display gets its
// answer too. --help and --version are answered on standard output and end the program with
// status 0. An option that is neither the game's nor the toolkit's, or any other argument, ends
// it with one line on standard error and status 2.
TCommandLine ReadCommandLine(int argc, char** argv);
