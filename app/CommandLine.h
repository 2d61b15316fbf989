#pragma once

// The program's own options: --shapes, --help and --version. The toolkit takes its own options
// (-platform, -style and the rest) out of the command line first.
struct TCommandLine {
  bool Shapes = false;  // a shape on every block, from the first deal on
};

// Answers --help or --version on standard output and ends the program with status 0. It runs
// before the toolkit starts, so a terminal without a display gets its answer too.
void AnswerHelpOrVersion(int argc, char** argv);

// The options once the toolkit has taken its own. An option the game does not know, or any
// other argument, ends the program with one line on standard error and status 2, before any
// window is made.
TCommandLine ReadCommandLine();
