// The vector kernels of the matchers (match_simd.cpp), for match.cpp only. The build chooses
// which exist: NIMBO_MATCH_SSE2 (sixteen lanes) and NIMBO_MATCH_AVX2 (thirty-two), set by the
// platform's CMake file; without them every search takes the scalar code of match.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "gfx/image.h"
#include "gfx/image_view.h"
#include "gfx/match.h"

namespace nimbo::match_simd {

// The widest path this build has and this processor runs.
MatchPath WidestPath();

// The vector scan counts each position's misses in a byte, clamped every kCheckEvery probes, so
// it takes allowances up to kMaxAllowed; larger ones take the scalar scan.
constexpr int32_t kCheckEvery = 4;
constexpr int32_t kMaxAllowed = 255 - kCheckEvery - 1;

// The raster scan of match.cpp on `path` (kSse2 or kAvx2, within WidestPath()): the first
// position at which at most `allowed` template pixels fail, as the centre match.cpp reports.
// `probes` are the template's pixels in the order to test them. The caller has checked that the
// view is valid, the template fits in it, tolerance >= 0 and allowed <= kMaxAllowed.
std::optional<Point> MatchTemplate(MatchPath path, const ImageView& search, const PixelImage& templ,
                                   std::span<const Point> probes, int32_t tolerance, int32_t allowed);

// A colour and tolerance (0 and up) as the sixteen-pixel colour test reads them: the colour's
// blue, green and red bytes repeated over sixteen pixels. Made once for many rows.
struct SixteenColors {
  SixteenColors(Color color, int32_t tolerance)
      : span(static_cast<uint8_t>(tolerance < 255 ? tolerance : 255)) {
    const uint8_t channels[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = channels[i % 3];
  }
  alignas(16) uint8_t bytes[48];
  uint8_t span;
};

// The colour test on `groups` runs of sixteen pixels from `row` (blue, green, red bytes): bit 3j
// of masks[g] is set when pixel 16g + j is within the tolerance of the colour in every channel.
// Only where WidestPath() is kSse2 or wider.
void ColorMasks(const uint8_t* row, size_t groups, const SixteenColors& colors, uint64_t* masks);

}  // namespace nimbo::match_simd
