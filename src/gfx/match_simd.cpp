// The matchers' vector kernels: many positions, or pixels, at once. Written with the vectors of
// GCC and clang, which become SSE2 or AVX2 instructions; the build says which of the two it
// wants (see match_simd.h).
#include "gfx/match_simd.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#if NIMBO_MATCH_SSE2
#include <emmintrin.h>
#endif

#if NIMBO_MATCH_AVX2 && !NIMBO_MATCH_SSE2
#error "the thirty-two lane kernels come with the sixteen lane ones (NIMBO_MATCH_SSE2)"
#endif

namespace nimbo::match_simd {

#if NIMBO_MATCH_SSE2
namespace {

typedef uint8_t V16 __attribute__((vector_size(16)));

// Channel c of sixteen pixels held in three vectors: byte 3j + c of their 48 bytes for pixel j.
// The bytes below 32 come from in0 and in1 (the lanes past them left open), the rest from in2.
template <int C, size_t... I>
[[gnu::always_inline]] inline V16 SplitChannel(V16 in0, V16 in1, V16 in2, std::index_sequence<I...>) {
  constexpr auto from_first_two = [](int i) { return 3 * i + C < 32 ? 3 * i + C : -1; };
  constexpr auto with_third = [](int i) { return 3 * i + C < 32 ? i : 16 + 3 * i + C - 32; };
  return __builtin_shufflevector(__builtin_shufflevector(in0, in1, from_first_two(static_cast<int>(I))...),
                                 in2, with_third(static_cast<int>(I))...);
}

// The search region as three planes (blue, green, red), one byte a pixel, so that one load
// holds one channel of many neighbouring positions. Each row is padded, so a vector of
// positions starting at any position of the row reads inside the planes. Rows are split as the
// scan first reaches them: a search that ends early (a match near the top) never reads the rest.
class Planes {
 public:
  static constexpr int32_t kPad = 32;

  explicit Planes(const ImageView& view)
      : view_(view), rows_(view_), width_(view.width()), height_(view.height()), stride_(width_ + kPad) {
    plane_ = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    // Every byte of a split row is written, its padding included; the padding is read only for
    // positions past a row's last, whose answers are thrown away.
    bytes_ = std::make_unique_for_overwrite<uint8_t[]>(3 * plane_);
  }
  Planes(const Planes&) = delete;
  Planes& operator=(const Planes&) = delete;

  // Splits the rows up to `end` (exclusive) that are not split yet. Outside its image the view
  // reads black, as a copy of it would. With `kShuffle` (processors with byte shuffles) sixteen
  // pixels are split at a time.
  template <bool kShuffle>
  [[gnu::always_inline]] inline void SplitTo(int32_t end) {
    for (; split_ < end; ++split_) {
      const int32_t y = split_;
      const uint8_t* src = rows_.Row(y);
      uint8_t* b = bytes_.get() + static_cast<size_t>(y) * static_cast<size_t>(stride_);
      uint8_t* g = b + plane_;
      uint8_t* r = g + plane_;
      int32_t x = 0;
      if constexpr (kShuffle) {
        for (; x + 16 <= width_; x += 16) {
          V16 in0, in1, in2;
          std::memcpy(&in0, src + 3 * x, 16);
          std::memcpy(&in1, src + 3 * x + 16, 16);
          std::memcpy(&in2, src + 3 * x + 32, 16);
          constexpr auto kLanes = std::make_index_sequence<16>();
          const V16 blue = SplitChannel<0>(in0, in1, in2, kLanes);
          const V16 green = SplitChannel<1>(in0, in1, in2, kLanes);
          const V16 red = SplitChannel<2>(in0, in1, in2, kLanes);
          std::memcpy(b + x, &blue, 16);
          std::memcpy(g + x, &green, 16);
          std::memcpy(r + x, &red, 16);
        }
      }
      for (; x < width_; ++x) {
        b[x] = src[3 * x];
        g[x] = src[3 * x + 1];
        r[x] = src[3 * x + 2];
      }
      for (uint8_t* channel : {b, g, r}) std::memset(channel + width_, 0, kPad);
    }
  }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  size_t plane() const { return plane_; }
  const uint8_t* data() const { return bytes_.get(); }

