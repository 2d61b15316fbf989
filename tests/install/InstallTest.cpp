// The game installed the way `make install` does it, into a temporary prefix, data folder and
// folder of commands, checked by the desktop's own checkers, started by its command on a private
// X server, and removed the way `make uninstall` does it.

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QString>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenTest.h"
#include "tools/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

// The sizes of the icon theme's folders the game's icon goes into, besides the scalable one.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

constexpr auto ToolTimeout = 120s;

// The entries of a group of a .desktop file: [Desktop Entry] unless another is named.
std::map<std::string, std::string> DesktopEntries(const fs::path& file,
                                                  const std::string& group = "Desktop Entry") {
  std::map<std::string, std::string> entries;
  std::istringstream lines(ReadFileBytes(file));
  bool inGroup = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with('[')) inGroup = line == "[" + group + "]";
    const size_t equals = line.find('=');
    if (inGroup && equals != std::string::npos)
      entries[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return entries;
}

QImage ReadImage(const fs::path& file) {
  return QImage(QString::fromStdString(file.string()));
}

// The light top edge of the icon's top left block, down the middle of the block: how many
// pixels wide it is, and whether the block's face follows at once, as on a drawn block, rather
// than after the blend of an enlarged one.
struct TopEdge {
  int Width = 0;
  bool SharpToFace = false;
};

TopEdge TopEdgeOf(const QImage& icon) {
  const int x = icon.width() / 8;  // the middle of the first column of blocks
  const QRgb face = icon.pixel(x, icon.height() / 8);
  int y = 0;
  while (y < icon.height() && qAlpha(icon.pixel(x, y)) == 0) ++y;
  const int top = y;
  const QRgb light = icon.pixel(x, top);
  while (y < icon.height() && icon.pixel(x, y) == light) ++y;
  return {y - top, y < icon.height() && light != face && icon.pixel(x, y) == face};
}

// Whether the file is an SVG picture an SVG reader takes: well-formed, with a square view box,
// drawing shapes.
std::string SvgFault(const fs::path& file) {
  if (!fs::is_regular_file(file)) return "no such file";
  QXmlStreamReader svg(QByteArray::fromStdString(ReadFileBytes(file)));
  if (!svg.readNextStartElement()) return "no root element: " + svg.errorString().toStdString();
  if (svg.name() != QStringLiteral("svg") ||
      svg.namespaceUri() != QStringLiteral("http://www.w3.org/2000/svg"))
    return "the root element is no svg element";
  const QStringList box = svg.attributes().value("viewBox").toString().split(' ');
  if (box.size() != 4 || box[2] != box[3] || box[2].toDouble() <= 0) return "no square view box";
  int shapes = 0;
  while (!svg.atEnd()) {
    if (svg.readNext() == QXmlStreamReader::StartElement &&
        (svg.name() == QStringLiteral("rect") || svg.name() == QStringLiteral("polygon")))
      ++shapes;
  }
  if (svg.hasError()) return svg.errorString().toStdString();
  if (shapes == 0) return "it draws no shape";
  return {};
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

// The paths a list of installed files names, in the order of its lines.
std::vector<fs::path> ListedFiles(const fs::path& manifest) {
  std::vector<fs::path> files;
  std::istringstream in(ReadFileBytes(manifest));
  for (std::string line; std::getline(in, line);) {
    const std::string kind = line.substr(0, line.find(' '));
    if (kind == "file" || kind == "link") files.push_back(line.substr(line.find(' ', 5) + 1));
  }
  return files;
}

// Everything under `root` with what it is: a file's bytes, a link's target, a folder, or
// something else (a FIFO, say), which is never read.
std::map<fs::path, std::string> Tree(const fs::path& root) {
  std::map<fs::path, std::string> tree;
  if (!fs::exists(fs::symlink_status(root))) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path name = entry.path().lexically_relative(root);
    if (entry.is_symlink())
      tree[name] = "link to " + fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      tree[name] = "folder";
    else if (entry.is_regular_file())
      tree[name] = "file " + ReadFileBytes(entry.path());
    else
      tree[name] = "something else";
  }
  return tree;
}

std::set<fs::path> Names(const std::map<fs::path, std::string>& tree) {
  std::set<fs::path> names;
  for (const auto& [name, what] : tree) names.insert(name);
  return names;
}

