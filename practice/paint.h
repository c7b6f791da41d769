// Drawing primitives of the practice game on a PixelImage. Everything is clipped to the image;
// rectangles are inclusive, as everywhere in the program.
#pragma once

#include <string_view>

#include "gfx/image.h"

namespace nimbo::practice {

void FillRect(PixelImage& image, const Rect& rect, Color color);
// A one-pixel frame of `thickness` pixels drawn inward from the rectangle's edge.
void FrameRect(PixelImage& image, const Rect& rect, int32_t thickness, Color color);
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
Color Mix(Color a, Color b, int32_t b_per_255);
// Every pixel of the image scaled by num / den: the backdrop of an overlay.
void Darken(PixelImage& image, int32_t num, int32_t den);

// Bitmap-font text centred in the rectangle.
void DrawTextCentred(PixelImage& image, const Rect& rect, std::string_view text, Color color, int32_t scale);

// Copies `source` onto `target` with its top-left corner at `at`.
void Blit(PixelImage& target, const PixelImage& source, Point at);

}  // namespace nimbo::practice
