// Searches over a region of an image (a view) answer exactly as the same searches over a copy of
// the region, inside the image and where the region leaves it (black there).
#include <gtest/gtest.h>

#include <random>

#include "gfx/hash.h"
#include "gfx/image_view.h"
#include "gfx/match.h"
#include "image_compare.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

// Few colours, so that templates and colour tests match in several places.
PixelImage Patchy(int32_t width, int32_t height, std::mt19937& rng) {
  PixelImage image(width, height);
  const Color palette[] = {0x000000, 0x101010, 0xFFFFFF, 0x35C6F6};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) image.Set(x, y, palette[rng() % 4]);
  }
  return image;
}

TEST(ImageView, RegionsAnswerAsTheirCopies) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("NIMBO_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  // 22 pixels wide: rows carry 2 bytes of padding, so a read one pixel off a row shows.
  const PixelImage image = Patchy(22, 17, rng);
  struct Case {
    const char* name;
    Rect rect;
  };
  const Case cases[] = {
      {"whole image", {0, 0, 21, 16}},
      {"inside", {3, 2, 15, 11}},
      {"one pixel", {7, 7, 7, 7}},
      {"past the left and top", {-4, -3, 9, 8}},
      {"one column past the left", {-1, 2, 10, 9}},
      {"one row past the bottom", {2, 8, 12, 17}},
      {"past the right and bottom", {12, 9, 26, 19}},
      {"around the whole image", {-2, -2, 23, 18}},
      {"outside altogether", {30, 30, 40, 35}},
      {"inverted", {9, 4, 8, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImageView view(image, c.rect);
    const PixelImage copy = CropBitmap(image, c.rect);
    ASSERT_EQ(view.valid(), copy.valid());
    if (view.valid()) {
      EXPECT_EQ(view.width(), copy.width());
      EXPECT_EQ(view.height(), copy.height());
      EXPECT_TRUE(test::ImagesEqual(view.Copy(), copy));
      for (int32_t y = 0; y < copy.height(); ++y) {
        for (int32_t x = 0; x < copy.width(); ++x) ASSERT_EQ(view.At(x, y), copy.At(x, y)) << x << "," << y;
      }
    }
    // Templates cut from places that straddle the image's edges, so black matches as well.
    for (const Rect& piece : {Rect{0, 0, 2, 2}, Rect{-1, -1, 1, 2}, Rect{20, 14, 24, 17}, Rect{5, 5, 9, 7}}) {
      const PixelImage templ = CropBitmap(image, piece);
      for (const int32_t tolerance : {0, 20}) {
        EXPECT_EQ(MatchTemplate(view, templ, tolerance), MatchTemplate(copy, templ, tolerance));
        for (const int32_t percent : {10, 40})
          EXPECT_EQ(MatchTemplatePercent(view, templ, tolerance, percent),
                    MatchTemplatePercent(copy, templ, tolerance, percent));
      }
    }
    for (const Color color : {Color{0x000000}, Color{0xFFFFFF}, Color{0x35C6F6}}) {
      EXPECT_EQ(CountPixels(view, color, 20), CountPixels(copy, color, 20));
      for (const int32_t distance : {0, 3})
        EXPECT_EQ(ColorBounds(view, color, 20, distance), ColorBounds(copy, color, 20, distance));
    }
    uint32_t from_view = 0;
    uint32_t from_copy = 0;
    EXPECT_EQ(HashBitmap(view, &from_view), HashBitmap(copy, &from_copy));
    EXPECT_EQ(from_view, from_copy);
  }
}

}  // namespace
}  // namespace nimbo
