#pragma once

#include <optional>
#include <string>
#include <vector>

// The toolkit's own command-line options, as the documentation of QGuiApplication and
// QApplication lists them, all in this one table. The toolkit takes them out of the command line
// as it starts; the game reads the rest before that, so an option that is neither its own nor
// the toolkit's is told at once, also without a display.

// The arguments after the program's name with the toolkit's options and their values left out.
struct TWithoutToolkitOptions {
  std::vector<std::string> Rest;
  std::string Display;  // the display -display asks for; empty when it is not given
  // A toolkit option that needs a value and has none: the last argument.
  std::optional<std::string> MissingValue;
};
TWithoutToolkitOptions LeaveOutToolkitOptions(const std::vector<std::string>& arguments);
