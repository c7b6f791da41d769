// The pixel image every recognition routine reads, with the point, rectangle and colour types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace nimbo {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A pixel rectangle: left, top, right, bottom, inclusive on every side, so right - left + 1
// pixels wide. Every search, cut and detector rectangle is one.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A window rectangle as Windows gives it (RECT): right and bottom lie just outside, so
// right - left is the width. Window and control geometry and GDI-style drawing use it. A type
// of its own so that a window rectangle never passes for a pixel rectangle unconverted.
struct WinRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  constexpr int32_t width() const { return right - left; }
  constexpr int32_t height() const { return bottom - top; }
  friend bool operator==(const WinRect&, const WinRect&) = default;
};
static_assert(!std::is_convertible_v<WinRect, Rect> && !std::is_convertible_v<Rect, WinRect>,
              "pixel and window rectangles convert only through named functions (gfx/geometry.h)");

// 0x00BBGGRR: red in the lowest byte, as a Windows COLORREF.
using Color = uint32_t;

constexpr Color MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Color>(red) | (static_cast<Color>(green) << 8) | (static_cast<Color>(blue) << 16);
}
constexpr uint8_t RedOf(Color c) {
  return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GreenOf(Color c) {
  return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(Color c) {
  return static_cast<uint8_t>((c >> 16) & 0xFF);
}

// A 24-bit image stored as a bottom-up BMP: rows of blue, green, red bytes, each row padded
// to a multiple of 4 bytes, the first stored row being the bottom one. Callers always address
// pixels with (0, 0) at the top-left. A default-constructed image is invalid (0 x 0).
class PixelImage {
 public:
  PixelImage() = default;
  // A width x height image filled with `fill`; invalid when either side is below 1 or above
  // kMaxSide (no screen is that large, and the bound keeps the byte arithmetic from overflowing).
  PixelImage(int32_t width, int32_t height, Color fill = 0);

  static constexpr int32_t kMaxSide = 1 << 15;

  static constexpr int32_t StrideFor(int32_t width) { return ((width * 24 + 31) / 32) * 4; }

  bool valid() const { return width_ > 0 && height_ > 0; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  const std::vector<uint8_t>& bytes() const { return pixels_; }
  std::vector<uint8_t>& bytes() { return pixels_; }

  // Byte offset of pixel (x, y), top-left origin.
  size_t Offset(int32_t x, int32_t y) const {
    return static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(stride_) + 3 * static_cast<size_t>(x);
  }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Color At(int32_t x, int32_t y) const {
    const uint8_t* p = &pixels_[Offset(x, y)];
    return MakeColor(p[2], p[1], p[0]);
  }
  void Set(int32_t x, int32_t y, Color c) {
    uint8_t* p = &pixels_[Offset(x, y)];
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
  }
  // Pointer to the first byte (blue of x = 0) of row y, top-left origin.
  const uint8_t* Row(int32_t y) const { return &pixels_[Offset(0, y)]; }
  uint8_t* Row(int32_t y) { return &pixels_[Offset(0, y)]; }

  friend bool operator==(const PixelImage&, const PixelImage&) = default;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

// Cuts the inclusive rectangle out of `source`. Pixels of the rectangle that lie outside the
// source read as black (0x000000); a rectangle with right < left or bottom < top is invalid.
PixelImage CropBitmap(const PixelImage& source, const Rect& rect);
// The same into `out`, whose memory is reused when it has the size already.
void CropBitmapInto(const PixelImage& source, const Rect& rect, PixelImage& out);

}  // namespace nimbo
