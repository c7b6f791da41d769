// The matchers' interface, their scalar code and the choice of path; the vector kernels live in
// match_simd.cpp.
#include "gfx/match.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/match_simd.h"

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

// The template's most common colour: sorted copies of its colours, the longest run.
// Estimated from at most kSamples pixels spread over the template: a search loads its template
// afresh, so this runs for every search.
Color CommonColor(const PixelImage& templ) {
  constexpr size_t kSamples = 64;
  const size_t pixels = static_cast<size_t>(templ.width()) * static_cast<size_t>(templ.height());
  const size_t step = std::max<size_t>(1, pixels / kSamples);
  std::vector<Color> colors;
  colors.reserve(kSamples + 1);
  for (size_t i = 0; i < pixels; i += step) {
    colors.push_back(templ.At(static_cast<int32_t>(i % static_cast<size_t>(templ.width())),
                              static_cast<int32_t>(i / static_cast<size_t>(templ.width()))));
  }
  std::sort(colors.begin(), colors.end());
  Color common = 0;
  size_t most = 0;
  for (size_t i = 0; i < colors.size();) {
    size_t end = i;
    while (end < colors.size() && colors[end] == colors[i]) ++end;
    if (end - i > most) {
      most = end - i;
      common = colors[i];
    }
    i = end;
  }
  return common;
}

// The template's pixels (x, y) with those unlike its most common colour first, each group in
// raster order. Flat areas of a screen tend to match a template's background, so a wrong
// position shows itself sooner on the rare pixels. The order changes no answer: a position
// passes exactly when its total number of failing pixels is within the allowance, whatever
// order they are counted in.
std::vector<Point> ProbePixels(const PixelImage& templ) {
  const Color common = CommonColor(templ);
  std::vector<Point> rare;
  std::vector<Point> usual;
  for (int32_t y = 0; y < templ.height(); ++y) {
    for (int32_t x = 0; x < templ.width(); ++x) (templ.At(x, y) == common ? usual : rare).push_back({x, y});
  }
  rare.insert(rare.end(), usual.begin(), usual.end());
  return rare;
}

std::vector<Probe> ProbeOrder(const ImageView& search, const PixelImage& templ) {
  // Rows are stored bottom-up, so each row further down lies one stride earlier in memory.
  const auto stride = static_cast<ptrdiff_t>(search.stride());
  std::vector<Probe> probes;
  for (const Point p : ProbePixels(templ))
    probes.push_back({-p.y * stride + 3 * p.x, templ.Row(p.y) + 3 * p.x});
  return probes;
}

Point CentreAt(int32_t ox, int32_t oy, const PixelImage& templ) {
  return {ox + templ.width() / 2, oy + templ.height() / 2};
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

// The searches of both matchers on the path asked for, or the widest below it that runs here.
// The vector scan takes allowances its counters hold; regions that leave the image (black
// there) are searched by the scalar scan as a copy.
std::optional<Point> Search(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                            int32_t allowed, MatchPath path) {
  if (!search.valid() || !templ.valid() || templ.width() > search.width() || templ.height() > search.height())
    return std::nullopt;
  const MatchPath runs = std::min(path, BestMatchPath());
  if (runs != MatchPath::kScalar && tolerance >= 0 && allowed <= match_simd::kMaxAllowed)
    return match_simd::MatchTemplate(runs, search, templ, ProbePixels(templ), tolerance, allowed);
  if (!search.inside()) return Scan(search.Copy(), templ, tolerance, allowed);
  return Scan(search, templ, tolerance, allowed);
}

// The colour counters' rows in runs of sixteen pixels through the vector kernel, where the path
// has it. Made once for all the rows of a count.
class SixteenAtATime {
 public:
  SixteenAtATime(Color color, int32_t tolerance, MatchPath path)
      : vectors_(std::min(path, BestMatchPath()) != MatchPath::kScalar), colors_(color, tolerance) {}

  // Hands `use` each whole run's first pixel and its mask (bit 3j for pixel j) and returns
  // where the rest of the row, for the caller, starts.
  template <typename Use>
  int32_t Row(const uint8_t* row, int32_t width, Use&& use) const {
    if (!vectors_) return 0;
    constexpr size_t kBatch = 64;
    uint64_t masks[kBatch];
    const auto runs = static_cast<size_t>(width / 16);
    for (size_t first = 0; first < runs; first += kBatch) {
      const size_t n = std::min(kBatch, runs - first);
      match_simd::ColorMasks(row + 48 * first, n, colors_, masks);
      for (size_t i = 0; i < n; ++i) use(static_cast<int32_t>(16 * (first + i)), masks[i]);
    }
    return static_cast<int32_t>(16 * runs);
  }

 private:
  bool vectors_;
  match_simd::SixteenColors colors_;
};

}  // namespace

MatchPath BestMatchPath() {
  // Asked of the processor once.
  static const MatchPath widest = match_simd::WidestPath();
  return widest;
}

