#include "gfx/match.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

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

// One template pixel as the scan reads it: its distance in bytes from the first byte of the
// candidate position in the search image, and the template's own bytes.
struct Probe {
  ptrdiff_t offset;
  const uint8_t* templ;
};

// The template's pixels with those unlike its most common colour first. Flat areas of a screen
// tend to match a template's background, so a wrong position shows itself sooner on the rare
// pixels. The order changes no answer: a position passes exactly when its total number of
// failing pixels is within the allowance, whatever order they are counted in.
std::vector<Probe> ProbeOrder(const ImageView& search, const PixelImage& templ) {
  std::unordered_map<Color, int32_t> counts;
  Color common = 0;
  int32_t most = 0;
  for (int32_t y = 0; y < templ.height(); ++y) {
    for (int32_t x = 0; x < templ.width(); ++x) {
      const int32_t n = ++counts[templ.At(x, y)];
      if (n > most) {
        most = n;
        common = templ.At(x, y);
      }
    }
  }
  std::vector<Probe> rare;
  std::vector<Probe> usual;
  // Rows are stored bottom-up, so each row further down lies one stride earlier in memory.
  const auto stride = static_cast<ptrdiff_t>(search.stride());
  for (int32_t y = 0; y < templ.height(); ++y) {
    for (int32_t x = 0; x < templ.width(); ++x) {
      const Probe probe{-y * stride + 3 * x, templ.Row(y) + 3 * x};
      (templ.At(x, y) == common ? usual : rare).push_back(probe);
    }
  }
  rare.insert(rare.end(), usual.begin(), usual.end());
  return rare;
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

// The shared raster scan: the first position, rows from the top and each row from the left,
// at which at most `allowed` template pixels fail the colour test.
std::optional<Point> Scan(const ImageView& search, const PixelImage& templ, int32_t tolerance,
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
  const std::vector<Probe> probes = ProbeOrder(search, templ);
  auto passes = [&](const uint8_t* base) {
    int32_t misses = 0;
    for (const Probe& p : probes) {
      if (!test.Pixel(base + p.offset, p.templ) && ++misses > allowed) return false;
    }
    return true;
  };
  for (int32_t oy = 0; oy <= search.height() - th; ++oy) {
    const uint8_t* row = search.Row(oy);
    for (int32_t ox = 0; ox <= search.width() - tw; ++ox) {
      if (passes(row + 3 * static_cast<ptrdiff_t>(ox))) return CentreAt(ox, oy, templ);
    }
  }
  return std::nullopt;
}

// The probes step through the image's own rows, so a region that leaves the image (black
// there) is searched as a copy. The scan's regions lie inside the frame.
std::optional<Point> ScanRegion(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                int32_t allowed) {
  if (search.valid() && !search.inside()) return Scan(search.Copy(), templ, tolerance, allowed);
  return Scan(search, templ, tolerance, allowed);
}

}  // namespace

std::optional<Point> MatchTemplate(const ImageView& search, const PixelImage& templ, int32_t tolerance) {
  return ScanRegion(search, templ, tolerance, 0);
}

std::optional<Point> MatchTemplatePercent(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                          int32_t percent) {
  return ScanRegion(search, templ, tolerance, AllowedMisses(percent, templ.width() * templ.height()));
}

int32_t CountPixels(const ImageView& image, Color color, int32_t tolerance) {
  if (!image.valid() || tolerance < 0) return 0;
  ViewRows rows(image);
  const ChannelTest test(tolerance);
  const uint8_t want[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  int32_t count = 0;
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = rows.Row(y);
    for (int32_t x = 0; x < image.width(); ++x) count += test.Pixel(row + 3 * x, want) ? 1 : 0;
  }
  return count;
}

std::optional<Rect> ColorBounds(const ImageView& image, Color color, int32_t tolerance,
                                int32_t max_distance) {
  if (!image.valid() || tolerance < 0) return std::nullopt;
  ViewRows rows(image);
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
    const uint8_t* row = rows.Row(y);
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
