#pragma once

#include <string>

// A file's path as the player knows it. The game reaches the files beside it through a
// descriptor of their folder ("/proc/self/fd/7/plinkar.hs", platform/files/ProgramFile.h);
// a message names the folder's own path in its place ("/home/ann/games/plinkar.hs"), as the
// folder is found now, so a folder renamed since start-up is named by its new name. A path
// of any length is named whole. Where the folder's path cannot be found now (a folder above it
// may be passed but not read, and its path is too long for the system to report), it is named
// by the path it was found by, when one was kept. Any other path stays as it is, and so does
// one whose folder cannot be named at all.
std::string ShownPath(const std::string& path);

// Keeps the path the folder held by the descriptor was found by, for ShownPath.
void KeepFoundPath(int folder, const std::string& path);
