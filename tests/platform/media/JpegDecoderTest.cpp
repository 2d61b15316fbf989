/*
 * Runs the JPEG decoder over damaged and sound pictures. Damaged bytes, mostly made from the
 * background picture, must end in an exception that gives a reason, while flat generated pictures
 * must keep their size and colour. The last test pairs decoding ahead with the later call that
 * collects the result, and checks that a result is not used for changed bytes.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>

#include "assets/Assets.h"
#include "platform/base/Exceptions.h"
#include "platform/media/JpegDecoder.h"
#include "tests/support/JpegFixtures.h"

namespace {

std::vector<std::uint8_t> Picture() {
  const auto picture = BackgroundPicture();
  return {picture.begin(), picture.end()};
}

// Cuts the picture short; a count beyond its size would pad it with zeros instead.
std::vector<std::uint8_t> FirstBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes = Picture();
  bytes.resize(count);
  return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) {
  return {text.begin(), text.end()};
}

// Lossless coding, which libjpeg does not decode.
std::vector<std::uint8_t> LosslessFrame() {
  std::vector<std::uint8_t> bytes = Picture();
  // The byte after the frame marker's 0xFF names the coding; 0xC3 is the lossless Huffman frame.
  bytes[ReadMarkers(bytes).frameAt + 1] = 0xC3;
  return bytes;
}

// A marker in the middle of the coded pixels, as a damaged copy would have.
std::vector<std::uint8_t> MarkerInsideTheScan() {
  std::vector<std::uint8_t> bytes = Picture();
  // Writes sixteen restart markers, 0xD0 to 0xD7 twice over. With i at 1000 the first is 0xD4, as
  // 500 % 8 is 4. The picture must have at least 64 bytes for the writes to stay inside it.
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 32; i += 2) {
    bytes[i] = 0xFF;
    bytes[i + 1] = 0xD0 + (i / 2) % 8;
  }
  return bytes;
}

struct DamagedCase {
  std::string name;
  // Called in the test body, so building the list of cases does not build the pictures.
  std::function<std::vector<std::uint8_t>()> bytes;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedJpeg : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedJpeg, ThrowsAnExceptionWithLibjpegsReason) {
  // Made outside the try block, so an exception from building the bytes is not taken for the
  // decoder's.
  const std::vector<std::uint8_t> bytes = GetParam().bytes();
  try {
    DecodeJpeg(bytes);
    FAIL() << "decoded without an error";
  } catch (const Exception& e) {
    const std::string message = e.what();
    const std::string lead = "Cannot decode the JPEG picture: ";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(message.rfind(lead, 0), 0u) << message;
    EXPECT_GT(message.size(), lead.size()) << "no reason given";
  }
}

// By itself libjpeg only warns about missing or corrupt pixel data and carries on, so the cuts in
// the pixels and the stray markers need those warnings to end in an exception as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedJpeg,
    ::testing::Values(
        DamagedCase{"Empty", [] { return std::vector<std::uint8_t>{}; }},
        DamagedCase{"NotAJpeg", [] { return Text("GIF89a not a photograph"); }},
        DamagedCase{"StartMarkerOnly", [] { return FirstBytes(2); }},
        DamagedCase{"CutInTheHeader", [] { return FirstBytes(100); }},
        DamagedCase{"CutInThePixels", [] { return FirstBytes(Picture().size() / 2); }},
        DamagedCase{"CutBeforeTheEndMarker", [] { return FirstBytes(Picture().size() - 2); }},
        DamagedCase{"UnsupportedCoding", LosslessFrame},
        DamagedCase{"MarkerInsideThePixels", MarkerInsideTheScan}),
    [](const auto& info) { return info.param.name; });

struct GoodCase {
  std::string name;
  JpegKind kind;
};

void PrintTo(const GoodCase& c, std::ostream* out) {
  *out << c.name;
}

class GoodJpeg : public ::testing::TestWithParam<GoodCase> {};

// Whatever its coding, a picture comes out at its own size as RGB, in the right channels.
TEST_P(GoodJpeg, DecodesAsRgbAtItsNaturalSize) {
  const JpegKind kind = GetParam().kind;
  const QColor colour(200, 40, 90);
  const QImage picture = DecodeJpeg(FlatJpeg(kind, colour));
  // Stops the test on a wrong size, since the corner pixels read below might then not exist.
  ASSERT_EQ(picture.size(), QSize(kind.width, kind.height));
  EXPECT_EQ(picture.format(), QImage::Format_RGB888);
  // qGray weighs the channels as (11r + 16g + 5b) / 32, so 200, 40, 90 gives 102 in all three.
  const QColor expected =
      kind.grey ? QColor(qGray(colour.rgb()), qGray(colour.rgb()), qGray(colour.rgb())) : colour;
  // The far corner matters for sizes that do not fill whole 8 by 8 blocks, such as 37 by 11. For
  // the one-pixel picture both points are the same.
  for (const QPoint at : {QPoint(0, 0), QPoint(kind.width - 1, kind.height - 1)}) {
    const QColor seen = picture.pixelColor(at);
    // JPEG is lossy, so 3 steps of difference are allowed; swapped red and blue would be off by
    // 110.
    EXPECT_NEAR(seen.red(), expected.red(), 3) << "at " << at.x() << "," << at.y();
    EXPECT_NEAR(seen.green(), expected.green(), 3) << "at " << at.x() << "," << at.y();
    EXPECT_NEAR(seen.blue(), expected.blue(), 3) << "at " << at.x() << "," << at.y();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodJpeg,
                         ::testing::Values(GoodCase{"Baseline", {48, 32, false, false}},
                                           GoodCase{"OddSize", {37, 11, false, false}},
                                           GoodCase{"Grey", {20, 9, true, false}},
                                           GoodCase{"Progressive", {33, 17, false, true}},
                                           GoodCase{"OnePixel", {1, 1, false, false}}),
                         [](const auto& info) { return info.param.name; });

// A picture decoded ahead comes out as it would at once; a damaged one still reports its
// damage, when it is asked for. Each ahead decode is taken once, so bytes changed in the same
// place are decoded anew.
TEST(DecodeAhead, GivesWhatDecodingAtOnceGives) {
  const QImage atOnce = DecodeJpeg(BackgroundPicture());
  DecodeJpegAhead(BackgroundPicture());
  EXPECT_EQ(DecodeJpeg(BackgroundPicture()), atOnce);

  std::vector<std::uint8_t> bytes = FirstBytes(100);
  // Stands outside the EXPECT_THROW, so the damage must not surface here but in the call that asks
  // for the picture.
  DecodeJpegAhead(bytes);
  EXPECT_THROW(DecodeJpeg(bytes), Exception);

  bytes = Picture();
  DecodeJpegAhead(bytes);
  EXPECT_EQ(DecodeJpeg(bytes), atOnce);
  // Changed in place, the vector keeps its address and size, so a result matched by those alone
  // would wrongly be found again.
  bytes[ReadMarkers(bytes).frameAt + 1] = 0xC3;  // lossless coding, in the same bytes
  EXPECT_THROW(DecodeJpeg(bytes), Exception) << "an old ahead decode was taken twice";
}

}  // namespace
