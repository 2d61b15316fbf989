// The build's asset maker: one step per call, so the build reruns only what changed.

#include "assets/maker/AssetMaker.h"

#include "tools/FileBytes.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// Writes through a temporary file so a failed step never leaves a half-written output that a
// later build would take as up to date.
void WriteOutput(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = file;
  temporary += ".part";
  WriteFileBytes(temporary, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  std::filesystem::rename(temporary, file);
}

namespace {

int Usage() {
  std::fputs(
      "usage: plinkar_asset_maker picture OUT.jpg | check-picture FILE.jpg |\n"
      "       icons FOLDER SIZE... | icon-pixels OUT.pixels ICON.png... | sounds FOLDER |\n"
      "       embed OUT.cpp SYMBOL FILE [SYMBOL FILE ...]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view step = argv[1];
  const std::filesystem::path target = argv[2];
  try {
    if (step == "picture" && argc == 3) {
      MakePicture(target);
    } else if (step == "check-picture" && argc == 3) {
      CheckPicture(target);
    } else if (step == "icons" && argc >= 4) {
      std::vector<int> sizes;
      for (int i = 3; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
      MakeIcons(target, sizes);
    } else if (step == "icon-pixels" && argc >= 4) {
      MakeIconPixels(target, {argv + 3, argv + argc});
    } else if (step == "sounds" && argc == 3) {
      MakeSounds(target);
    } else if (step == "embed" && argc >= 5 && argc % 2 == 1) {
      std::vector<std::pair<std::string, std::filesystem::path>> files;
      for (int i = 3; i < argc; i += 2) files.emplace_back(argv[i], argv[i + 1]);
      MakeEmbeddedSource(target, files);
    } else {
      return Usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinkar_asset_maker %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
