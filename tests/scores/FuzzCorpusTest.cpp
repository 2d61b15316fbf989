#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fuzz/HighScoreFuzz.h"
#include "tools/FileBytes.h"

namespace {

// Every input the fuzzer found worth keeping still gives a table or a conversion error.
TEST(FuzzCorpus, EveryKeptInputPasses) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PLINKAR_FUZZ_CORPUS)) {
    const std::string bytes = ReadFileBytes(entry.path());
    EXPECT_EQ(FuzzOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename();
    ++count;
  }
  EXPECT_GT(count, 0) << "the corpus is empty";
}

}  // namespace
