/*
 * Tests PNG reading, writing and damage handling, and the file-level LoadImageFile and
 * SaveImageFile. Fixture PNGs of several colour types are compared with the 5x3 pictures that
 * Drawn rebuilds from a per-pixel function. WithClaimedSize rewrites the IHDR width and height and
 * restores the chunk's CRC, so only the size checks can refuse the file. ImageFileTest gives each
 * test its own temporary folder, created in SetUp and removed in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <zlib.h>

#include "gfx/bmp.h"
#include "image_compare.h"
#include "linux/image_file.h"
#include "linux/png.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

using linux_backend::DecodePng;
using linux_backend::EncodePng;
using linux_backend::LoadImageFile;
using linux_backend::SaveImageFile;
using test::Gradient;
using test::ImagesEqual;

const std::filesystem::path kFixtures = std::filesystem::path(NIMBO_SOURCE_DIR) / "tests/fixtures/pixel";

// The pictures tests/fixtures/pixel/make_png_fixtures.py draws, all 5 x 3.
PixelImage Drawn(Color (*pixel)(int32_t x, int32_t y)) {
  PixelImage image(5, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) image.Set(x, y, pixel(x, y));
  }
  return image;
}
Color Rgb(int32_t x, int32_t y) {
  // At x=1, y=2 this gives red 55, green 167 and blue 250-40-2 = 208, so every pixel of the
  // fixture differs.
  return MakeColor(static_cast<uint8_t>(x * 50 + 5), static_cast<uint8_t>(y * 80 + 7),
                   static_cast<uint8_t>(250 - x * 40 - y));
}
Color Grey(int32_t x, int32_t y) {
  const auto v = static_cast<uint8_t>(x * 40 + y * 10 + 3);
  return MakeColor(v, v, v);
}
Color Checker(int32_t x, int32_t y) {
  // A two-colour checkerboard, which a one-bit grey fixture can hold exactly.
  return (x + y) % 2 ? MakeColor(255, 255, 255) : 0;
}
Color Palette(int32_t x, int32_t y) {
  const Color entries[] = {MakeColor(255, 0, 0), MakeColor(0, 128, 0), MakeColor(10, 20, 200),
                           MakeColor(255, 255, 255)};
  // Four colours cycling along diagonals by (x+y) mod 4, so a four-entry palette fixture covers
  // them all.
  return entries[(x + y) % 4];
}

TEST(Png, ReadsEveryColourTypeAsPlainColour) {
  struct Case {
    const char* file;
    Color (*pixel)(int32_t, int32_t);
  };
  // Alpha and transparency are dropped: the stored colour is what a capture would hold.
  const Case cases[] = {
      {"gray1.png", Checker},
      {"gray8.png", Grey},
      {"gray_alpha8.png", Grey},
      {"rgb8.png", Rgb},
      {"rgb16.png", Rgb},
      {"rgba8.png", Rgb},
      {"palette4_trns.png", Palette},
      {"rgb8_interlaced.png", Rgb},
  };
  for (const auto& c : cases) {
    const DecodedImage decoded = LoadImageFile((kFixtures / c.file).string());
    ASSERT_TRUE(decoded.ok()) << c.file << ": " << decoded.error;
    EXPECT_TRUE(ImagesEqual(decoded.image, Drawn(c.pixel))) << c.file;
  }
}

TEST(Png, RoundTripAndDamagedData) {
  const PixelImage image = Gradient(7, 3);  // a stride with padding
  const auto bytes = EncodePng(image);
  ASSERT_TRUE(bytes.has_value());
  const DecodedImage back = DecodePng(*bytes);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(ImagesEqual(back.image, image));
  EXPECT_FALSE(EncodePng(PixelImage()).has_value());

  for (size_t size = 0; size < bytes->size(); ++size) {
    const DecodedImage cut = DecodePng(bytes->substr(0, size));
    // The end chunk carries nothing, so losing part of it may still leave a whole picture.
    if (cut.ok()) {
      // The end chunk is 12 bytes (length, type and CRC, with no data), so only a cut that falls
      // inside it may still decode.
      EXPECT_GT(size, bytes->size() - 12) << "cut to " << size;
      EXPECT_TRUE(ImagesEqual(cut.image, image));
    } else {
      EXPECT_FALSE(cut.image.valid());
    }
  }
  std::string damaged = *bytes;
  // Byte 20 is the first byte of the height field in the IHDR data (width 16 to 19, height 20 to
  // 23); changing it breaks the chunk CRC.
  damaged[20] = static_cast<char>(damaged[20] ^ 0x40);  // inside the header chunk: its CRC fails
  EXPECT_FALSE(DecodePng(damaged).ok());
}

// `png` with the size in its header changed (and the header's checksum made good again).
std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height) {
  // Past the 8-byte signature and the chunk's 4-byte length and 4-byte type, IHDR's 13 data bytes
  // start with big-endian width, then height.
  constexpr size_t kIhdrData = 16;  // signature, length, type
  for (int i = 0; i < 4; ++i) {
    png[kIhdrData + i] = static_cast<char>(width >> (24 - 8 * i));
    png[kIhdrData + 4 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // The chunk CRC covers the 4-byte type at offset 12 and the 13 data bytes, 17 in all, and is
  // stored big-endian right after them at 29.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[kIhdrData + 13 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// A header may claim far more than its data holds; the claim is refused before the image is
// allocated (a 69-byte file claiming 32768 x 32768 once cost 3.2 GB and 18 s).
TEST(Png, SizesTheDataCannotHoldAreRefusedBeforeAllocating) {
  const std::string tiny = *EncodePng(Gradient(1, 1));
  const PixelImage black(1024, 1024);
  const std::string squeezed = *EncodePng(black);
  const struct {
    const char* name;
    std::string png;
    const char* error;  // nullptr: decodes
  } cases[] = {
      {"32768 x 32768 over the pixel limit", WithClaimedSize(tiny, 32768, 32768), "over the limit"},
      {"8192 x 8192 at the pixel limit, data of one pixel", WithClaimedSize(tiny, 8192, 8192), "too short"},
      {"8193 x 8192 just over the pixel limit", WithClaimedSize(tiny, 8193, 8192), "over the limit"},
      {"100 x 1 with data of one pixel", WithClaimedSize(tiny, 100, 1), "bad PNG"},
      {"black 1024 x 1024, as small as zlib makes it", squeezed, nullptr},
  };
  for (const auto& c : cases) {
    const DecodedImage decoded = DecodePng(c.png);
    if (c.error == nullptr) {
      EXPECT_TRUE(decoded.ok()) << c.name << ": " << decoded.error;
      EXPECT_TRUE(ImagesEqual(decoded.image, black)) << c.name;
    } else {
      EXPECT_NE(decoded.error.find(c.error), std::string::npos) << c.name << ": " << decoded.error;
      EXPECT_FALSE(decoded.image.valid()) << c.name;
    }
  }
}

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the running test keeps tests from sharing or deleting each other's
    // files.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("nimbo-image-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::string Contents(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path folder_;
};

TEST_F(ImageFileTest, FormatFollowsTheNameOnSaveAndTheContentOnLoad) {
  const PixelImage image = Gradient(4, 3);
  // The save format follows the extension regardless of case, so a.PNG gets PNG; b.bmp and a name
  // with no extension get BMP.
  ASSERT_TRUE(SaveImageFile(PathOf("a.PNG"), image));
  ASSERT_TRUE(SaveImageFile(PathOf("b.bmp"), image));
  ASSERT_TRUE(SaveImageFile(PathOf("c"), image));
  EXPECT_TRUE(Contents("a.PNG").starts_with("\x89PNG"));
  EXPECT_EQ(Contents("b.bmp"), EncodeBmp(image));
  EXPECT_EQ(Contents("c"), EncodeBmp(image));

  // A PNG under a .bmp name still loads.
  std::filesystem::rename(folder_ / "a.PNG", folder_ / "misnamed.bmp");
  // Loading looks at the content, not the name, so a PNG renamed to .bmp still decodes.
  const DecodedImage loaded = LoadImageFile(PathOf("misnamed.bmp"));
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_TRUE(ImagesEqual(loaded.image, image));
}

TEST_F(ImageFileTest, UnreadableFilesSayWhy) {
  std::ofstream(folder_ / "empty.bmp");
  std::ofstream(folder_ / "text.png") << "hello";
  std::ofstream(folder_ / "short.bmp") << "BM\x10";
  // /proc/self/mem opens but fails to read at offset 0.
  const std::string names[] = {PathOf("missing.bmp"), PathOf("empty.bmp"), PathOf("text.png"),
                               PathOf("short.bmp"),   PathOf(""),          "/proc/self/mem"};
  for (const std::string& name : names) {
    const DecodedImage loaded = LoadImageFile(name);  // "" names the folder itself
    EXPECT_FALSE(loaded.ok()) << name;
    EXPECT_FALSE(loaded.error.empty()) << name;
    EXPECT_FALSE(loaded.image.valid()) << name;
  }
  std::string error;
  // A save into a folder that does not exist fails and fills the error string.
  EXPECT_FALSE(SaveImageFile(PathOf("no/such/folder/x.bmp"), Gradient(1, 1), &error));
  EXPECT_FALSE(error.empty());
  // An invalid image is refused on save too.
  EXPECT_FALSE(SaveImageFile(PathOf("x.bmp"), PixelImage(), &error));
}

}  // namespace
}  // namespace nimbo
