// The template searches and colour counts over a region of the scan's frame, read in place.
#pragma once

#include <optional>

#include "gfx/geometry.h"
#include "gfx/image.h"
#include "gfx/match.h"
#include "platform/platform.h"
#include "screen/search_memo.h"

namespace nimbo {

// Searches reference `id` (loaded from `resources` at every call) in the inclusive rectangle of
// `frame` with the colour tolerance given; the point is in frame coordinates. Pixels of the
// rectangle outside the frame read as black. With a `memo` (the scanner's), a search equal to
// one it keeps takes that one's answer.
std::optional<Point> FindBitmap(platform::Resources& resources, const PixelImage& frame, int id,
                                const Rect& rect, int32_t tolerance, SearchMemo* memo = nullptr);
// As FindBitmap, letting `percent` percent of the reference's pixels fail.
std::optional<Point> FindBitmapPercent(platform::Resources& resources, const PixelImage& frame, int id,
                                       const Rect& rect, int32_t tolerance, int32_t percent,
                                       SearchMemo* memo = nullptr);
// Searches reference `id` in the whole image; the point is in image coordinates.
std::optional<Point> FindBitmapInImage(platform::Resources& resources, const PixelImage& image, int id,
                                       int32_t tolerance, SearchMemo* memo = nullptr);

int32_t CountColor(const PixelImage& frame, Color color, const Rect& rect, int32_t tolerance);

std::optional<Rect> FindColorBounds(const PixelImage& frame, Color color, const Rect& rect, int32_t tolerance,
                                    int32_t max_distance);

}  // namespace nimbo
