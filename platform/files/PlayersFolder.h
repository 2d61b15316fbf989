#pragma once

#include <string>
#include <string_view>

// Where a file that the player writes lives. Beside the program when the program's folder is the
// player's, as in a per-user install or a build folder; otherwise, as in a system-wide or a
// read-only install (a Flatpak's /app, say), in the player's own data folder for the game.

// The player's own data folder for `game`, with a trailing separator: $XDG_DATA_HOME/<game>/,
// or ~/.local/share/<game>/ where XDG_DATA_HOME is unset or no absolute path, as the XDG Base
// Directory rules ask. Empty where the player has no home folder to be found.
std::string PlayersDataFolder(std::string_view game);

// The folder that keeps the player's file `name` of `game`: `programFolder` (with its trailing
// separator) when the player may make files in it, or may write the file that is already there;
// else the player's data folder, where there is one to be found.
std::string FolderForPlayersFile(const std::string& programFolder, std::string_view name,
                                 std::string_view game);

// Makes `folder` and every folder on its way that is missing, each for the player alone.
void MakeFolder(const std::string& folder);
