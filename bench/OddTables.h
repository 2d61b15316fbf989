#pragma once

#include <filesystem>
#include <string>

// The odd files a player may have named plinkar.hs, for timing start-up with each: "fifo",
// "dev-zero" (a link to it), "folder", "1g-sparse" (nine lines, then zeros up to 1 GiB),
// "100m" (nine lines, then 100 MiB of text lines), "line-1m" and "line-10m" (one line of
// that many bytes). Throws for an unknown kind.
void PlaceOddTable(const std::string& kind, const std::filesystem::path& folder);
