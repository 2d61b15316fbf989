#include "app/CommandLine.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string>

#include "platform/files/ProgramFile.h"
#include "platform/shell/Application.h"

namespace {

constexpr int UsageError = 2;

const QCommandLineOption ShapesOption("shapes",
                                      "Show a shape on every block, one for each colour.");
const QCommandLineOption HelpOption(QStringList{"h", "help"}, "Show this help and end.");
const QCommandLineOption VersionOption(QStringList{"v", "version"}, "Show the version and end.");

// One word after a single dash is one option ("-platform", not -p -l -a ...), as the toolkit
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

}  // namespace

void AnswerHelpOrVersion(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  DefineOptions(parser);
  // The toolkit's options are still in the line and read as unknown here; only the next
  // reading, once the toolkit has taken them, judges the rest.
  parser.parse(arguments);
  if (parser.isSet(HelpOption)) EndWith(stdout, HelpText(parser), 0);
  if (parser.isSet(VersionOption)) EndWith(stdout, "Plinkar " PLINKAR_VERSION "\n", 0);
}

TCommandLine ReadCommandLine() {
  QCommandLineParser parser;
  DefineOptions(parser);
  const bool understood = parser.parse(QCoreApplication::arguments());
  const std::string title = ProgramTitle(ProgramFile());
  if (!understood)
    EndWith(stderr, title + ": " + parser.errorText().toStdString() + "\n", UsageError);
  if (!parser.positionalArguments().isEmpty())
    EndWith(stderr,
            title + ": unexpected argument '" + parser.positionalArguments().front().toStdString() +
                "'\n",
            UsageError);
  return {.Shapes = parser.isSet(ShapesOption)};
}
