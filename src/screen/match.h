// The template searches and colour counts over the FrameSnapshot or the live screen.
#pragma once

#include <optional>

#include "app/context.h"
#include "gfx/geometry.h"
#include "gfx/image.h"
#include "gfx/match.h"

namespace nimbo {

// Searches reference `id` in the inclusive rectangle of the source (see CaptureRect) with
// ctx.capture.MatchTolerance; the point is in source coordinates.
std::optional<Point> FindBitmap(Context& ctx, platform::WindowHandle source, int id, const Rect& rect);
std::optional<Point> FindBitmapPercent(Context& ctx, platform::WindowHandle source, int id, const Rect& rect,
                                       int32_t percent);
std::optional<Point> FindBitmapInImage(Context& ctx, const PixelImage& image, int id);

int32_t CountColor(Context& ctx, platform::WindowHandle source, Color color, const Rect& rect,
                   int32_t tolerance);

std::optional<Rect> FindColorBounds(Context& ctx, platform::WindowHandle source, Color color,
                                    const Rect& rect, int32_t tolerance, int32_t max_distance);

}  // namespace nimbo
