// Template matching and colour counting over images or regions of them (views).
#pragma once

#include <optional>

#include "gfx/image.h"
#include "gfx/image_view.h"

namespace nimbo {

// First position in raster order where every template pixel passes the colour test; the
// result is the centre (ox + Tw / 2, oy + Th / 2) in search-image coordinates.
std::optional<Point> MatchTemplate(const ImageView& search, const PixelImage& templ, int32_t tolerance);
// As MatchTemplate, but a position passes while at most truncate(percent / 100 * Tw * Th)
// pixels (single precision) fail.
std::optional<Point> MatchTemplatePercent(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                          int32_t percent);

int32_t CountPixels(const ImageView& image, Color color, int32_t tolerance);

// Bounding box of matching pixels, limited to those within `max_distance` (per axis) of the
// first match in raster order; 0 means no limit.
std::optional<Rect> ColorBounds(const ImageView& image, Color color, int32_t tolerance, int32_t max_distance);

// Keeps the matchers to sixteen positions at a time even where the processor could test more, so
// tests reach that path on any machine (it is the only one the Windows build has).
void LimitMatchToSixteenLanes(bool limit);

// Whether searches equal to a recent one (same region pixels, template and numbers) take its
// answer instead of searching again; on by default. The answers are the same either way: this
// lets a benchmark time the search itself.
void KeepMatchAnswers(bool keep);

}  // namespace nimbo
