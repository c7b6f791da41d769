#include "screen/match.h"

#include <algorithm>
#include <vector>

#include "screen/capture.h"

namespace nimbo {
namespace {

// The per-channel colour test on raw bytes. A negative tolerance passes nothing, so callers
// settle that case before building one; 255 and above pass everything.
class ChannelTest {
 public:
  explicit ChannelTest(int32_t tolerance) : span_(static_cast<unsigned>(std::min(tolerance, 255))) {}
  // |a - b| <= span as one unsigned comparison: a difference below -span wraps to a huge value.
  bool Near(uint8_t a, uint8_t b) const {
    return static_cast<unsigned>(a - b + static_cast<int>(span_)) <= 2 * span_;
  }
  // Both pointers at the blue byte of a pixel.
  bool Pixel(const uint8_t* a, const uint8_t* b) const {
    return Near(a[0], b[0]) && Near(a[1], b[1]) && Near(a[2], b[2]);
  }

 private:
  unsigned span_;
};

std::vector<const uint8_t*> RowPointers(const PixelImage& image) {
  std::vector<const uint8_t*> rows(static_cast<size_t>(image.height()));
  for (int32_t y = 0; y < image.height(); ++y) rows[static_cast<size_t>(y)] = image.Row(y);
  return rows;
}

Point CentreAt(int32_t ox, int32_t oy, const PixelImage& templ) {
  return {ox + templ.width() / 2, oy + templ.height() / 2};
}

// Truncated in single precision, as the stored percentages were tuned with. Clamped to
// [0, pixel_count] so the float never overflows the conversion; a negative allowance behaves as
// 0 because a position is only abandoned once a failing pixel pushes the count past it.
int32_t AllowedMisses(int32_t percent, int32_t pixel_count) {
  const float allowed = static_cast<float>(percent) / 100.0f * static_cast<float>(pixel_count);
  if (allowed >= static_cast<float>(pixel_count)) return pixel_count;
  if (allowed <= 0.0f) return 0;
  return static_cast<int32_t>(allowed);
}

// The shared raster scan. `allowed` < 0 asks for every pixel to pass (MatchTemplate);
// otherwise a position passes while at most `allowed` pixels fail.
std::optional<Point> Scan(const PixelImage& search, const PixelImage& templ, int32_t tolerance,
                          int32_t allowed) {
  if (!search.valid() || !templ.valid()) return std::nullopt;
  const int32_t tw = templ.width();
  const int32_t th = templ.height();
  if (tw > search.width() || th > search.height()) return std::nullopt;
  if (tolerance < 0) {
    // Every pixel fails, so only an allowance covering the whole template can match.
    if (allowed >= tw * th) return CentreAt(0, 0, templ);
    return std::nullopt;
  }
  const ChannelTest test(tolerance);
  const auto srows = RowPointers(search);
  const auto trows = RowPointers(templ);
  const size_t row_bytes = 3 * static_cast<size_t>(tw);

  auto all_pass = [&](int32_t ox, int32_t oy) {
    for (int32_t r = 0; r < th; ++r) {
      const uint8_t* s = srows[static_cast<size_t>(oy + r)] + 3 * static_cast<size_t>(ox);
      const uint8_t* t = trows[static_cast<size_t>(r)];
      // Every byte is one channel of one pixel, and a pixel fails if any of its channels does.
      for (size_t k = 0; k < row_bytes; ++k) {
        if (!test.Near(s[k], t[k])) return false;
      }
    }
    return true;
  };
  auto within_allowance = [&](int32_t ox, int32_t oy) {
    int32_t misses = 0;
    for (int32_t r = 0; r < th; ++r) {
      const uint8_t* s = srows[static_cast<size_t>(oy + r)] + 3 * static_cast<size_t>(ox);
      const uint8_t* t = trows[static_cast<size_t>(r)];
      for (size_t k = 0; k < row_bytes; k += 3) {
        if (!test.Pixel(s + k, t + k) && ++misses > allowed) return false;
      }
    }
    return true;
  };

  for (int32_t oy = 0; oy <= search.height() - th; ++oy) {
    for (int32_t ox = 0; ox <= search.width() - tw; ++ox) {
      if (allowed < 0 ? all_pass(ox, oy) : within_allowance(ox, oy)) return CentreAt(ox, oy, templ);
    }
  }
  return std::nullopt;
}

std::optional<Point> Shifted(std::optional<Point> p, const Rect& rect) {
  if (p) {
    p->x += rect.left;
    p->y += rect.top;
  }
  return p;
}

std::optional<Point> FindIn(Context& ctx, platform::WindowHandle source, int id, const Rect& rect,
                            std::optional<int32_t> percent) {
  const auto templ = LoadTemplateBitmap(ctx, id);
  if (!templ) return std::nullopt;
  const PixelImage capture = CaptureRect(ctx, source, rect);
  const int32_t tolerance = ctx.capture.MatchTolerance;
  return Shifted(percent ? MatchTemplatePercent(capture, *templ, tolerance, *percent)
                         : MatchTemplate(capture, *templ, tolerance),
                 rect);
}

}  // namespace

std::optional<Point> MatchTemplate(const PixelImage& search, const PixelImage& templ, int32_t tolerance) {
  return Scan(search, templ, tolerance, -1);
}

std::optional<Point> MatchTemplatePercent(const PixelImage& search, const PixelImage& templ,
                                          int32_t tolerance, int32_t percent) {
  return Scan(search, templ, tolerance, AllowedMisses(percent, templ.width() * templ.height()));
}

std::optional<Point> FindBitmap(Context& ctx, platform::WindowHandle source, int id, const Rect& rect) {
  return FindIn(ctx, source, id, rect, std::nullopt);
}

std::optional<Point> FindBitmapPercent(Context& ctx, platform::WindowHandle source, int id, const Rect& rect,
                                       int32_t percent) {
  return FindIn(ctx, source, id, rect, percent);
}

std::optional<Point> FindBitmapInImage(Context& ctx, const PixelImage& image, int id) {
  const auto templ = LoadTemplateBitmap(ctx, id);
  if (!templ) return std::nullopt;
  return MatchTemplate(image, *templ, ctx.capture.MatchTolerance);
}

int32_t CountPixels(const PixelImage& image, Color color, int32_t tolerance) {
  if (!image.valid() || tolerance < 0) return 0;
  const ChannelTest test(tolerance);
  const uint8_t want[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  int32_t count = 0;
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < image.width(); ++x) count += test.Pixel(row + 3 * x, want) ? 1 : 0;
  }
  return count;
}

