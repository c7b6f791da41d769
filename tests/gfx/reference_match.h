// The plain template matcher the fast one is held to, in tests and in the benchmark.
#pragma once

#include <optional>

#include "gfx/geometry.h"
#include "gfx/image.h"

namespace nimbo::test {

// Every position in raster order, every template pixel through the shared colour test; without
// a percent every pixel must pass, with one at most truncate(percent / 100 * Tw * Th) may fail.
inline std::optional<Point> ReferenceMatch(const PixelImage& search, const PixelImage& templ,
                                           int32_t tolerance, std::optional<int32_t> percent) {
  if (!search.valid() || !templ.valid()) return std::nullopt;
  const int32_t tw = templ.width(), th = templ.height();
  if (tw > search.width() || th > search.height()) return std::nullopt;
  const int32_t allowed =
      percent ? static_cast<int32_t>(static_cast<float>(*percent) / 100.0f * static_cast<float>(tw * th)) : 0;
  for (int32_t oy = 0; oy + th <= search.height(); ++oy) {
    for (int32_t ox = 0; ox + tw <= search.width(); ++ox) {
      int32_t misses = 0;
      for (int32_t r = 0; r < th; ++r) {
        for (int32_t j = 0; j < tw; ++j) {
          if (!ColorMatches(search.At(ox + j, oy + r), templ.At(j, r), tolerance)) ++misses;
        }
      }
      if (misses <= allowed) return Point{ox + tw / 2, oy + th / 2};
    }
  }
  return std::nullopt;
}

}  // namespace nimbo::test
