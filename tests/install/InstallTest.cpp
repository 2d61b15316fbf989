// The game installed the way `make install` does it, into a temporary prefix and data folder,
// started from there on a private X server, and removed the way `make uninstall` does it.

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/support/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

constexpr int IconSize = 32;

constexpr auto ToolTimeout = 120s;

// The entries of a .desktop file's [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntries(const fs::path& file) {
  std::map<std::string, std::string> entries;
  std::istringstream lines(ReadFileBytes(file));
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) entries[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return entries;
}

// A program path in an Exec key, which the desktop unquotes before it runs it.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

std::uint32_t BigEndian32(const std::string& bytes, size_t at) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::vector<fs::path> Lines(const fs::path& file) {
  std::vector<fs::path> lines;
  std::istringstream in(ReadFileBytes(file));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(fs::path(line).lexically_normal());
  return lines;
}

// The names of an ELF program's sections, read from its section header table.
std::vector<std::string> SectionNames(const fs::path& program) {
  const std::string bytes = ReadFileBytes(program);
  Elf64_Ehdr header;
  if (bytes.size() < sizeof header) return {"(no ELF header)"};
  std::memcpy(&header, bytes.data(), sizeof header);
  const auto section = [&](size_t index) {
    Elf64_Shdr entry{};
    const size_t at = header.e_shoff + index * sizeof entry;
    if (at + sizeof entry <= bytes.size()) std::memcpy(&entry, bytes.data() + at, sizeof entry);
    return entry;
  };
  const Elf64_Shdr names = section(header.e_shstrndx);
  std::vector<std::string> found;
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const size_t at = names.sh_offset + section(i).sh_name;
    found.emplace_back(at < bytes.size() ? bytes.c_str() + at : "(name out of the file)");
  }
  return found;
}

// The sections that a stripped program no longer holds: debug information and the symbol table.
std::vector<std::string> StrippedSections(const fs::path& program, bool symbolsToo) {
  std::vector<std::string> found;
  for (const std::string& name : SectionNames(program))
    if (name.starts_with(".debug") || name.starts_with(".zdebug") ||
        (symbolsToo && name == ".symtab"))
      found.push_back(name);
  return found;
}

