#include <gtest/gtest.h>

#include <climits>

#include "gfx/image.h"
#include "image_compare.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

using test::Gradient;
using test::ImagesEqual;

// What a crop must hold, pixel by pixel: the source inside it, black outside.
PixelImage ExpectedCrop(const PixelImage& source, const Rect& r) {
  PixelImage out(r.right - r.left + 1, r.bottom - r.top + 1);
  for (int32_t y = 0; y < out.height(); ++y) {
    for (int32_t x = 0; x < out.width(); ++x) {
      if (source.Contains(r.left + x, r.top + y)) out.Set(x, y, source.At(r.left + x, r.top + y));
    }
  }
  return out;
}

TEST(CropBitmap, CutsInclusiveRectanglesAndReadsBlackOutside) {
  const PixelImage source = Gradient(6, 4);
  const Rect cases[] = {
      {2, 1, 2, 1},      // one pixel
      {0, 0, 5, 3},      // the whole source
      {-2, -1, 1, 1},    // over the top-left corner
      {4, 2, 8, 6},      // over the bottom-right corner
      {-3, -3, 8, 6},    // around the whole source
      {10, 10, 12, 11},  // wholly outside
      {-5, 0, -1, 3},    // wholly left of it
  };
  for (const Rect& r : cases) {
    SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    EXPECT_TRUE(ImagesEqual(CropBitmap(source, r), ExpectedCrop(source, r)));
    // Into an image already holding other pixels, of the crop's size or not: only the crop
    // shows, black outside the source.
    for (const PixelImage& before :
         {PixelImage(r.right - r.left + 1, r.bottom - r.top + 1, 0x123456), Gradient(3, 9)}) {
      PixelImage out = before;
      CropBitmapInto(source, r, out);
      EXPECT_TRUE(ImagesEqual(out, ExpectedCrop(source, r)));
    }
  }
}

TEST(CropBitmap, ImpossibleRectanglesGiveAnInvalidImage) {
  const PixelImage source = Gradient(6, 4);
  const Rect cases[] = {
      {3, 2, 2, 2},                     // right < left
      {3, 2, 3, 1},                     // bottom < top
      {INT_MIN, 0, INT_MAX, 0},         // width overflows 32 bits
      {0, 0, PixelImage::kMaxSide, 0},  // one column too wide
  };
  for (const Rect& r : cases) {
    EXPECT_FALSE(CropBitmap(source, r).valid()) << r.left << "," << r.right;
    PixelImage out = Gradient(2, 2);
    CropBitmapInto(source, r, out);
    EXPECT_FALSE(out.valid()) << r.left << "," << r.right;
  }
  // An empty source still yields the requested size, all black.
  EXPECT_TRUE(ImagesEqual(CropBitmap(PixelImage(), {0, 0, 2, 1}), PixelImage(3, 2)));
}

}  // namespace
}  // namespace nimbo