// The program path of a quoted Exec argument, unescaped as the desktop does it: the string
// value's escapes first, then the quoting's, then the doubled `%`.
std::string ExecProgram(const std::string& exec) {
  std::string value;
  for (size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\') ++i;
    value += exec[i];
  }
  if (value.empty() || value.front() != '"') return "(no quoted program in " + exec + ")";
  std::string program;
  size_t i = 1;
  for (; i < value.size() && value[i] != '"'; ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
    program += value[i];
  }
  return i < value.size() ? program : "(unclosed quote in " + exec + ")";
}

class InstalledGame : public ScreenTest {
 protected:
  fs::path Prefix() const { return Folder() / "prefix"; }
  fs::path Home() const { return Folder() / "home"; }
  fs::path Data() const { return Folder() / "data"; }
  fs::path Bin() const { return Folder() / "bin"; }
  fs::path Log(const std::string& name) const { return Folder() / (name + ".log"); }
  // The list of installed files the install leaves in its prefix for `make uninstall`.
  static fs::path Manifest(const fs::path& prefix) { return prefix / ".plinkar-installed"; }

  // A make of the tree's Makefile, with `arguments` after the target; its exit status. A make
  // that runs this test must not hand its own settings down to this one.
  int RunMake(const std::string& target, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment, const std::vector<std::string>& unset,
              const std::string& logName) {
    fs::create_directories(Home());
    // `build` stays as it is: the install takes what the test's own build made.
    std::vector<std::string> command{
        "make",  "-C",   PLINKAR_SOURCE_DIR,        "--no-print-directory", "-o",
        "build", target, "BUILD=" PLINKAR_BUILD_DIR};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> unsetAlso = unset;
    unsetAlso.insert(unsetAlso.end(),
                     {"DESTDIR", "BINDIR", "MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEOVERRIDES"});
    return RunToEnd({command, Folder(), Log(logName), environment, unsetAlso}, ToolTimeout);
  }

  // `make install` into `prefix`, with the player's folders given by `environment` and BINDIR,
  // when that is given; its exit status.
  int RunInstall(const fs::path& prefix, const std::vector<std::string>& environment,
                 const std::vector<std::string>& unset, const fs::path& binHome = {}) {
    std::vector<std::string> arguments{"PREFIX=" + prefix.string()};
    if (!binHome.empty()) arguments.push_back("BINDIR=" + binHome.string());
    return RunMake("install", arguments, environment, unset, "install");
  }

  void Install(const std::vector<std::string>& environment, const std::vector<std::string>& unset,
               const fs::path& binHome = {}, const fs::path& prefix = {}) {
    ASSERT_EQ(RunInstall(prefix.empty() ? Prefix() : prefix, environment, unset, binHome), 0)
        << ReadFileBytes(Log("install"));
  }

  std::vector<fs::path> Installed(const fs::path& prefix = {}) const {
    std::vector<fs::path> files = ListedFiles(Manifest(prefix.empty() ? Prefix() : prefix));
    for (fs::path& file : files) file = file.lexically_normal();
    return files;
  }

  void Uninstall(const fs::path& prefix = {}) {
    const fs::path from = prefix.empty() ? Prefix() : prefix;
    ASSERT_EQ(RunMake("uninstall", {"PREFIX=" + from.string()}, {}, {}, "uninstall"), 0)
        << ReadFileBytes(Log("uninstall"));
  }

  fs::path IconFolder(const fs::path& dataHome) const { return dataHome / "icons" / "hicolor"; }
  fs::path IconFile(const fs::path& dataHome, int size) const {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return IconFolder(dataHome) / folder / "apps" / "plinkar.png";
  }
  fs::path ScalableIcon(const fs::path& dataHome) const {
    return IconFolder(dataHome) / "scalable" / "apps" / "plinkar.svg";
  }

