#pragma once

// The fixture of every test that plays the real program on a desktop: the root skip for a test
// that needs root, a folder of the test's own, and the game runs (GameRun.h) it plays. When the
// test fails, its folder and each run's are kept, each run's screen at the failure saved there,
// and the failure says where, with each program's output.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/GameRun.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/support/TemporaryFolder.h"

class GameTest : public ::testing::Test {
 protected:
  // `needsRootTo` says what the test does that needs root; null when it needs none.
  explicit GameTest(const char* needsRootTo = nullptr) : FNeedsRootTo(needsRootTo) {}
  // A fixture's own SetUp calls this first and returns when the test is skipped.
  void SetUp() override;
  void TearDown() override;

  // The test's own folder, kept when it fails.
  const std::filesystem::path& Folder() const { return FFolder.Path(); }

  // A run the test plays: in the desktop's user session, or, given a folder, on a desktop the
  // test runs itself.
  template <class... Args>
  GameRun& AddRun(Args&&... args) {
    return *FRuns.emplace_back(std::make_unique<GameRun>(std::forward<Args>(args)...));
  }
  // The runs in the order they were added.
  GameRun& RunAt(std::size_t index) { return *FRuns.at(index); }

  // Plays `program` on the run and waits for its main window; fails the test when none shows,
  // so it is called under ASSERT_NO_FATAL_FAILURE.
  void Start(GameRun& run, std::unique_ptr<ChildProcess> program, PlayBy way,
             std::chrono::milliseconds timeout = screen_waits::StartTimeout);

 private:
  const char* FNeedsRootTo;
  TemporaryFolder FFolder;  // outlives the programs, which end with their runs
  std::vector<std::unique_ptr<GameRun>> FRuns;
};
