#include "gfx/paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/geometry.h"

namespace nimbo {

namespace {

constexpr size_t kPixelBytes = 3;
// Up to this many pixels a row, a fill stores bytes rather than copying them (bench/paint_bench).
constexpr int64_t kNarrowFill = 8;

uint8_t Clamp(int32_t v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

size_t Bytes(int64_t pixels) {
  return kPixelBytes * static_cast<size_t>(pixels);
}

}  // namespace

void FillRect(PixelImage& image, const Rect& rect, Color color) {
  const Rect area = Intersect(rect, {0, 0, image.width() - 1, image.height() - 1});
  if (IsEmpty(area)) return;
  const int64_t width = int64_t{area.right} - area.left + 1;
  if (width <= kNarrowFill) {
    // Text cells and one-pixel lines: storing the few bytes costs less than copying them.
    const uint8_t blue = BlueOf(color), green = GreenOf(color), red = RedOf(color);
    uint8_t* row = image.Row(area.top) + Bytes(area.left);
    for (int32_t y = area.top; y <= area.bottom; ++y, row -= image.stride()) {
      uint8_t* p = row;
      for (int64_t x = 0; x < width; ++x, p += kPixelBytes) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
      }
    }
    return;
  }
  // The practice game is repainted on every change and the simulated screen on every frame: one
  // pixel set, the rest of its row copied from what is filled already (doubling), the other rows
  // copied.
  image.Set(area.left, area.top, color);
  uint8_t* first = image.Row(area.top) + Bytes(area.left);
  const size_t bytes = Bytes(width);
  for (size_t filled = kPixelBytes; filled < bytes;) {
    const size_t n = std::min(filled, bytes - filled);
    std::memcpy(first + filled, first, n);
    filled += n;
  }
  for (int32_t y = area.top + 1; y <= area.bottom; ++y)
    std::memcpy(image.Row(y) + Bytes(area.left), first, bytes);
}

void FrameRect(PixelImage& image, const Rect& rect, int32_t thickness, Color color) {
  // A ring past the middle of a thin rectangle is empty and would reach outside it.
  for (int32_t i = 0; i < thickness && !IsEmpty(GrowRect(rect, -i)); ++i) {
    const Rect r = GrowRect(rect, -i);
    FillRect(image, {r.left, r.top, r.right, r.top}, color);
    FillRect(image, {r.left, r.bottom, r.right, r.bottom}, color);
    FillRect(image, {r.left, r.top, r.left, r.bottom}, color);
    FillRect(image, {r.right, r.top, r.right, r.bottom}, color);
  }
}

void OutlineRect(PixelImage& image, const Rect& rect) {
  FrameRect(image, rect, 1, MakeColor(0, 255, 0));
}

void Blit(PixelImage& target, const ImageView& source, Point at, const Rect& clip) {
  if (!source.valid()) return;
  const PixelImage& image = source.image();
  const Rect& from = source.rect();
  // The view's own coordinates of the pixels that lie in its image, in the target and in the
  // clip. 64-bit: a view or a position may lie far outside.
  const auto first = [](int64_t view_at, int64_t target_at, int64_t clip_from) {
    return std::max({int64_t{0}, -view_at, -target_at, clip_from - target_at});
  };
  const auto last = [](int64_t size, int64_t view_at, int64_t image_size, int64_t target_at,
                       int64_t target_size, int64_t clip_to) {
    return std::min({size - 1, image_size - 1 - view_at, target_size - 1 - target_at, clip_to - target_at});
  };
  const int64_t x0 = first(from.left, at.x, clip.left);
  const int64_t x1 = last(source.width(), from.left, image.width(), at.x, target.width(), clip.right);
  const int64_t y0 = first(from.top, at.y, clip.top);
  const int64_t y1 = last(source.height(), from.top, image.height(), at.y, target.height(), clip.bottom);
  if (x0 > x1 || y0 > y1) return;
  const size_t bytes = Bytes(x1 - x0 + 1);
  for (int64_t y = y0; y <= y1; ++y) {
    std::memcpy(target.Row(static_cast<int32_t>(at.y + y)) + Bytes(at.x + x0),
                image.Row(static_cast<int32_t>(from.top + y)) + Bytes(from.left + x0), bytes);
  }
}

void Blit(PixelImage& target, const ImageView& source, Point at) {
  Blit(target, source, at, {0, 0, target.width() - 1, target.height() - 1});
}

PixelImage HalfSize(const ImageView& source) {
  if (!source.valid()) return {};
  PixelImage half(std::max(1, source.width() / 2), std::max(1, source.height() / 2));
  for (int32_t y = 0; y < half.height(); ++y) {
    for (int32_t x = 0; x < half.width(); ++x) {
      int32_t r = 0, g = 0, b = 0, n = 0;
      for (int32_t sy = 2 * y; sy < std::min(2 * y + 2, source.height()); ++sy) {
        for (int32_t sx = 2 * x; sx < std::min(2 * x + 2, source.width()); ++sx) {
          const Color c = source.At(sx, sy);
          r += RedOf(c);
          g += GreenOf(c);
          b += BlueOf(c);
          ++n;
        }
      }
      half.Set(
          x, y,
          MakeColor(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)));
    }
  }
  return half;
}

void ScaleChannels(PixelImage& image, int32_t num, int32_t den) {
  uint8_t scaled[256];
  for (int32_t v = 0; v < 256; ++v) scaled[v] = Clamp(v * num / den);
  // The padding at the end of each row goes through the table as well: zero stays zero.
  for (uint8_t& byte : image.bytes()) byte = scaled[byte];
}

Color Mix(Color a, Color b, int32_t b_per_255) {
  auto mix = [b_per_255](int32_t x, int32_t y) { return Clamp(x + (y - x) * b_per_255 / 255); };
  return MakeColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

Color Blend(Color under, Color over, double coverage) {
  coverage = std::clamp(coverage, 0.0, 1.0);
  const auto channel = [coverage](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (static_cast<double>(y) - x) * coverage));
  };
  return MakeColor(channel(RedOf(under), RedOf(over)), channel(GreenOf(under), GreenOf(over)),
                   channel(BlueOf(under), BlueOf(over)));
}

}  // namespace nimbo