std::span<const MatchPath> AvailableMatchPaths() {
  static constexpr std::array kPaths = {MatchPath::kScalar, MatchPath::kSse2, MatchPath::kAvx2};
  return std::span(kPaths).first(static_cast<size_t>(BestMatchPath()) + 1);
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

std::optional<Point> MatchTemplate(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                   MatchPath path) {
  return Search(search, templ, tolerance, 0, path);
}

std::optional<Point> MatchTemplatePercent(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                          int32_t percent, MatchPath path) {
  return Search(search, templ, tolerance, AllowedMisses(percent, templ.width() * templ.height()), path);
}

int32_t CountMisses(const ImageView& search, const PixelImage& templ, int32_t tolerance, int32_t ox,
                    int32_t oy) {
  if (!search.valid() || !templ.valid() || ox < 0 || oy < 0 || ox + templ.width() > search.width() ||
      oy + templ.height() > search.height())
    return -1;
  if (tolerance < 0) return templ.width() * templ.height();
  const ChannelTest test(tolerance);
  ViewRows rows(search);
  int32_t misses = 0;
  for (int32_t y = 0; y < templ.height(); ++y) {
    const uint8_t* row = rows.Row(oy + y) + 3 * static_cast<ptrdiff_t>(ox);
    const uint8_t* want = templ.Row(y);
    for (int32_t x = 0; x < templ.width(); ++x) misses += test.Pixel(row + 3 * x, want + 3 * x) ? 0 : 1;
  }
  return misses;
}

std::optional<Candidate> BestCandidate(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                       const Rect* except, int32_t give_up_at) {
  if (!search.valid() || !templ.valid() || templ.width() > search.width() || templ.height() > search.height())
    return std::nullopt;
  const PixelImage copy = search.inside() ? PixelImage() : search.Copy();
  const ImageView view = search.inside() ? search : ImageView(copy);
  const int32_t pixels = templ.width() * templ.height();
  if (tolerance < 0) {
    if (pixels >= give_up_at) return std::nullopt;
    return Candidate{CentreAt(0, 0, templ), pixels};
  }
  const ChannelTest test(tolerance);
  const std::vector<Probe> probes = ProbeOrder(view, templ);
  std::optional<Candidate> best;
  for (int32_t oy = 0; oy <= view.height() - templ.height(); ++oy) {
    const uint8_t* row = view.Row(oy);
    for (int32_t ox = 0; ox <= view.width() - templ.width(); ++ox) {
      const Point centre = CentreAt(ox, oy, templ);
      if (except != nullptr && PointInRect(*except, centre)) continue;
      // A position is dropped as soon as it fails as often as the best so far.
      const int32_t bound = best ? best->misses : std::min(pixels + 1, give_up_at);
      const uint8_t* base = row + 3 * static_cast<ptrdiff_t>(ox);
      int32_t misses = 0;
      for (const Probe& p : probes) {
        if (!test.Pixel(base + p.offset, p.templ) && ++misses >= bound) break;
      }
      if (misses < bound) best = Candidate{centre, misses};
      if (best && best->misses == 0 && except == nullptr) return best;
    }
  }
  return best;
}

int32_t CountPixels(const ImageView& image, Color color, int32_t tolerance, MatchPath path) {
  if (!image.valid() || tolerance < 0) return 0;
  ViewRows rows(image);
  const ChannelTest test(tolerance);
  const uint8_t want[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  int32_t count = 0;
  const SixteenAtATime sixteen(color, tolerance, path);
  const auto count_run = [&count](int32_t, uint64_t mask) { count += std::popcount(mask); };
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = rows.Row(y);
    for (int32_t x = sixteen.Row(row, image.width(), count_run); x < image.width(); ++x)
      count += test.Pixel(row + 3 * x, want) ? 1 : 0;
  }
  return count;
}

std::optional<Rect> ColorBounds(const ImageView& image, Color color, int32_t tolerance, int32_t max_distance,
                                MatchPath path) {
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
  const auto add = [&](int32_t x, int32_t y) {
    if (!anchor) {
      anchor = Point{x, y};
      box = {x, y, x, y};
      return;
    }
    if (max_distance != 0 && too_far(x, y)) return;
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  };
  // Most of a searched area is not the colour: sixteen pixels are passed over at once.
  const SixteenAtATime sixteen(color, tolerance, path);
  for (int32_t y = 0; y < image.height(); ++y) {
    // Once the first match is known, only pixels within the distance of it can widen the box:
    // the rows below that reach and the columns beside it are not read.
    int32_t from = 0;
    int32_t to = image.width();
    if (anchor && max_distance != 0) {
      if (int64_t{y} - anchor->y > max_distance) break;
      from = static_cast<int32_t>(std::max<int64_t>(0, int64_t{anchor->x} - max_distance));
      to = static_cast<int32_t>(std::min<int64_t>(image.width(), int64_t{anchor->x} + max_distance + 1));
    }
    const uint8_t* row = rows.Row(y) + 3 * static_cast<ptrdiff_t>(from);
    const auto add_run = [&add, from, y](int32_t x, uint64_t mask) {
      for (; mask != 0; mask &= mask - 1) add(from + x + std::countr_zero(mask) / 3, y);
    };
    for (int32_t x = sixteen.Row(row, to - from, add_run); x < to - from; ++x) {
      if (test.Pixel(row + 3 * x, want)) add(from + x, y);
    }
  }
  if (!anchor) return std::nullopt;
  return box;
}

}  // namespace nimbo
