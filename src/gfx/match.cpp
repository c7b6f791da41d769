#include "gfx/match.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nimbo {
namespace {

std::atomic<bool> g_sixteen_lanes_only{false};
std::atomic<bool> g_keep_answers{true};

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

#if defined(__GNUC__)
// Many positions at once: the vectors of GCC and clang, which become SSE2 on every x86-64
// (mingw-w64 included) and the like elsewhere. Other compilers take the scalar scan.
#define NIMBO_MATCH_VECTORS 1

// The search region as three planes (blue, green, red), one byte a pixel, so that one load
// holds one channel of many neighbouring positions. Each row is padded, so a vector of
// positions starting at any position of the row reads inside the planes.
class Planes {
 public:
  static constexpr int32_t kPad = 32;

  // Reads the view once; outside its image it reads black, as a copy of it would. With
  // `kShuffle` (processors with byte shuffles) sixteen pixels are split at a time.
  template <bool kShuffle>
  [[gnu::always_inline]] inline void Fill(const ImageView& view) {
    width_ = view.width();
    height_ = view.height();
    stride_ = width_ + kPad;
    plane_ = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    if (bytes_.size() < 3 * plane_) bytes_.resize(3 * plane_);
    ViewRows rows(view);
    for (int32_t y = 0; y < height_; ++y) {
      const uint8_t* src = rows.Row(y);
      uint8_t* b = bytes_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_);
      uint8_t* g = b + plane_;
      uint8_t* r = g + plane_;
      int32_t x = 0;
      if constexpr (kShuffle) {
        typedef uint8_t V16 __attribute__((vector_size(16)));
        for (; x + 16 <= width_; x += 16) {
          V16 in0, in1, in2;
          std::memcpy(&in0, src + 3 * x, 16);
          std::memcpy(&in1, src + 3 * x + 16, 16);
          std::memcpy(&in2, src + 3 * x + 32, 16);
          // Channel c of pixel j is byte 3j + c of the 48: the first 32 come from in0 and in1,
          // the rest from in2.
          constexpr V16 kFirst[3] = {{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30},
                                     {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31},
                                     {2, 5, 8, 11, 14, 17, 20, 23, 26, 29}};
          constexpr V16 kRest[3] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 20, 23, 26, 29},
                                    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 21, 24, 27, 30},
                                    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 19, 22, 25, 28, 31}};
          uint8_t* out[3] = {b, g, r};
#if defined(__clang__)
          // Clang's shuffle takes its indices as constants, not as a vector.
          (void)kFirst;
          (void)kRest;
          const V16 channels[3] = {
              __builtin_shufflevector(__builtin_shufflevector(in0, in1, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27,
                                                              30, -1, -1, -1, -1, -1),
                                      in2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 20, 23, 26, 29),
              __builtin_shufflevector(__builtin_shufflevector(in0, in1, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28,
                                                              31, -1, -1, -1, -1, -1),
                                      in2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 21, 24, 27, 30),
              __builtin_shufflevector(__builtin_shufflevector(in0, in1, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29,
                                                              -1, -1, -1, -1, -1, -1),
                                      in2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 19, 22, 25, 28, 31)};
          for (size_t c = 0; c < 3; ++c) std::memcpy(out[c] + x, &channels[c], 16);
#else
#pragma GCC unroll 3
          for (size_t c = 0; c < 3; ++c) {
            const V16 channel = __builtin_shuffle(__builtin_shuffle(in0, in1, kFirst[c]), in2, kRest[c]);
            std::memcpy(out[c] + x, &channel, 16);
          }
#endif
        }
      }
      for (; x < width_; ++x) {
        b[x] = src[3 * x];
        g[x] = src[3 * x + 1];
        r[x] = src[3 * x + 2];
      }
    }
  }
  int32_t width() const {
    return width_;
  }
  int32_t height() const {
    return height_;
  }
  int32_t stride() const {
    return stride_;
  }
  size_t plane() const {
    return plane_;
  }
  const uint8_t* data() const {
    return bytes_.data();
  }

 private:
  std::vector<uint8_t> bytes_;  // kept between searches: the wide ones would fault in fresh pages
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  size_t plane_ = 0;
};

// The allowance up to which the byte counters of the vector scan cannot overflow: they are
// clamped to allowed + 1 every kCheckEvery probes.
constexpr int32_t kCheckEvery = 4;
constexpr int32_t kMaxVectorAllowed = 255 - kCheckEvery - 1;

struct PlaneProbe {
  ptrdiff_t offset;  // from a position's first byte in the blue plane
  uint8_t blue, green, red;
};

// Whether every lane of a comparison's result is set.
template <typename V>
[[gnu::always_inline]] inline bool AllLanes(const V& mask) {
  uint64_t words[sizeof(V) / 8];
  std::memcpy(words, &mask, sizeof words);
  uint64_t all = ~uint64_t{0};
  for (const uint64_t w : words) all &= w;
  return all == ~uint64_t{0};
}