int32_t CountColor(Context& ctx, platform::WindowHandle source, Color color, const Rect& rect,
                   int32_t tolerance) {
  return CountPixels(CaptureRect(ctx, source, rect), color, tolerance);
}

std::optional<Rect> ColorBounds(const PixelImage& image, Color color, int32_t tolerance,
                                int32_t max_distance) {
  if (!image.valid() || tolerance < 0) return std::nullopt;
  const ChannelTest test(tolerance);
  const uint8_t want[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  std::optional<Point> anchor;
  Rect box{};
  auto too_far = [&](int32_t x, int32_t y) {
    // 64-bit: a huge distance limit and coordinates near the int32 edges must not overflow.
    const int64_t dx = int64_t{x} - anchor->x;
    const int64_t dy = int64_t{y} - anchor->y;
    return (dx < 0 ? -dx : dx) > max_distance || (dy < 0 ? -dy : dy) > max_distance;
  };
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < image.width(); ++x) {
      if (!test.Pixel(row + 3 * x, want)) continue;
      if (!anchor) {
        anchor = Point{x, y};
        box = {x, y, x, y};
        continue;
      }
      if (max_distance != 0 && too_far(x, y)) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (!anchor) return std::nullopt;
  return box;
}

std::optional<Rect> FindColorBounds(Context& ctx, platform::WindowHandle source, Color color,
                                    const Rect& rect, int32_t tolerance, int32_t max_distance) {
  auto box = ColorBounds(CaptureRect(ctx, source, rect), color, tolerance, max_distance);
  if (box) {
    box->left += rect.left;
    box->right += rect.left;
    box->top += rect.top;
    box->bottom += rect.top;
  }
  return box;
}

void OutlineRect(PixelImage& image, const Rect& rect) {
  if (!image.valid()) return;
  const Color green = MakeColor(0, 255, 0);
  const int32_t x0 = std::max(rect.left, 0);
  const int32_t x1 = std::min(rect.right, image.width() - 1);
  const int32_t y0 = std::max(rect.top, 0);
  const int32_t y1 = std::min(rect.bottom, image.height() - 1);
  for (int32_t x = x0; x <= x1; ++x) {
    if (image.Contains(x, rect.top)) image.Set(x, rect.top, green);
    if (image.Contains(x, rect.bottom)) image.Set(x, rect.bottom, green);
  }
  for (int32_t y = y0; y <= y1; ++y) {
    if (image.Contains(rect.left, y)) image.Set(rect.left, y, green);
    if (image.Contains(rect.right, y)) image.Set(rect.right, y, green);
  }
}

}  // namespace nimbo