  // The menu entry, the icons, the listing and the manual page in the given data folder, the
  // command in the given folder, and the program and its sounds in the prefix: exactly what the
  // list of installed files names.
  void ExpectInstalledInto(const fs::path& dataHome, const fs::path& binHome) {
    const fs::path program = Prefix() / "Plinkar";
    const fs::path entry = dataHome / "applications" / "plinkar.desktop";
    const fs::path command = binHome / "plinkar";

    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(IsExecutable(program));
    std::set<fs::path> expected{program,          entry,  ScalableIcon(dataHome), Listing(dataHome),
                                Manual(dataHome), command};
    for (int size : IconSizes) expected.insert(IconFile(dataHome, size));
    for (const char* sound : CueFiles) {
      const fs::path file = Prefix() / sound;
      EXPECT_TRUE(fs::is_regular_file(file) &&
                  ReadFileBytes(file) ==
                      ReadFileBytes(fs::path(PLINKAR_PROGRAM).parent_path() / sound))
          << file << " is missing or differs from the built sound";
      expected.insert(file);
    }
    const std::vector<fs::path> installed = Installed();
    EXPECT_EQ(std::set<fs::path>(installed.begin(), installed.end()), expected);

    ASSERT_TRUE(fs::is_regular_file(entry));
    auto keys = DesktopEntries(entry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Plinkar");
    EXPECT_EQ(ExecProgram(keys["Exec"]), program.string());
    EXPECT_EQ(keys["Path"], Prefix().string());
    EXPECT_EQ(keys["Icon"], "plinkar");
    // The class of the game's windows, by which a task bar finds this entry for them.
    EXPECT_EQ(keys["StartupWMClass"], "Plinkar");
    // The second way in, on the entry's own menu: the game with shapes on the blocks.
    EXPECT_EQ(keys["Actions"], "shapes;");
    auto shapes = DesktopEntries(entry, "Desktop Action shapes");
    EXPECT_EQ(shapes["Name"], "Play with shapes");
    EXPECT_EQ(ExecProgram(shapes["Exec"]), program.string());
    EXPECT_TRUE(shapes["Exec"].ends_with("\" --shapes")) << shapes["Exec"];

    // The command is a link to the program, which finds its folder through it.
    ASSERT_TRUE(fs::is_symlink(command)) << command;
    EXPECT_EQ(fs::read_symlink(command), program);

    // The desktop was told: its caches of the menu and of the icon theme are made.
    EXPECT_TRUE(fs::is_regular_file(dataHome / "applications" / "mimeinfo.cache"));
    EXPECT_TRUE(fs::is_regular_file(IconFolder(dataHome) / "icon-theme.cache"));

    ExpectIconsIn(dataHome);
    ExpectCheckersPass(entry, Listing(dataHome), Manual(dataHome));
  }

  fs::path Listing(const fs::path& dataHome) const {
    return dataHome / "metainfo" / "plinkar.metainfo.xml";
  }
  fs::path Manual(const fs::path& dataHome) const {
    return dataHome / "man" / "man6" / "Plinkar.6";
  }

  // A checker's findings: the output of a run that ended with `status`.
  std::string Findings(const std::vector<std::string>& command, int& status) {
    const fs::path log = Log(fs::path(command.front()).filename().string());
    status = RunToEnd({command, Folder(), log, {"LC_ALL=C.UTF-8", "MANWIDTH=80"}, {}}, ToolTimeout);
    return ReadFileBytes(log);
  }

  // The sizes of the pictures in the window's _NET_WM_ICON, as xprop lists them.
  std::set<int> WindowIconSizes(Window window) {
    int status = -1;
    const std::string listing = Findings({"xprop", "-display", X().DisplayName(), "-id",
                                          std::to_string(window), "-notype", "_NET_WM_ICON"},
                                         status);
    EXPECT_EQ(status, 0) << listing;
    std::set<int> sizes;
    const std::string mark = "Icon (";
    for (size_t at = listing.find(mark); at != std::string::npos; at = listing.find(mark, at + 1)) {
      int width = 0, height = 0;
      if (std::sscanf(listing.c_str() + at + mark.size(), "%d x %d", &width, &height) == 2 &&
          width == height)
        sizes.insert(width);
    }
    return sizes;
  }

  // What software centres, the desktop's menu and `man` read, each as its own checker finds
  // it: no error and no warning.
  void ExpectCheckersPass(const fs::path& entry, const fs::path& listing, const fs::path& manual) {
    int status = -1;
    std::string findings = Findings({"desktop-file-validate", entry.string()}, status);
    EXPECT_EQ(status, 0) << findings;
    EXPECT_EQ(findings, "") << entry;

    findings = Findings({"appstreamcli", "validate", "--no-net", listing.string()}, status);
    EXPECT_EQ(status, 0) << findings;
    EXPECT_EQ(findings.find("W: "), std::string::npos) << findings;
    EXPECT_EQ(findings.find("E: "), std::string::npos) << findings;

    // The page itself goes away; what stays is what man and groff warn of.
    findings = Findings({"sh", "-c", "man --warnings -l \"$1\" >/dev/null", "man", manual.string()},
                        status);
    EXPECT_EQ(status, 0) << findings;
    EXPECT_EQ(findings, "") << manual;
  }

  // An icon of the size its folder names at every size, and a scalable one.
  void ExpectIconsIn(const fs::path& dataHome) {
    for (int size : IconSizes) {
      const QImage icon = ReadImage(IconFile(dataHome, size));
      EXPECT_EQ(icon.size(), QSize(size, size)) << IconFile(dataHome, size);
    }
    EXPECT_EQ(SvgFault(ScalableIcon(dataHome)), "") << ScalableIcon(dataHome);

    // A large icon is drawn for its size: a 32 px icon enlarged eight times would show its
    // bevel eight times as wide, or blurred into the face.
    const TopEdge small = TopEdgeOf(ReadImage(IconFile(dataHome, 32)));
    const TopEdge large = TopEdgeOf(ReadImage(IconFile(dataHome, 256)));
    EXPECT_TRUE(small.SharpToFace);
    EXPECT_TRUE(large.SharpToFace) << "the 256 px icon's bevel is blurred into its face";
    EXPECT_GT(large.Width, small.Width);
    EXPECT_NE(large.Width, 8 * small.Width) << "the 256 px icon is the 32 px one enlarged";
  }

  // Everything the install put there is gone; the prefix stays when it holds a high-score file.
  void ExpectUninstalled(const std::vector<fs::path>& installed) {
    for (const fs::path& file : installed) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(Manifest(Prefix())));
  }
};

