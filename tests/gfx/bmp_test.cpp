/*
 * Tests the BMP decoder and encoder against files that BuildBmp writes by hand, without EncodeBmp.
 * A round trip over widths 1 to 5 covers every row padding. A table of layouts (24 and 32 bits,
 * bottom-up and top-down, colour masks, longer headers) must decode to the same gradient. Damaged
 * headers and every truncation of a good file must be refused with a one-line error and an invalid
 * image.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "gfx/bmp.h"
#include "image_compare.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

using test::Gradient;
using test::ImagesEqual;

// Writes v little-endian, low byte first, into bytes at to at+3; it indexes rather than appends,
// so the string must already reach that far. For example, 0x12345678 becomes 78 56 34 12.
void PutU32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// How a hand-made BMP lays out its pixels.
struct Layout {
  uint16_t bits = 24;
  bool top_down = false;
  uint32_t header_size = 40;
  uint32_t compression = 0;                   // 0 plain, 3 colour masks
  std::array<uint32_t, 3> masks = {0, 0, 0};  // red, green, blue, for compression 3
};

// Writes `image` as a BMP the way other programs do, independent of EncodeBmp.
std::string BuildBmp(const PixelImage& image, const Layout& l) {
  // With a 40-byte header the three masks follow it as 12 extra bytes, so pixels start at 14+40+12
  // = 66. A 124-byte header already holds them, giving 14+124 = 138.
  const bool masks_after_header = l.compression == 3 && l.header_size == 40;
  const size_t offset = 14 + l.header_size + (masks_after_header ? 12 : 0);
  // Rows round up to whole 32-bit words: width 3 at 24 bits is 72 bits, (72+31)/32 = 3 words, so
  // 12 bytes with 3 of padding.
  const size_t row = ((static_cast<size_t>(image.width()) * l.bits + 31) / 32) * 4;
  std::string out(offset + row * static_cast<size_t>(image.height()), '\0');
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<uint32_t>(out.size()));
  PutU32(out, 10, static_cast<uint32_t>(offset));
  PutU32(out, 14, l.header_size);
  PutU32(out, 18, static_cast<uint32_t>(image.width()));
  // A negative height marks rows stored top first.
  PutU32(out, 22, static_cast<uint32_t>(l.top_down ? -image.height() : image.height()));
  out[26] = 1;
  out[28] = static_cast<char>(l.bits);
  PutU32(out, 30, l.compression);
  if (l.compression == 3) {
    // Offset 54 is just past a 40-byte header, so the masks land in the 12 extra bytes; in longer
    // headers the same offset is the header's own mask fields.
    for (size_t i = 0; i < 3; ++i) PutU32(out, 54 + 4 * i, l.masks[i]);
  }
  // Byte index of each channel inside a 32-bit pixel, from its mask.
  auto byte_of = [&](size_t channel, int plain) {
    if (l.compression != 3) return plain;
    for (int b = 0; b < 4; ++b) {
      // Only a mask covering exactly one byte is located; any other mask falls back to the plain
      // blue, green, red order, which is how the odd-mask case gets its bytes.
      if (l.masks[channel] == 0xFFu << (8 * b)) return b;
    }
    return plain;
  };
  const int bpp = l.bits / 8;
  for (int32_t y = 0; y < image.height(); ++y) {
    // A bottom-up file stores the image's last row first, so image row y goes to stored row
    // height-1-y.
    const size_t stored = l.top_down ? static_cast<size_t>(y) : static_cast<size_t>(image.height() - 1 - y);
    for (int32_t x = 0; x < image.width(); ++x) {
      char* p = &out[offset + stored * row + static_cast<size_t>(x * bpp)];
      const Color c = image.At(x, y);
      if (bpp == 4) p[3] = static_cast<char>(0xAA);  // alpha or unused: never read as colour
      p[byte_of(0, 2)] = static_cast<char>(RedOf(c));
      p[byte_of(1, 1)] = static_cast<char>(GreenOf(c));
      p[byte_of(2, 0)] = static_cast<char>(BlueOf(c));
    }
  }
  return out;
}

TEST(Bmp, RoundTripKeepsEveryPixelAcrossRowPaddings) {
  for (int32_t width = 1; width <= 5; ++width) {
    for (int32_t height = 1; height <= 3; ++height) {
      const PixelImage image = Gradient(width, height);
      const std::string bytes = EncodeBmp(image);
      // The 54 bytes are the 14-byte file header plus the 40-byte info header, followed by height
      // rows of padded stride.
      EXPECT_EQ(bytes.size(), 54 + static_cast<size_t>(PixelImage::StrideFor(width) * height));
      const DecodedImage back = DecodeBmp(bytes);
      ASSERT_TRUE(back.ok()) << back.error;
      EXPECT_TRUE(ImagesEqual(back.image, image)) << width << "x" << height;
    }
  }
  EXPECT_EQ(EncodeBmp(PixelImage()), "");
}

TEST(Bmp, ReadsTheLayoutsOtherProgramsWrite) {
  const PixelImage image = Gradient(3, 4);
  struct Case {
    const char* name;
    Layout layout;
  };
  const Case cases[] = {
      {"24-bit bottom-up", {}},
      {"24-bit top-down", {.top_down = true}},
      {"32-bit bottom-up", {.bits = 32}},
      {"32-bit top-down", {.bits = 32, .top_down = true}},
      {"32-bit masks after the header",
       {.bits = 32, .compression = 3, .masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu}}},
      {"32-bit masks, red in the first byte",
       {.bits = 32, .compression = 3, .masks = {0x000000FFu, 0x0000FF00u, 0x00FF0000u}}},
      {"32-bit V5 header with masks",
       {.bits = 32,
        .top_down = true,
        .header_size = 124,
        .compression = 3,
        .masks = {0xFF000000u, 0x00FF0000u, 0x0000FF00u}}},
      {"24-bit V4 header", {.header_size = 108}},
  };
  for (const auto& c : cases) {
    const DecodedImage decoded = DecodeBmp(BuildBmp(image, c.layout));
    ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error;
    EXPECT_TRUE(ImagesEqual(decoded.image, image)) << c.name;
  }
}

TEST(Bmp, RefusesWhatItCannotReadWithAReason) {
  const PixelImage image = Gradient(3, 2);
  const std::string good = BuildBmp(image, {});
  auto with_u32 = [&](size_t at, uint32_t v) {
    std::string s = good;
    PutU32(s, at, v);
    return s;
  };
  auto with_bits = [&](uint16_t bits) {
    std::string s = good;
    s[28] = static_cast<char>(bits);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each bad case patches one field of a good 3x2 file: 10 pixel offset, 14 header size, 18 width,
  // 22 height, 28 bits per pixel, 30 compression.
  const Case cases[] = {
      {"empty", ""},
      {"not a bitmap", "GIF89a......................................................"},
      {"signature only", "BM"},
      {"core header", with_u32(14, 12)},
      {"header longer than the file", with_u32(14, 4000)},
      {"zero width", with_u32(18, 0)},
      {"negative width", with_u32(18, static_cast<uint32_t>(-3))},
      {"zero height", with_u32(22, 0)},
      {"most negative height", with_u32(22, 0x80000000u)},
      {"huge width", with_u32(18, 1u << 20)},
      {"8 bits per pixel", with_bits(8)},
      {"16 bits per pixel", with_bits(16)},
      {"run-length compressed", with_u32(30, 1)},
      {"masks on a 24-bit image", with_u32(30, 3)},
      {"pixel offset past the end", with_u32(10, 1000)},
      {"pixel offset inside the header", with_u32(10, 20)},
      {"width beyond the data", with_u32(18, 300)},
      {"odd colour masks",
       BuildBmp(image, {.bits = 32, .compression = 3, .masks = {0x7C00u, 0x03E0u, 0x001Fu}})},
  };
  for (const auto& c : cases) {
    const DecodedImage decoded = DecodeBmp(c.bytes);
    EXPECT_FALSE(decoded.ok()) << c.name;
    EXPECT_FALSE(decoded.image.valid()) << c.name;
    EXPECT_EQ(decoded.error.find('\n'), std::string::npos) << c.name;
  }
  // Every truncation of a good file is refused, none read out of bounds.
  for (size_t size = 0; size < good.size(); ++size) {
    // Every prefix shorter than the whole file must fail, from the empty string up to one byte
    // short.
    EXPECT_FALSE(DecodeBmp(good.substr(0, size)).ok()) << "cut to " << size << " bytes";
  }
  EXPECT_TRUE(DecodeBmp(good).ok());
}

}  // namespace
}  // namespace nimbo
