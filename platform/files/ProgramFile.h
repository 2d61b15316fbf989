#pragma once

#include <string>

// Full path of the running program file, named through a descriptor of its folder that stays
// open while the game runs ("/proc/self/fd/7/Plinkar"). Every file beside the program is
// reached through it: however long the path the system started it by, through any chain of
// links, and still beside the program when its folder is renamed while the game runs. Empty
// when the file cannot be found at all: it was removed or replaced since it started.
std::string ProgramFile();

// The name the program file had when it started, without its folder; empty when unknown.
std::string ProgramStartName();