TEST_F(InstalledGame, StartsByItsCommandFromAnyFolderAndUninstallsAllButTheHighScores) {
  ASSERT_NO_FATAL_FAILURE(
      Install({"XDG_DATA_HOME=" + Data().string(), "HOME=" + Home().string()}, {}, Bin()));
  ASSERT_NO_FATAL_FAILURE(ExpectInstalledInto(Data(), Bin()));
  EXPECT_TRUE(fs::is_empty(Home())) << "the install wrote into HOME although XDG_DATA_HOME is set";

  // Typed in a terminal: the command found on the PATH, from another current folder.
  const fs::path elsewhere = Folder() / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path highScores = Prefix() / "plinkar.hs";
  ASSERT_NO_FATAL_FAILURE(Start({.Program = "plinkar",
                                 .WorkingFolder = elsewhere,
                                 .Set = {"SDL_AUDIODRIVER=dummy", "PATH=" + Bin().string()}}));
  EXPECT_EQ(X().WindowName(Game().MainWindow().XWindow), " Plinkar");
  // Started through a link of another name, the window still has the class its menu entry
  // names.
  EXPECT_EQ(X().ClassOf(Game().MainWindow().XWindow).second,
            DesktopEntries(Data() / "applications" / "plinkar.desktop")["StartupWMClass"]);
  // A task bar picks a sharp icon of its size from those the window carries.
  const std::set<int> carried = WindowIconSizes(Game().MainWindow().XWindow);
  for (int size : {16, 32, 48, 64, 128}) EXPECT_TRUE(carried.contains(size)) << size << " px";
  // Activation makes the table beside the real program before any input.
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return fs::exists(highScores); }))
      << "no high-score file in " << Prefix();

  ASSERT_TRUE(Game().WaitForPicture());
  EXPECT_EQ(Game().Deal(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_TRUE(fs::is_regular_file(highScores));
  EXPECT_FALSE(fs::exists(Bin() / "plinkar.hs"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  const std::string table = ReadFileBytes(highScores);

  const std::vector<fs::path> installed = Installed();
  ASSERT_NO_FATAL_FAILURE(Uninstall());
  ExpectUninstalled(installed);
  EXPECT_EQ(ReadFileBytes(highScores), table);
  std::vector<fs::path> left;
  for (const auto& file : fs::directory_iterator(Prefix())) left.push_back(file.path());
  EXPECT_EQ(left, std::vector<fs::path>{highScores});
  // Nor is a cache or an emptied folder of the game's left in the player's folders.
  EXPECT_TRUE(fs::is_empty(Data()));
  EXPECT_TRUE(fs::is_empty(Bin()));
}

// The software centres, the manual page and the program itself name one release.
TEST_F(InstalledGame, ListingAndManualPageNameTheVersionTheProgramPrints) {
  ASSERT_NO_FATAL_FAILURE(
      Install({"XDG_DATA_HOME=" + Data().string(), "HOME=" + Home().string()}, {}, Bin()));
  const std::string listing = ReadFileBytes(Listing(Data()));
  std::smatch release;
  ASSERT_TRUE(std::regex_search(
      listing, release, std::regex(R"re(<release version="([^"]+)" date="(\d{4}-\d{2}-\d{2})")re")))
      << listing;
  const std::string version = release[1], date = release[2];

  // Asked without a display: the answer needs none.
  ChildOptions asked{{(Prefix() / "Plinkar").string(), "--version"},
                     Folder(),
                     Log("version"),
                     {},
                     {"DISPLAY", "WAYLAND_DISPLAY"}};
  EXPECT_EQ(RunToEnd(asked, ToolTimeout), 0) << ReadFileBytes(Log("version"));
  EXPECT_EQ(ReadFileBytes(Log("version")), "Plinkar " + version + "\n");

  const std::string manual = ReadFileBytes(Manual(Data()));
  EXPECT_NE(manual.find(".TH PLINKAR 6 \"" + date + "\" \"Plinkar " + version + "\""),
            std::string::npos)
      << manual.substr(0, manual.find('\n'));
}

TEST_F(InstalledGame, WithoutXdgDataHomeGoesIntoTheHomeFolderAndLeavesNoEmptyPrefix) {
  const fs::path dataHome = Home() / ".local" / "share";
  ASSERT_NO_FATAL_FAILURE(Install({"HOME=" + Home().string()}, {"XDG_DATA_HOME"}));
  ASSERT_NO_FATAL_FAILURE(ExpectInstalledInto(dataHome, Home() / ".local" / "bin"));

  const std::vector<fs::path> installed = Installed();
  ASSERT_NO_FATAL_FAILURE(Uninstall());
  ExpectUninstalled(installed);
  EXPECT_FALSE(fs::exists(Prefix())) << "the empty prefix stays behind";
}

// A command of the player's own by the game's name stays as it is, and nothing is installed.
TEST_F(InstalledGame, KeepsAPlayersOwnCommandOfItsNameAndInstallsNothing) {
  const fs::path own = Bin() / "plinkar";
  const std::string script = "#!/bin/sh\necho my own plinkar\n";
  fs::create_directories(Bin());
  WriteFileBytes(own, script);
  const int status = RunInstall(
      Prefix(), {"XDG_DATA_HOME=" + Data().string(), "HOME=" + Home().string()}, {}, Bin());
  const std::string log = ReadFileBytes(Log("install"));
  EXPECT_NE(status, 0) << log;
  EXPECT_NE(log.find(own.string() + " is there already"), std::string::npos) << log;
  EXPECT_EQ(ReadFileBytes(own), script);
  EXPECT_FALSE(fs::exists(Prefix())) << "the program was installed all the same";
  EXPECT_FALSE(fs::exists(Data())) << "the desktop's files were installed all the same";
}

// The player's install goes into the player's folders, which no DESTDIR can stand in for: with
// one it installs nothing, rather than put the program beside the prefix outside the staging.
TEST_F(InstalledGame, PlayersInstallRefusesADestdir) {
  const fs::path root = Folder() / "root";
  ChildOptions install{
      {PLINKAR_CMAKE, "--install", PLINKAR_BUILD_DIR, "--component", "user", "--prefix",
       Prefix().string()},
      Folder(),
      Log("install"),
      {"DESTDIR=" + root.string(), "XDG_DATA_HOME=" + Data().string(), "BINDIR=" + Bin().string()},
      {}};
  EXPECT_NE(RunToEnd(install, ToolTimeout), 0) << ReadFileBytes(Log("install"));
  EXPECT_NE(ReadFileBytes(Log("install")).find("DESTDIR; a package installs"), std::string::npos);
  for (const fs::path& folder : {root, Prefix(), Data(), Bin()})
    EXPECT_FALSE(fs::exists(folder)) << folder;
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

// The layout a distribution's package takes: everything under DESTDIR and the prefix, nothing
// in the home folder of whoever builds the package, and no cache made.
TEST_F(InstalledGame, SystemInstallPutsEveryFileUnderTheDestinationInItsPlace) {
  const fs::path root = Folder() / "root";
  fs::create_directories(Home());
  ChildOptions install{{PLINKAR_CMAKE, "--install", PLINKAR_BUILD_DIR, "--prefix", "/usr"},
                       Folder(),
                       Log("install"),
                       {"DESTDIR=" + root.string(), "HOME=" + Home().string(),
                        "XDG_DATA_HOME=" + Data().string(), "BINDIR=" + Bin().string()},
                       {}};
  ASSERT_EQ(RunToEnd(install, ToolTimeout), 0) << ReadFileBytes(Log("install"));

  std::set<fs::path> expected{"usr/games/plinkar",
                              "usr/lib/games/plinkar/Plinkar",
                              "usr/share/applications/plinkar.desktop",
                              "usr/share/icons/hicolor/scalable/apps/plinkar.svg",
                              "usr/share/metainfo/plinkar.metainfo.xml",
                              "usr/share/man/man6/plinkar.6"};
  for (const char* sound : CueFiles) expected.insert(fs::path("usr/lib/games/plinkar") / sound);
  for (int size : IconSizes) expected.insert(IconFile("usr/share", size));
  std::set<fs::path> files;
  for (const auto& [name, what] : Tree(root))
    if (what != "folder") files.insert(name);
  EXPECT_EQ(files, expected);
  EXPECT_TRUE(fs::is_empty(Home()));
  EXPECT_FALSE(fs::exists(Data()));
  EXPECT_FALSE(fs::exists(Bin()));

  // The command is a relative link to the program, so it leads there wherever the tree lies.
  const fs::path command = root / "usr/games/plinkar";
  ASSERT_TRUE(fs::is_symlink(command));
  EXPECT_TRUE(fs::read_symlink(command).is_relative()) << fs::read_symlink(command);
  EXPECT_EQ(fs::canonical(command), fs::canonical(root / "usr/lib/games/plinkar/Plinkar"));
  EXPECT_TRUE(IsExecutable(root / "usr/lib/games/plinkar/Plinkar"));
  EXPECT_EQ(StrippedSections(root / "usr/lib/games/plinkar/Plinkar", true),
            std::vector<std::string>{});

  // The entry starts the command where the package puts it.
  const fs::path entry = root / "usr/share/applications/plinkar.desktop";
  EXPECT_EQ(ExecProgram(DesktopEntries(entry)["Exec"]), "/usr/games/plinkar");
  ExpectIconsIn(root / "usr/share");
  ExpectCheckersPass(entry, Listing(root / "usr/share"), root / "usr/share/man/man6/plinkar.6");
}

// A player's data folder where a path holds characters that a shell, a glob, a list or the
// desktop's Exec line read specially: the install goes beside another program's entry and icon,
// twice, and the uninstall leaves every folder exactly as it was before.
TEST_F(InstalledGame, InstallsTwiceAndUninstallsOnlyItsOwnFilesWhateverThePathsHold) {
  const std::vector<std::string> oddNames = {"two words", "[1]", "*",       "a;b",
                                             "100%",      "é",   "%f \"q\""};
  for (const std::string& odd : oddNames) {
    SCOPED_TRACE(odd);
    const fs::path player = Folder() / "players" / odd;
    const fs::path data = player / ("data " + odd), bin = player / ("bin " + odd);
    const fs::path prefix = player / ("games " + odd) / "plinkar";
    fs::create_directories(data / "applications");
    WriteFileBytes(data / "applications" / "other.desktop",
                   "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
    fs::create_directories(IconFile(data, 48).parent_path());
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(
        QString::fromStdString((IconFile(data, 48).parent_path() / "other.png").string())));
    fs::create_directories(bin);
    WriteFileBytes(bin / "other", "#!/bin/sh\n");
    // The desktop has described the other program already, as it would have.
    int status = -1;
    Findings({"update-desktop-database", (data / "applications").string()}, status);
    Findings({"gtk-update-icon-cache", "-q", "-f", "-t", IconFolder(data).string()}, status);
    const auto before = Tree(player);

    for (int round = 0; round < 2; ++round)
      ASSERT_NO_FATAL_FAILURE(Install({"XDG_DATA_HOME=" + data.string()}, {}, bin, prefix));
    const fs::path entry = data / "applications" / "plinkar.desktop";
    auto keys = DesktopEntries(entry);
    EXPECT_EQ(ExecProgram(keys["Exec"]), (prefix / "Plinkar").string()) << keys["Exec"];
    EXPECT_EQ(ExecProgram(DesktopEntries(entry, "Desktop Action shapes")["Exec"]),
              (prefix / "Plinkar").string());
    const std::string findings = Findings({"desktop-file-validate", entry.string()}, status);
    EXPECT_EQ(status, 0) << findings;
    EXPECT_EQ(findings, "");
    EXPECT_EQ(fs::read_symlink(bin / "plinkar"), prefix / "Plinkar");
    EXPECT_TRUE(fs::is_regular_file(IconFile(data, 48)));

    ASSERT_NO_FATAL_FAILURE(Uninstall(prefix));
    EXPECT_EQ(Tree(player), before) << ReadFileBytes(Log("uninstall"));
    EXPECT_EQ(Names(Tree(player)), Names(before));
  }
}

// What the player put in place of the game's files after the install is theirs: the uninstall
// keeps it, and with it the folder it is in; the rest of the game goes.
TEST_F(InstalledGame, UninstallKeepsWhatThePlayerPutInPlaceOfTheGamesFiles) {
  ASSERT_NO_FATAL_FAILURE(Install({"XDG_DATA_HOME=" + Data().string()}, {}, Bin()));
  const fs::path command = Bin() / "plinkar";
  const fs::path entry = Data() / "applications" / "plinkar.desktop";
  const fs::path icon = IconFile(Data(), 32);
  const fs::path listing = Listing(Data());
  fs::remove(command);
  WriteFileBytes(command, "#!/bin/sh\necho my own plinkar\n");
  WriteFileBytes(entry, "# mine now\n", FileWrite::Append);
  // A link of the player's where the icon was, the listing a link to a copy of the game's, and
  // a FIFO for the manual page, which a read would wait on for ever.
  fs::remove(icon);
  fs::create_symlink("/dev/null", icon);
  const fs::path copy = Folder() / "listing-copy.xml";
  fs::copy_file(listing, copy);
  fs::remove(listing);
  fs::create_symlink(copy, listing);
  const fs::path manual = Manual(Data());
  fs::remove(manual);
  ASSERT_EQ(::mkfifo(manual.c_str(), 0644), 0);
  const std::set<fs::path> players{command, entry, icon, listing, manual};
  std::map<fs::path, std::string> kept;
  for (const fs::path& file : players) kept[file] = Tree(file.parent_path())[file.filename()];
  const std::vector<fs::path> installed = Installed();

  ASSERT_NO_FATAL_FAILURE(Uninstall());
  for (const fs::path& file : installed) {
    if (players.contains(file))
      EXPECT_EQ(Tree(file.parent_path())[file.filename()], kept[file]) << file;
    else
      EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
  }
}

// Two prefixes, each with its own list: the first one's uninstall leaves the second's program,
// and the command and entry that now lead to it; the second's removes the rest.
TEST_F(InstalledGame, TwoInstallsIntoTwoPrefixesAreRemovedOneByOne) {
  const fs::path first = Folder() / "first", second = Folder() / "second";
  const std::vector<std::string> player{"XDG_DATA_HOME=" + Data().string()};
  ASSERT_NO_FATAL_FAILURE(Install(player, {}, Bin(), first));
  ASSERT_NO_FATAL_FAILURE(Install(player, {}, Bin(), second));

  ASSERT_NO_FATAL_FAILURE(Uninstall(first));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::is_regular_file(second / "Plinkar"));
  EXPECT_EQ(fs::read_symlink(Bin() / "plinkar"), second / "Plinkar");
  EXPECT_EQ(ExecProgram(DesktopEntries(Data() / "applications" / "plinkar.desktop")["Exec"]),
            (second / "Plinkar").string());

  ASSERT_NO_FATAL_FAILURE(Uninstall(second));
  EXPECT_FALSE(fs::exists(second));
  EXPECT_TRUE(fs::is_empty(Data()));
  EXPECT_TRUE(fs::is_empty(Bin()));
}

}  // namespace
