/*
 * Puts a program into a folder, along with its sound files unless they are to be absent.
 */
#include "tests/harness/ProgramCopy.h"

#include "assets/SoundCues.h"

namespace fs = std::filesystem;

fs::path CopyProgram(const fs::path& programFile, const fs::path& folder,
                     const std::string& fileName, Sounds sounds) {
  const fs::path program =
      folder / (fileName.empty() ? programFile.filename() : fs::path(fileName));
  fs::create_directories(folder);
  // Throws if the folder already holds a file of this name.
  fs::copy_file(programFile, program);
  // Adds to the copied mode, so 0444 becomes 0744.
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  if (sounds == Sounds::Beside)
    for (const char* sound : CueFiles)
      fs::copy_file(programFile.parent_path() / sound, folder / sound);
  return program;
}