 private:
  ImageView view_;
  ViewRows rows_;
  int32_t width_;
  int32_t height_;
  int32_t stride_;
  int32_t split_ = 0;
  size_t plane_ = 0;
  std::unique_ptr<uint8_t[]> bytes_;
};

struct PlaneProbe {
  ptrdiff_t offset;  // from a position's first byte in the blue plane
  uint8_t blue, green, red;
};

std::vector<PlaneProbe> PlaneProbes(const Planes& planes, const PixelImage& templ,
                                    std::span<const Point> order) {
  std::vector<PlaneProbe> probes;
  probes.reserve(order.size());
  for (const Point p : order) {
    const uint8_t* t = templ.Row(p.y) + 3 * p.x;
    probes.push_back({p.y * ptrdiff_t{planes.stride()} + p.x, t[0], t[1], t[2]});
  }
  return probes;
}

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
template <typename V, bool kShuffle>
[[gnu::always_inline]] inline std::optional<Point> VectorScan(Planes& planes,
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
    planes.SplitTo<kShuffle>(oy + th);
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

std::optional<Point> MatchSixteen(const ImageView& search, const PixelImage& templ,
                                  std::span<const Point> order, int32_t tolerance, int32_t allowed) {
  // SSE2 has no byte shuffle: the planes are split a byte at a time.
  Planes planes(search);
  return VectorScan<V16, false>(planes, PlaneProbes(planes, templ, order), templ.width(), templ.height(),
                                tolerance, allowed);
}

#if NIMBO_MATCH_AVX2
__attribute__((target("avx2"))) std::optional<Point> MatchThirtyTwo(const ImageView& search,
                                                                    const PixelImage& templ,
                                                                    std::span<const Point> order,
                                                                    int32_t tolerance, int32_t allowed) {
  typedef uint8_t V32 __attribute__((vector_size(32)));
  Planes planes(search);
  return VectorScan<V32, true>(planes, PlaneProbes(planes, templ, order), templ.width(), templ.height(),
                               tolerance, allowed);
}
#endif

// Sixteen pixels through the colour test at once. Bit 3j of the result is set when pixel j of
// the 48 bytes at `p` passes.
class SixteenPixels {
 public:
  explicit SixteenPixels(const SixteenColors& colors) : span_(_mm_set1_epi8(static_cast<char>(colors.span))) {
    for (size_t i = 0; i < 3; ++i)
      want_[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(colors.bytes + 16 * i));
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

}  // namespace
#endif

MatchPath WidestPath() {
#if NIMBO_MATCH_AVX2
  if (__builtin_cpu_supports("avx2")) return MatchPath::kAvx2;
#endif
#if NIMBO_MATCH_SSE2
  return MatchPath::kSse2;
#else
  return MatchPath::kScalar;
#endif
}

std::optional<Point> MatchTemplate([[maybe_unused]] MatchPath path, [[maybe_unused]] const ImageView& search,
                                   [[maybe_unused]] const PixelImage& templ,
                                   [[maybe_unused]] std::span<const Point> probes,
                                   [[maybe_unused]] int32_t tolerance, [[maybe_unused]] int32_t allowed) {
#if NIMBO_MATCH_AVX2
  if (path == MatchPath::kAvx2) return MatchThirtyTwo(search, templ, probes, tolerance, allowed);
#endif
#if NIMBO_MATCH_SSE2
  return MatchSixteen(search, templ, probes, tolerance, allowed);
#else
  return std::nullopt;
#endif
}

void ColorMasks([[maybe_unused]] const uint8_t* row, [[maybe_unused]] size_t groups,
                [[maybe_unused]] const SixteenColors& colors, [[maybe_unused]] uint64_t* masks) {
#if NIMBO_MATCH_SSE2
  const SixteenPixels sixteen(colors);
  for (size_t g = 0; g < groups; ++g) masks[g] = sixteen.Pass(row + 48 * g);
#endif
}

}  // namespace nimbo::match_simd
