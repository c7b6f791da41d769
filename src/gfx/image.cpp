#include "gfx/image.h"

#include <algorithm>
#include <cstring>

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

PixelImage CropBitmap(const PixelImage& source, const Rect& rect) {
  PixelImage out;
  CropBitmapInto(source, rect, out);
  return out;
}

void CropBitmapInto(const PixelImage& source, const Rect& rect, PixelImage& out) {
  // 64-bit sizes: an inclusive rectangle spanning the whole int32 range overflows otherwise.
  const int64_t width = int64_t{rect.right} - rect.left + 1;
  const int64_t height = int64_t{rect.bottom} - rect.top + 1;
  if (width < 1 || height < 1 || width > PixelImage::kMaxSide || height > PixelImage::kMaxSide) {
    out = PixelImage();
    return;
  }
  // Only the part of the rectangle that overlaps the source is copied; the rest is black.
  const int64_t x0 = std::max<int64_t>(rect.left, 0);
  const int64_t x1 = std::min<int64_t>(rect.right, int64_t{source.width()} - 1);
  const int64_t y0 = std::max<int64_t>(rect.top, 0);
  const int64_t y1 = std::min<int64_t>(rect.bottom, int64_t{source.height()} - 1);
  // A rectangle wholly inside the source overwrites every pixel, so an image of its size is
  // reused as it is; otherwise it starts black.
  const bool whole = x0 == rect.left && x1 == rect.right && y0 == rect.top && y1 == rect.bottom;
  if (!whole || out.width() != width || out.height() != height)
    out = PixelImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (x0 > x1 || y0 > y1) return;
  const size_t row_bytes = 3 * static_cast<size_t>(x1 - x0 + 1);
  for (int64_t y = y0; y <= y1; ++y) {
    const uint8_t* from = source.Row(static_cast<int32_t>(y)) + 3 * x0;
    uint8_t* to = out.Row(static_cast<int32_t>(y - rect.top)) + 3 * (x0 - rect.left);
    std::memcpy(to, from, row_bytes);
  }
}

}  // namespace nimbo
