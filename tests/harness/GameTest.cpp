/*
 * Carries a game test from its root check to its clean-up. Start turns a run's error text into a
 * fatal failure, and TearDown does its work only after a failure.
 */
#include "tests/harness/GameTest.h"

#include <iostream>
#include <set>

#include "tests/harness/SkipUnlessRoot.h"

namespace fs = std::filesystem;

void GameTest::SetUp() {
  if (FNeedsRootTo) {
    SKIP_UNLESS_ROOT(FNeedsRootTo);
  }
}

void GameTest::Start(GameRun& run, std::unique_ptr<ChildProcess> program, PlayBy way,
                     std::chrono::milliseconds timeout) {
  const std::string failed = run.Start(std::move(program), way, timeout);
  ASSERT_TRUE(failed.empty()) << failed;
}

void GameTest::TearDown() {
  if (!HasFailure()) return;
  FFolder.Keep();
  // A set, so a run that plays in the test's own folder does not get it listed twice.
  std::set<fs::path> folders = {Folder()};
  std::string runs;
  for (const auto& run : FRuns) {
    // Comes before the listing below, so that the screens saved here are among the files named.
    runs += run->KeepForInspection();
    folders.insert(run->Folder());
  }
  for (const fs::path& folder : folders) {
    if (fs::is_empty(folder)) continue;
    std::cerr << "Left for inspection: " << folder << ", holding";
    for (const auto& entry : fs::directory_iterator(folder))
      std::cerr << ' ' << entry.path().filename().string();
    std::cerr << '\n';
  }
  std::cerr << runs;
}
