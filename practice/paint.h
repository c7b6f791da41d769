// The practice game's shapes on a PixelImage, beside the fills, frames and copies of the painter
// (gfx/paint.h). Everything is clipped to the image; rectangles are inclusive, as everywhere in
// the program.
#pragma once

#include <string_view>

#include "gfx/image.h"
#include "gfx/paint.h"

namespace nimbo::practice {

// Corners cut by a circle of `radius`.
void FillRoundRect(PixelImage& image, const Rect& rect, int32_t radius, Color color);
// The same, tested pixel by pixel (the reference for the row spans).
void FillRoundRectByPixel(PixelImage& image, const Rect& rect, int32_t radius, Color color);
// Every pixel whose centre lies within `radius` of the centre pixel's centre.
void FillCircle(PixelImage& image, Point centre, int32_t radius, Color color);
// Rows fade from `top` to `bottom`.
void VerticalGradient(PixelImage& image, const Rect& rect, Color top, Color bottom);
// A stroke of squares of `thickness` pixels along the segment.
void DrawLine(PixelImage& image, Point from, Point to, int32_t thickness, Color color);
// A filled polygon (even-odd rule over pixel centres).
void FillPolygon(PixelImage& image, const Point* points, int count, Color color);

// Each channel raised by `amount`, at most 255: the mouse-over look of a button.
Color Brighter(Color color, int32_t amount);
// Each channel scaled by num / den.
Color Scaled(Color color, int32_t num, int32_t den);

// Bitmap-font text centred in the rectangle.
void DrawTextCentred(PixelImage& image, const Rect& rect, std::string_view text, Color color, int32_t scale);

}  // namespace nimbo::practice