// The raster scan, N = sizeof(V) neighbouring positions of a row at a time. Each position's
// misses are counted in its lane; a group is left once every lane is past the allowance. The
// first lane (leftmost position) that ends within the allowance is the first match in raster
// order, since every earlier group had none.
template <typename V>
[[gnu::always_inline]] inline std::optional<Point> VectorScan(const Planes& planes,
                                                              std::span<const PlaneProbe> probes, int32_t tw,
                                                              int32_t th, int32_t tolerance,
                                                              int32_t allowed) {
  constexpr auto kLanes = static_cast<int32_t>(sizeof(V));
  // Each probe's colour in every lane, blue, green and red, read with unaligned loads: a
  // container of the wider vectors would need an alignment its allocator need not give.
  // Spread as the scan first reaches them: most searches are decided by their first probes.
  std::vector<uint8_t> colors;
  size_t spread = 0;
  const auto spread_to = [&](size_t end) {
    colors.resize(3 * sizeof(V) * end);
    for (; spread < end; ++spread) {
      uint8_t* c = colors.data() + 3 * sizeof(V) * spread;
      std::memset(c, probes[spread].blue, sizeof(V));
      std::memset(c + sizeof(V), probes[spread].green, sizeof(V));
      std::memset(c + 2 * sizeof(V), probes[spread].red, sizeof(V));
    }
  };
  spread_to(std::min<size_t>(probes.size(), static_cast<size_t>(allowed) + 16));
  const V tol = V{} + static_cast<uint8_t>(std::min(tolerance, 255));
  const V limit = V{} + static_cast<uint8_t>(allowed);
  const V dead = V{} + static_cast<uint8_t>(allowed + 1);
  V lane{};
  for (int32_t i = 0; i < kLanes; ++i) lane[i] = static_cast<uint8_t>(i);
  const int32_t last_ox = planes.width() - tw;
  const int32_t last_oy = planes.height() - th;
  const size_t plane = planes.plane();
  const size_t count = probes.size();
  for (int32_t oy = 0; oy <= last_oy; ++oy) {
    const uint8_t* row = planes.data() + static_cast<size_t>(oy) * static_cast<size_t>(planes.stride());
    for (int32_t ox = 0; ox <= last_ox; ox += kLanes) {
      const uint8_t* at = row + ox;
      // Lanes past the row's last position start dead.
      V misses{};
      if (last_ox - ox < kLanes - 1) {
        const V beyond = V{} + static_cast<uint8_t>(last_ox - ox);
        misses = reinterpret_cast<V>(lane > beyond) & dead;
      }
      bool all_dead = false;
      for (size_t k = 0; k < count; ++k) {
        if (k == spread) spread_to(std::min(count, 2 * spread));
        const uint8_t* q = at + probes[k].offset;
        const uint8_t* c = colors.data() + 3 * sizeof(V) * k;
        V b, g, r, tb, tg, tr;
        std::memcpy(&b, q, sizeof b);
        std::memcpy(&g, q + plane, sizeof g);
        std::memcpy(&r, q + 2 * plane, sizeof r);
        std::memcpy(&tb, c, sizeof tb);
        std::memcpy(&tg, c + sizeof(V), sizeof tg);
        std::memcpy(&tr, c + 2 * sizeof(V), sizeof tr);
        const V db = b > tb ? b - tb : tb - b;
        const V dg = g > tg ? g - tg : tg - g;
        const V dr = r > tr ? r - tr : tr - r;
        V d = db > dg ? db : dg;
        d = d > dr ? d : dr;
        misses -= reinterpret_cast<V>(d > tol);  // a failing lane's mask is all ones: -1
        const auto after = static_cast<int32_t>(k) - allowed;
        if (after >= 0 && after % kCheckEvery == 0) {
          misses = misses < dead ? misses : dead;
          if (AllLanes(reinterpret_cast<V>(misses > limit))) {
            all_dead = true;
            break;
          }
        }
      }
      if (all_dead) continue;
      for (int32_t i = 0; i < kLanes && ox + i <= last_ox; ++i) {
        if (misses[i] <= allowed) return Point{ox + i + tw / 2, oy + th / 2};
      }
    }
  }
  return std::nullopt;
}

#if defined(__x86_64__) && !defined(_WIN32)
// Twice the lanes where the processor has them. Not on Windows: mingw-w64 does not align the
// stack for the wider registers.
#define NIMBO_MATCH_AVX2 1
__attribute__((target("avx2"))) std::optional<Point> VectorScanAvx2(const ImageView& search, Planes& planes,
                                                                    std::span<const PlaneProbe> probes,
                                                                    int32_t tw, int32_t th, int32_t tolerance,
                                                                    int32_t allowed) {
  typedef uint8_t V32 __attribute__((vector_size(32)));
  planes.Fill<true>(search);
  return VectorScan<V32>(planes, probes, tw, th, tolerance, allowed);
}
#endif

