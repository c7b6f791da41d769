/*
 * Checks two screen-model helpers. MakeActionRects places button rectangles relative to a board
 * origin, and positions 0 and 58 get the same fixed rectangle. PixelImage pads each
 * three-byte-per-pixel row to a multiple of four bytes and stores its rows bottom-up.
 */
#include <gtest/gtest.h>

#include "screen/model.h"

namespace nimbo {
namespace {

TEST(ActionRects, PlacedFromTheOrigin) {
  const auto rects = MakeActionRects({700, 500});
  EXPECT_EQ(rects[5], (Rect{909, 764, 1081, 826}));
  EXPECT_EQ(rects[46], (Rect{759, 670, 885, 724}));
  EXPECT_EQ(rects[0], (Rect{0, 10, 0, 10}));
  EXPECT_EQ(rects[58], (Rect{0, 10, 0, 10}));
}

TEST(PixelImage, StrideAndBottomUpLayout) {
  EXPECT_EQ(PixelImage::StrideFor(1), 4);
  // Five pixels take 15 bytes, which round up to the next multiple of four, 16.
  EXPECT_EQ(PixelImage::StrideFor(5), 16);
  PixelImage img(2, 3, 0);
  img.Set(0, 0, MakeColor(1, 2, 3));
  // Pixel (0, 0) lies in the last stored row: blue, green, red.
  const size_t last_row = 2 * static_cast<size_t>(img.stride());
  EXPECT_EQ(img.bytes()[last_row + 0], 3);
  EXPECT_EQ(img.bytes()[last_row + 1], 2);
  EXPECT_EQ(img.bytes()[last_row + 2], 1);
  // Zero width gives an invalid image.
  EXPECT_FALSE(PixelImage(0, 4).valid());
}

}  // namespace
}  // namespace nimbo
