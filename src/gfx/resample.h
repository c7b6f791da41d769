// Pictures drawn at another scale: a page as a browser shows it under display scaling, and the
// reference pictures as the game would look there. Integer arithmetic throughout, so the same
// picture always gives the same pixels.
#pragma once

#include <cstdint>

#include "gfx/image.h"
#include "gfx/image_view.h"

namespace nimbo {

// How a target pixel takes its colour from the source pixels under it.
enum class ScaleFilter {
  kNone,
  // The source pixel under the target pixel's top-left corner.
  kNearest,
  // The source pixels the target pixel covers, each weighted by the share of it they cover.
  kArea,
  // The four source pixels around the target pixel's centre, weighted by their distance; the
  // edge pixels are repeated beyond the edge.
  kBilinear,
};

// Paints `source` scaled by num / den about its top-left corner, that corner at `at`, only
// where it lands inside `clip` (target coordinates) and inside the scaled source, whose last
// column and row are those any part of the source reaches. Nothing is painted unless num and
// den are positive. The pixels of a view outside its image read as black.
void ScaledBlit(PixelImage& target, const ImageView& source, Point at, const Rect& clip, int32_t num,
                int32_t den, ScaleFilter filter);

// The whole of `source` scaled by num / den: each side rounded to the nearest pixel, at least 1.
PixelImage Scaled(const ImageView& source, int32_t num, int32_t den, ScaleFilter filter);

}  // namespace nimbo
