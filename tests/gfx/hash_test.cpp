#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/hash.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

// Builds a width x height image from pixels listed row by row from the top.
PixelImage ImageOf(int32_t width, int32_t height, const std::vector<Color>& pixels) {
  PixelImage image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) image.Set(x, y, pixels[static_cast<size_t>(y * width + x)]);
  }
  return image;
}

uint32_t HashOf(const PixelImage& image) {
  uint32_t hash = 0;
  EXPECT_TRUE(HashBitmap(image, &hash));
  return hash;
}

TEST(Crc32Step, InvertsAfterEveryByte) {
  uint32_t c = kNoHash;
  for (char ch : std::string("abc")) c = Crc32Step(static_cast<uint8_t>(ch), c);
  EXPECT_EQ(c, 0xa6ffbcb0u);
  // The standard CRC-32 of "abc" is 0x352441c2; the per-byte inversion must not collapse into it.
  EXPECT_NE(c, 0x352441c2u);
}

TEST(HashBitmap, WorkedValues) {
  const Color red = MakeColor(0xFF, 0, 0);
  const Color white = MakeColor(0xFF, 0xFF, 0xFF);
  struct Case {
    const char* name;
    PixelImage image;
    uint32_t hash;
  };
  const Case cases[] = {
      {"black 1x1, padding byte not hashed", ImageOf(1, 1, {0}), 0x6c9a2460u},
      {"red then white across", ImageOf(2, 1, {red, white}), 0x1b7a72deu},
      {"red then white down: same bytes in the same order", ImageOf(1, 2, {red, white}), 0x1b7a72deu},
  };
  for (const auto& c : cases) EXPECT_EQ(HashOf(c.image), c.hash) << c.name;
}

TEST(HashBitmap, PaddingIsNotHashedAndRowsGoTopFirst) {
  PixelImage image = ImageOf(1, 1, {0});
  image.bytes()[3] = 0x5A;  // the fill byte of the only row
  EXPECT_EQ(HashOf(image), 0x6c9a2460u);

  // A vertical mirror holds the same bytes in another row order.
  const PixelImage top_red = ImageOf(1, 2, {MakeColor(0xFF, 0, 0), MakeColor(0, 0, 0xFF)});
  const PixelImage top_blue = ImageOf(1, 2, {MakeColor(0, 0, 0xFF), MakeColor(0xFF, 0, 0)});
  EXPECT_NE(HashOf(top_red), HashOf(top_blue));
  // Blue, green, red per pixel: swapping red and blue changes the bytes.
  EXPECT_NE(HashOf(ImageOf(1, 1, {MakeColor(0xFF, 0, 0)})), HashOf(ImageOf(1, 1, {MakeColor(0, 0, 0xFF)})));
}

// The hash runs several bytes at a time; it must equal the byte-by-byte steps on any picture.
TEST(HashBitmap, EqualsTheStepsByteByByteOnRandomPictures) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 200; ++round) {
    PixelImage image(1 + static_cast<int32_t>(rng() % 40), 1 + static_cast<int32_t>(rng() % 12));
    for (int32_t y = 0; y < image.height(); ++y) {
      for (int32_t x = 0; x < image.width(); ++x) image.Set(x, y, rng() & 0xFFFFFFu);
    }
    uint32_t expected = kNoHash;
    for (int32_t y = 0; y < image.height(); ++y) {
      for (int32_t k = 0; k < 3 * image.width(); ++k) expected = Crc32Step(image.Row(y)[k], expected);
    }
    uint32_t hash = 0;
    ASSERT_TRUE(HashBitmap(image, &hash));
    ASSERT_EQ(hash, expected) << "round " << round << ", " << image.width() << "x" << image.height();
  }
}

TEST(HashBitmap, InvalidImageGivesNoHash) {
  uint32_t hash = 123;
  EXPECT_FALSE(HashBitmap(PixelImage(), &hash));
  EXPECT_EQ(hash, kNoHash);
}

TEST(HashKey, FormatsEightLowerCaseDigitsOrUnknown) {
  EXPECT_EQ(HashKey(0x1b7a72deu), "0x1b7a72de");
  EXPECT_EQ(HashKey(0xABu), "0x000000ab");
  EXPECT_EQ(HashKey(kNoHash), "unknown");
}

}  // namespace
}  // namespace nimbo