std::optional<Point> VectorScanSse2(const ImageView& search, Planes& planes,
                                    std::span<const PlaneProbe> probes, int32_t tw, int32_t th,
                                    int32_t tolerance, int32_t allowed) {
  typedef uint8_t V16 __attribute__((vector_size(16)));
  planes.Fill<false>(search);
  return VectorScan<V16>(planes, probes, tw, th, tolerance, allowed);
}

std::optional<Point> PlaneScan(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                               int32_t allowed) {
  thread_local Planes planes;
  const ptrdiff_t stride = search.width() + Planes::kPad;
  std::vector<PlaneProbe> probes;
  for (const Point p : ProbePixels(templ)) {
    const uint8_t* t = templ.Row(p.y) + 3 * p.x;
    probes.push_back({p.y * stride + p.x, t[0], t[1], t[2]});
  }
#ifdef NIMBO_MATCH_AVX2
  if (!g_sixteen_lanes_only.load(std::memory_order_relaxed) && __builtin_cpu_supports("avx2"))
    return VectorScanAvx2(search, planes, probes, templ.width(), templ.height(), tolerance, allowed);
#endif
  return VectorScanSse2(search, planes, probes, templ.width(), templ.height(), tolerance, allowed);
}
#endif

// Exact searches of larger regions are not kept (see ScanRegion).
constexpr int64_t kMaxKeptExactPixels = 64 << 10;

// Recent searches with their answers. A search's answer depends only on the pixels of its region
// and template and on its numbers, and the play loop searches the same unchanged regions tick
// after tick, so an equal search takes the answer it had. Equality is byte for byte, never a
// hash: the answer stays exactly what the search would find.
class SearchMemo {
 public:
  static constexpr size_t kMaxEntries = 48;
  static constexpr size_t kMaxBytes = size_t{8} << 20;

  // The answer of an equal search seen before, if any.
  const std::optional<Point>* Find(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                   int32_t allowed, bool sixteen) {
    for (Entry& e : entries_) {
      if (e.width != search.width() || e.height != search.height() || e.tolerance != tolerance ||
          e.allowed != allowed || e.sixteen != sixteen || e.templ_width != templ.width() ||
          e.templ_height != templ.height() || !SameTemplate(e, templ) || !SameRegion(e, search))
        continue;
      e.used = ++clock_;
      return &e.answer;
    }
    return nullptr;
  }

  void Add(const ImageView& search, const PixelImage& templ, int32_t tolerance, int32_t allowed, bool sixteen,
           std::optional<Point> answer) {
    const size_t region_bytes =
        3 * static_cast<size_t>(search.width()) * static_cast<size_t>(search.height());
    const size_t templ_bytes = 3 * static_cast<size_t>(templ.width()) * static_cast<size_t>(templ.height());
    if (region_bytes + templ_bytes > kMaxBytes / 4) return;
    while (!entries_.empty() &&
           (entries_.size() >= kMaxEntries || bytes_ + region_bytes + templ_bytes > kMaxBytes)) {
      const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                           [](const Entry& a, const Entry& b) { return a.used < b.used; });
      bytes_ -= oldest->pixels.size();
      entries_.erase(oldest);
    }
    Entry e{search.width(), search.height(), templ.width(), templ.height(), tolerance,
            allowed,        sixteen,         answer,        ++clock_,       {}};
    e.pixels.resize(region_bytes + templ_bytes);
    uint8_t* out = e.pixels.data();
    ViewRows rows(search);
    for (int32_t y = 0; y < search.height(); ++y, out += 3 * static_cast<size_t>(search.width()))
      std::memcpy(out, rows.Row(y), 3 * static_cast<size_t>(search.width()));
    for (int32_t y = 0; y < templ.height(); ++y, out += 3 * static_cast<size_t>(templ.width()))
      std::memcpy(out, templ.Row(y), 3 * static_cast<size_t>(templ.width()));
    bytes_ += e.pixels.size();
    entries_.push_back(std::move(e));
  }

 private:
  struct Entry {
    int32_t width, height, templ_width, templ_height, tolerance, allowed;
    bool sixteen;
    std::optional<Point> answer;
    uint64_t used;
    std::vector<uint8_t> pixels;  // the region's rows from the top, then the template's
  };

  static bool SameRegion(const Entry& e, const ImageView& search) {
    const size_t row = 3 * static_cast<size_t>(search.width());
    const uint8_t* stored = e.pixels.data();
    ViewRows rows(search);
    for (int32_t y = 0; y < search.height(); ++y, stored += row) {
      if (std::memcmp(stored, rows.Row(y), row) != 0) return false;
    }
    return true;
  }
  static bool SameTemplate(const Entry& e, const PixelImage& templ) {
    const size_t row = 3 * static_cast<size_t>(templ.width());
    const uint8_t* stored =
        e.pixels.data() + 3 * static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
    for (int32_t y = 0; y < templ.height(); ++y, stored += row) {
      if (std::memcmp(stored, templ.Row(y), row) != 0) return false;
    }
    return true;
  }

  std::vector<Entry> entries_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
};