bool IsExecutable(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class InstalledGame : public ScreenTest {
 protected:
  fs::path Prefix() const { return Folder() / "prefix"; }
  fs::path Home() const { return Folder() / "home"; }
  fs::path Data() const { return Folder() / "data"; }
  // Where `make uninstall` finds the list of what was installed.
  fs::path ManifestFolder() const { return Folder() / "build"; }
  fs::path Log(const std::string& name) const { return Folder() / (name + ".log"); }

  // CMake's install of every rule, as `make install` runs it, with the user's folders given.
  // The list of installed files is taken away from the build folder, where the install of the
  // player's own copy keeps its list for `make uninstall`.
  void Install(const std::vector<std::string>& environment, const std::vector<std::string>& unset) {
    fs::create_directories(Home());
    fs::create_directories(ManifestFolder());
    const fs::path manifest = fs::path(PLINKAR_BUILD_DIR) / "install_manifest_Unspecified.txt";
    std::vector<std::string> unsetAlso = unset;
    unsetAlso.emplace_back("DESTDIR");
    ChildOptions install{{PLINKAR_CMAKE, "--install", PLINKAR_BUILD_DIR, "--prefix",
                          Prefix().string(), "--component", "Unspecified"},
                         Folder(),
                         Log("install"),
                         environment,
                         unsetAlso};
    ASSERT_EQ(RunToEnd(install, ToolTimeout), 0) << ReadFileBytes(Log("install"));
    ASSERT_TRUE(fs::exists(manifest)) << ReadFileBytes(Log("install"));
    fs::rename(manifest, ManifestFolder() / "install_manifest.txt");
  }

  std::vector<fs::path> Installed() const {
    return Lines(ManifestFolder() / "install_manifest.txt");
  }

  void Uninstall() {
    // A make that runs this test must not hand its own settings down to this one.
    ChildOptions uninstall{{"make", "-C", PLINKAR_SOURCE_DIR, "--no-print-directory", "uninstall",
                            "BUILD=" + ManifestFolder().string(), "PREFIX=" + Prefix().string()},
                           Folder(),
                           Log("uninstall"),
                           {},
                           {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEOVERRIDES"}};
    ASSERT_EQ(RunToEnd(uninstall, ToolTimeout), 0) << ReadFileBytes(Log("uninstall"));
  }

  // The menu entry and the icon in the given data folder, and the program and its sounds in
  // the prefix: exactly what the list of installed files names.
  void ExpectInstalledInto(const fs::path& dataHome) {
    const fs::path program = Prefix() / "Plinkar";
    const fs::path entry = dataHome / "applications" / "plinkar.desktop";
    const fs::path icon = dataHome / "icons" / "hicolor" / "32x32" / "apps" / "plinkar.png";

    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(IsExecutable(program));
    std::set<fs::path> expected{program, entry, icon};
    for (const char* sound : SoundFiles) {
      const fs::path file = Prefix() / sound;
      EXPECT_TRUE(ReadFileBytes(file) ==
                  ReadFileBytes(fs::path(PLINKAR_PROGRAM).parent_path() / sound))
          << file << " differs from the built sound";
      expected.insert(file);
    }
    const std::vector<fs::path> installed = Installed();
    EXPECT_EQ(std::set<fs::path>(installed.begin(), installed.end()), expected);

    ASSERT_TRUE(fs::is_regular_file(entry));
    auto keys = DesktopEntries(entry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Plinkar");
    EXPECT_EQ(Unquoted(keys["Exec"]), program.string());
    EXPECT_EQ(keys["Path"], Prefix().string());
    EXPECT_EQ(keys["Icon"], icon.stem().string());
    // The class of the game's windows, by which a task bar finds this entry for them.
    EXPECT_EQ(keys["StartupWMClass"], "Plinkar");

    // A PNG whose header chunk gives the size of the theme folder it sits in.
    const std::string png = ReadFileBytes(icon);
    ASSERT_GE(png.size(), 24u) << icon;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), static_cast<std::uint32_t>(IconSize));
    EXPECT_EQ(BigEndian32(png, 20), static_cast<std::uint32_t>(IconSize));
  }

  // Everything the install put there is gone; the prefix stays when it holds a high-score file.
  void ExpectUninstalled(const std::vector<fs::path>& installed) {
    for (const fs::path& file : installed) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(ManifestFolder() / "install_manifest.txt"));
  }
};

TEST_F(InstalledGame, RunsThroughALinkFromAnyFolderAndUninstallsAllButTheHighScores) {
  ASSERT_NO_FATAL_FAILURE(
      Install({"XDG_DATA_HOME=" + Data().string(), "HOME=" + Home().string()}, {}));
  ASSERT_NO_FATAL_FAILURE(ExpectInstalledInto(Data()));
  EXPECT_TRUE(fs::is_empty(Home())) << "the install wrote into HOME although XDG_DATA_HOME is set";

  // Started the way a player's own launcher might: a link elsewhere, another current folder.
  const fs::path links = Folder() / "links";
  const fs::path elsewhere = Folder() / "elsewhere";
  fs::create_directories(links);
  fs::create_directories(elsewhere);
  const fs::path link = links / "play-plinkar";
  fs::create_symlink(Prefix() / "Plinkar", link);
  const fs::path highScores = Prefix() / "plinkar.hs";
  ASSERT_NO_FATAL_FAILURE(
      Start({.Program = link, .WorkingFolder = elsewhere, .Set = {"SDL_AUDIODRIVER=dummy"}}));
  // Started through a link of another name, the window still has the class its menu entry
  // names.
  EXPECT_EQ(X().ClassOf(Game().MainWindow()).second,
            DesktopEntries(Data() / "applications" / "plinkar.desktop")["StartupWMClass"]);
  // Activation makes the table beside the real program before any input.
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return fs::exists(highScores); }))
      << "no high-score file in " << Prefix();

  ASSERT_TRUE(Game().WaitForPicture(StartTimeout));
  Cells dealt;
  EXPECT_TRUE(Game().Deal(dealt, StepTimeout)) << "START GAME dealt no full board:\n"
                                               << ToText(dealt);
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_TRUE(fs::is_regular_file(highScores));
  EXPECT_FALSE(fs::exists(links / "plinkar.hs"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  const std::string table = ReadFileBytes(highScores);

  const std::vector<fs::path> installed = Installed();
  ASSERT_NO_FATAL_FAILURE(Uninstall());
  ExpectUninstalled(installed);
  EXPECT_EQ(ReadFileBytes(highScores), table);
  std::vector<fs::path> left;
  for (const auto& file : fs::directory_iterator(Prefix())) left.push_back(file.path());
  EXPECT_EQ(left, std::vector<fs::path>{highScores});
}

TEST_F(InstalledGame, WithoutXdgDataHomeGoesIntoTheHomeFolderAndLeavesNoEmptyPrefix) {
  const fs::path dataHome = Home() / ".local" / "share";
  ASSERT_NO_FATAL_FAILURE(Install({"HOME=" + Home().string()}, {"XDG_DATA_HOME"}));
  ASSERT_NO_FATAL_FAILURE(ExpectInstalledInto(dataHome));

  const std::vector<fs::path> installed = Installed();
  ASSERT_NO_FATAL_FAILURE(Uninstall());
  ExpectUninstalled(installed);
  EXPECT_FALSE(fs::exists(Prefix())) << "the empty prefix stays behind";
}

// kwin reads a client's whole program file before it answers its first request: the debug
// information stays out of the program, the installed one (which is stripped) and the one
// `make run` starts (whose debug information lies beside it for gdb).
TEST_F(InstalledGame, ProgramsHoldNoDebugInformation) {
  ASSERT_NO_FATAL_FAILURE(
      Install({"XDG_DATA_HOME=" + Data().string(), "HOME=" + Home().string()}, {}));
  EXPECT_EQ(StrippedSections(Prefix() / "Plinkar", true), std::vector<std::string>{});
  EXPECT_EQ(StrippedSections(PLINKAR_PROGRAM, false), std::vector<std::string>{});
  EXPECT_FALSE(StrippedSections(fs::path(PLINKAR_PROGRAM).string() + ".debug", false).empty())
      << "the build's debug information is not beside its program";
}

}  // namespace
