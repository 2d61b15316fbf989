// Turns files into C++ arrays, so the pictures travel inside the program file.

#include <stdexcept>

#include "assets/maker/AssetMaker.h"
#include "tools/FileBytes.h"

void MakeEmbeddedSource(const std::filesystem::path& cpp,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& files) {
  std::string text =
      "// Made by plinkar_asset_maker at build time.\n\n#include <cstddef>\n"
      "#include <cstdint>\n\n#include \"assets/EmbeddedData.h\"\n\n";
  for (const auto& [symbol, file] : files) {
    const std::string bytes = ReadFileBytes(file);
    if (bytes.empty()) throw std::runtime_error(file.string() + " is empty");
    // Aligned for pixel words: a picture's rows may be read straight from the array.
    text += "alignas(8) const std::uint8_t " + symbol + "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i % 20 == 0) text += "\n    ";
      text += std::to_string(static_cast<std::uint8_t>(bytes[i]));
      text += ',';
    }
    text += "\n};\nconst std::size_t ";
    text += symbol;
    text += "Size = sizeof ";
    text += symbol;
    text += ";\n\n";
  }
  WriteOutput(cpp, std::vector<std::uint8_t>(text.begin(), text.end()));
}