std::optional<Point> ScanRegionFresh(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                     int32_t allowed);

// The searches of the scan. Regions that leave the image (black there) are searched as a copy.
std::optional<Point> ScanRegion(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                int32_t allowed) {
  if (!search.valid() || !templ.valid() || templ.width() > search.width() || templ.height() > search.height())
    return std::nullopt;
  // A large region searched exactly is not kept: its scan rejects most positions at their first
  // pixels and costs less than comparing and copying the region (the board, searched for an
  // empty square after every move, would fill the memo with copies differing in a few rows).
  const bool worth_keeping = allowed > 0 || int64_t{search.width()} * search.height() <= kMaxKeptExactPixels;
  if (!g_keep_answers.load(std::memory_order_relaxed) || !worth_keeping)
    return ScanRegionFresh(search, templ, tolerance, allowed);
  thread_local SearchMemo memo;
  // The lane setting is part of the key so that tests of each path reach that path.
  const bool sixteen = g_sixteen_lanes_only.load(std::memory_order_relaxed);
  if (const auto* answer = memo.Find(search, templ, tolerance, allowed, sixteen)) return *answer;
  const auto answer = ScanRegionFresh(search, templ, tolerance, allowed);
  memo.Add(search, templ, tolerance, allowed, sixteen, answer);
  return answer;
}

std::optional<Point> ScanRegionFresh(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                     int32_t allowed) {
#ifdef NIMBO_MATCH_VECTORS
  if (tolerance >= 0 && allowed <= kMaxVectorAllowed) return PlaneScan(search, templ, tolerance, allowed);
#endif
  if (!search.inside()) return Scan(search.Copy(), templ, tolerance, allowed);
  return Scan(search, templ, tolerance, allowed);
}

#if defined(__SSE2__)
// Sixteen pixels through the colour test at once. Bit 3j of the result is set when pixel j of
// the 48 bytes at `p` passes; `want` holds the colour's bytes repeated over 48 bytes.
class SixteenPixels {
 public:
  SixteenPixels(const uint8_t color[3], int32_t tolerance)
      : span_(_mm_set1_epi8(static_cast<char>(std::min(tolerance, 255)))) {
    alignas(16) uint8_t bytes[48];
    for (size_t i = 0; i < 48; ++i) bytes[i] = color[i % 3];
    for (size_t i = 0; i < 3; ++i)
      want_[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
  }
  uint64_t Pass(const uint8_t* p) const {
    uint64_t bits = 0;
    for (size_t i = 0; i < 3; ++i) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const __m128i d = _mm_or_si128(_mm_subs_epu8(a, want_[i]), _mm_subs_epu8(want_[i], a));
      const __m128i near = _mm_cmpeq_epi8(_mm_subs_epu8(d, span_), _mm_setzero_si128());
      bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(near))) << (16 * i);
    }
    return bits & (bits >> 1) & (bits >> 2) & 0x249249249249u;
  }

 private:
  __m128i want_[3];
  __m128i span_;
};
#endif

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
#if defined(__SSE2__)
  const SixteenPixels sixteen(want, tolerance);
#endif
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = rows.Row(y);
    int32_t x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= image.width(); x += 16) count += std::popcount(sixteen.Pass(row + 3 * x));
#endif
    for (; x < image.width(); ++x) count += test.Pixel(row + 3 * x, want) ? 1 : 0;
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
#if defined(__SSE2__)
  const SixteenPixels sixteen(want, tolerance);
#endif
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = rows.Row(y);
    int32_t x = 0;
#if defined(__SSE2__)
    // Most of a searched area is not the colour: sixteen pixels are passed over at once.
    for (; x + 16 <= image.width(); x += 16) {
      for (uint64_t bits = sixteen.Pass(row + 3 * x); bits != 0; bits &= bits - 1)
        add(x + std::countr_zero(bits) / 3, y);
    }
#endif
    for (; x < image.width(); ++x) {
      if (test.Pixel(row + 3 * x, want)) add(x, y);
    }
  }
  if (!anchor) return std::nullopt;
  return box;
}

void LimitMatchToSixteenLanes(bool limit) {
  g_sixteen_lanes_only.store(limit, std::memory_order_relaxed);
}

void KeepMatchAnswers(bool keep) {
  g_keep_answers.store(keep, std::memory_order_relaxed);
}

}  // namespace nimbo
