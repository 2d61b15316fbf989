#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/HighScoreFuzz.h"

namespace {

// Every input the fuzzer found worth keeping still gives a table or a conversion error.
TEST(FuzzCorpus, EveryKeptInputPasses) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PLINKAR_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(FuzzOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename();
    ++count;
  }
  EXPECT_GT(count, 0) << "the corpus is empty";
}

}  // namespace
