// The painter: fills, frames, copies and scales on a PixelImage. Every operation is clipped to
// its target, so a rectangle or picture may lie partly or wholly outside it: what lies outside
// is skipped. Rectangles are pixel rectangles (inclusive); an empty one paints nothing.
#pragma once

#include <cstdint>

#include "gfx/image.h"
#include "gfx/image_view.h"

namespace nimbo {

void FillRect(PixelImage& image, const Rect& rect, Color color);
// `thickness` one-pixel rings, the first on the rectangle's edge, the others inward from it.
void FrameRect(PixelImage& image, const Rect& rect, int32_t thickness, Color color);
// A one-pixel pure green frame: how the pictures of a scan mark what it found.
void OutlineRect(PixelImage& image, const Rect& rect);

// Copies `source` onto `target` with the source's top-left pixel at `at`, only where it lands
// inside `clip` (target coordinates). Pixels of a view that lie outside its image are not
// copied: the target keeps what it has there. The source may be part of the target as long as
// it does not overlap the area it is copied to.
void Blit(PixelImage& target, const ImageView& source, Point at, const Rect& clip);
void Blit(PixelImage& target, const ImageView& source, Point at);

// Half the width and height (at least 1): each pixel the average of its 2 x 2 block of
// `source`, of the block's pixels that the source has. An odd last column or row is left out,
// unless it is the only one. Invalid for an invalid view.
PixelImage HalfSize(const ImageView& source);

// Every channel of every pixel scaled by num / den, at most 255.
void ScaleChannels(PixelImage& image, int32_t num, int32_t den);

// Each channel moved from `a` towards `b` by b_per_255 / 255, rounded towards `a`, kept within
// 0 to 255.
Color Mix(Color a, Color b, int32_t b_per_255);
// `over` laid on `under` with `coverage` from 0 (all `under`) to 1 (all `over`), clamped to that
// range, each channel rounded to the nearest.
Color Blend(Color under, Color over, double coverage);

}  // namespace nimbo
