// What a huge table or a huge paste costs the game, on the real window (offscreen): the wall
// time of the handler and how far it raises the peak of resident memory.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_edges CASE
//   CASE: table-1g-sparse, table-100m-no-line-end, table-line-over-bound, paste-1m, paste-50m

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "bench/OffscreenGame.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TVrNum.h"
#include "platform/shell/Application.h"
#include "platform/shell/EventBoundary.h"
#include "scores/HighScoreTable.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"
#include "ui/Plinkar1.h"

namespace {

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void MakeTable(const std::string& path, const std::string& start, off_t size) {
  WriteFileBytes(path, start);
  if (::truncate(path.c_str(), size) != 0) std::perror(path.c_str());
}

std::string LineOverTheBound() {
  std::string table = "1. 1000 - " + std::string(MaxLineBytes + 1 - 10, 'n') + "\r\n";
  for (int rank = 2; rank <= TableSize; ++rank) table += std::to_string(rank) + ". 100 - V\r\n";
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  const std::string which = argc > 1 ? argv[1] : "";
  TForm1 form;
  form.Show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  TemporaryFolder data;
  form.AppDir = data.Path().string() + "/";
  form.HighScoreDir = form.AppDir;
  const std::string table = form.AppDir + HighScoreFileName;
  DialogCloser closer;
  qt.installEventFilter(&closer);

  // Each case puts a table beside the game, to be read by the entry of a score, or text on the
  // clipboard, to be pasted into the player's field.
  struct EdgeCase {
    std::function<void()> prepare;
    bool paste;
  };
  const std::map<std::string, EdgeCase> cases = {
      {"table-1g-sparse", {[&] { MakeTable(table, "", off_t{1} << 30); }, false}},
      {"table-100m-no-line-end",
       {[&] { MakeTable(table, "1. 1000 - Vostel", off_t{100} << 20); }, false}},
      {"table-line-over-bound",
       {[&] {
          const std::string bytes = LineOverTheBound();
          MakeTable(table, bytes, static_cast<off_t>(bytes.size()));
        },
        false}},
      {"paste-1m", {[] { QApplication::clipboard()->setText(QString(1 << 20, 'n')); }, true}},
      {"paste-50m", {[] { QApplication::clipboard()->setText(QString(50 << 20, 'n')); }, true}},
  };
  const auto found = cases.find(which);
  if (found == cases.end()) {
    std::fprintf(stderr, "usage: bench_edges CASE\n");
    return 2;
  }
  found->second.prepare();
  form.vScore->SetValue(1010);
  const std::function<void()> handler =
      found->second.paste ? std::function<void()>([&] {
        QTest::keyClick(form.Edit1, Qt::Key_V, Qt::ControlModifier);
      })
                          : std::function<void()>([&] {
                              CallHandler([&](TComponent*) { form.SaveScore(); }, &form);
                            });
  form.Edit1->setFocus();
  const double peakBefore = PeakMiB();
  const double wall0 = Seconds(CLOCK_MONOTONIC);
  handler();
  const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
  std::printf("%-24s wall %7.1f ms  peak RSS +%6.1f MiB (of %.1f MiB)  name %lld characters\n",
              which.c_str(), wall * 1000, PeakMiB() - peakBefore, PeakMiB(),
              static_cast<long long>(form.Edit1->text().size()));
  return 0;
}
