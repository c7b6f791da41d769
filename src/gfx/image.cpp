#include "gfx/image.h"

#include <algorithm>

namespace nimbo {

PixelImage::PixelImage(int32_t width, int32_t height, Color fill) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return;
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width);
  pixels_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_), 0);
  if (fill == 0) return;
  for (int32_t x = 0; x < width_; ++x) Set(x, 0, fill);
  const uint8_t* first = Row(0);
  for (int32_t y = 1; y < height_; ++y) std::copy(first, first + 3 * static_cast<size_t>(width_), Row(y));
}

}  // namespace nimbo
