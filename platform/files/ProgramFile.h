#pragma once

#include <string>

// Full path of the running program file, with every symbolic link resolved. A program file
// whose path is longer than the system can report (PATH_MAX) is named through a descriptor of
// its folder that stays open while the game runs ("/proc/self/fd/7/Plinkar"), so every file
// beside it is reached as well. Empty when the file cannot be found at all: it was removed or
// replaced since it started.
std::string ProgramFile();

// The name the program file had when it started, without its folder; empty when unknown.
std::string ProgramStartName();
