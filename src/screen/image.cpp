/*
 * Builds a width x height image filled with one colour; a size below 1 leaves the default empty
 * image.
 */
#include "screen/image.h"

namespace nimbo {

PixelImage::PixelImage(int32_t width, int32_t height, Color fill) {
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width);
  pixels_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_), 0);
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) Set(x, y, fill);
  }
}

}  // namespace nimbo
