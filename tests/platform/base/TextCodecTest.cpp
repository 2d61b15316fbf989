/*
 * Checks how DecodeText turns bytes into UTF-8 text: well-formed UTF-8 sequences pass unchanged,
 * and a byte that belongs to none is read as one Windows-1252 character. Named cases feed one
 * parameterized test that compares the exact bytes, and a plain test at the end decodes text as a
 * player would type it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/base/TextCodec.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;  // UTF-8
};
// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ShowsUtf8AsItIsAndOtherBytesAsWindows1252) {
  EXPECT_EQ(DecodeText(GetParam().bytes), GetParam().text);
}

// The fallback works byte by byte, not on the whole text: in ValidAfterInvalid the lone E9 becomes
// C3 A9, while the valid C3 A9 after it stays. ControlsAndNul passes a length of 3 because its
// first byte is NUL, where a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeTest,
    ::testing::Values(
        DecodeCase{"Ascii", "1. 1000 - Vostel", "1. 1000 - Vostel"},
        DecodeCase{"ControlsAndNul", std::string("\x00\x1A\x7F", 3),
                   std::string("\x00\x1A\x7F", 3)},
        DecodeCase{"Utf8TwoBytes", "Zo\xC3\xAB", "Zo\xC3\xAB"},
        DecodeCase{"Utf8ThreeBytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        DecodeCase{"Utf8FourBytes", "\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},
        DecodeCase{"Latin1Byte", "Jos\xE9", "Jos\xC3\xA9"},
        DecodeCase{"EuroByte", "\x80", "\xE2\x82\xAC"},
        DecodeCase{"QuotesAndDash", "\x93\x96\x94", "\xE2\x80\x9C\xE2\x80\x93\xE2\x80\x9D"},
        DecodeCase{"UnassignedByteAsControl", "\x81\x9D", "\xC2\x81\xC2\x9D"},
        DecodeCase{"NbspAndYDiaeresis", "\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        DecodeCase{"TruncatedSequence", "\xC3", "\xC3\x83"},
        DecodeCase{"TruncatedBeforeAscii",
                   "\xE2\x82"
                   "A",
                   "\xC3\xA2\xE2\x80\x9A"
                   "A"},
        DecodeCase{"Overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        DecodeCase{"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        DecodeCase{"PastUnicode", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        DecodeCase{"ValidAfterInvalid", "\xE9\xC3\xA9", "\xC3\xA9\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name typed in the game is stored as its UTF-8 bytes and shows as itself.
TEST(TextCodec, TypedTextDecodesToItself) {
  for (const std::string text : {"Vostel", "Zo\xC3\xAB", "\xE2\x82\xAC 5", "", "\xF0\x9F\x8E\xB2"})
    EXPECT_EQ(DecodeText(text), text);
}

}  // namespace
