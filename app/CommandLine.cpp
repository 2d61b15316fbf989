#include "app/CommandLine.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ToolkitOptions.h"
#include "platform/files/ProgramFile.h"
#include "platform/shell/Application.h"

namespace {

constexpr int UsageError = 2;

const QCommandLineOption ShapesOption("shapes",
                                      "Show a shape on every block, one for each colour.");
const QCommandLineOption HelpOption(QStringList{"h", "help"}, "Show this help and end.");
const QCommandLineOption VersionOption(QStringList{"v", "version"}, "Show the version and end.");

// One word after a single dash is one option ("-shapes", not -s -h -a ...), as the toolkit
// reads its own.
void DefineOptions(QCommandLineParser& parser) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription("Clear groups of same-coloured blocks from the board.");
  parser.addOption(ShapesOption);
  parser.addOption(HelpOption);
  parser.addOption(VersionOption);
}

// The game is called by its own name, whatever its file is called.
std::string HelpText(const QCommandLineParser& parser) {
  const QString options = parser.helpText().section('\n', 1);
  return "Usage: Plinkar [options]\n" + options.toStdString() +
         "\nThe toolkit's own options, such as -platform and -style, work as well.\n";
}

[[noreturn]] void EndWith(std::FILE* stream, const std::string& text, int status) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  // Threads started ahead of the toolkit may still run; nothing is left to save.
  _exit(status);
}

[[noreturn]] void EndWithUsageError(const std::string& what) {
  EndWith(stderr, ProgramTitle(ProgramFile()) + ": " + what + "\n", UsageError);
}

}  // namespace

TCommandLine ReadCommandLine(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const TWithoutToolkitOptions own = LeaveOutToolkitOptions(arguments);
  QStringList words{argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()};
  for (const std::string& argument : own.Rest) words << QString::fromLocal8Bit(argument);
  QCommandLineParser parser;
  DefineOptions(parser);
  const bool understood = parser.parse(words);
  // Help and the version are given whatever else the line holds.
  if (parser.isSet(HelpOption)) EndWith(stdout, HelpText(parser), 0);
  if (parser.isSet(VersionOption)) EndWith(stdout, "Plinkar " PLINKAR_VERSION "\n", 0);
  if (!understood) EndWithUsageError(parser.errorText().toStdString());
  if (own.MissingValue) EndWithUsageError("Missing value after '" + *own.MissingValue + "'.");
  if (!parser.positionalArguments().isEmpty())
    EndWithUsageError("unexpected argument '" + parser.positionalArguments().front().toStdString() +
                      "'");
  return {.Shapes = parser.isSet(ShapesOption), .Display = own.Display};
}
