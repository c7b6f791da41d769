/*
 * Drawing helpers for the practice game that write straight into a PixelImage: rounded rectangles,
 * circles, gradients, thick lines, polygons, two colour adjusters and centred text. The per-pixel
 * shapes go through Plot, which drops pixels outside the image, while the row-based ones hand
 * single-row rectangles to FillRect. FillRoundRect produces the same pixels as
 * FillRoundRectByPixel one row span at a time, and hands back to it whenever the corners could
 * overlap. The colour helpers do their arithmetic in int32_t and saturate each channel into 0..255
 * through Clamp.
 */
#include "practice/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/bitmap_font.h"

namespace nimbo::practice {

namespace {

// Saturates rather than wraps, so 250 + 20 becomes 255 and not 14 after the cast to uint8_t.
uint8_t Clamp(int32_t v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Used by the per-pixel fills, so a shape partly off the image only loses the pixels that fall
// outside it.
void Plot(PixelImage& image, int32_t x, int32_t y, Color color) {
  if (image.Contains(x, y)) image.Set(x, y, color);
}

}  // namespace

// The corners' circle test, pixel by pixel; FillRoundRect gives the same pixels a row span at a
// time where the corners cannot overlap.
void FillRoundRectByPixel(PixelImage& image, const Rect& rect, int32_t radius, Color color) {
  for (int32_t y = rect.top; y <= rect.bottom; ++y) {
    for (int32_t x = rect.left; x <= rect.right; ++x) {
      // Distance from the nearest corner circle's centre, for pixels in a corner square.
      const int32_t cx =
          x < rect.left + radius ? rect.left + radius : (x > rect.right - radius ? rect.right - radius : x);
      const int32_t cy =
          y < rect.top + radius ? rect.top + radius : (y > rect.bottom - radius ? rect.bottom - radius : y);
      // For rect 0..9 with radius 3, pixel (0,0) gets centre (3,3) and 9 + 9 > 9, so it is cut;
      // (1,1) gives 4 + 4 = 8 and is kept; pixels in the middle bands get dx or dy of 0.
      const int32_t dx = x - cx;
      const int32_t dy = y - cy;
      if (dx * dx + dy * dy <= radius * radius) Plot(image, x, y, color);
    }
  }
}

void FillRoundRect(PixelImage& image, const Rect& rect, int32_t radius, Color color) {
  // A negative radius, or a rect narrower or shorter than two radii, makes the two corner squares
  // overlap, and the symmetric inset below would then be wrong.
  if (radius < 0 || rect.right - rect.left < 2 * radius || rect.bottom - rect.top < 2 * radius) {
    FillRoundRectByPixel(image, rect, radius, color);
    return;
  }
  for (int32_t y = rect.top; y <= rect.bottom; ++y) {
    const int32_t cy =
        y < rect.top + radius ? rect.top + radius : (y > rect.bottom - radius ? rect.bottom - radius : y);
    const int32_t dy = y - cy;
    // Within a row the corner test holds from the first pixel it holds for to the mirrored one.
    int32_t inset = 0;
    while (inset < radius && (radius - inset) * (radius - inset) + dy * dy > radius * radius) ++inset;
    // With radius 3 on the top row (dy = -3), insets 0, 1 and 2 all fail the test and the loop
    // stops at 3, so the span starts at left + 3, the first pixel the per-pixel test keeps.
    FillRect(image, {rect.left + inset, y, rect.right - inset, y}, color);
  }
}

void FillCircle(PixelImage& image, Point centre, int32_t radius, Color color) {
  for (int32_t dy = -radius; dy <= radius; ++dy) {
    for (int32_t dx = -radius; dx <= radius; ++dx) {
      // The extra radius / 2 lets slightly more edge pixels in: with radius 4 the limit becomes
      // 18, so (4,1) at 17 is filled, where the bare 16 would leave a flat-sided outline.
      if (dx * dx + dy * dy <= radius * radius + radius / 2) Plot(image, centre.x + dx, centre.y + dy, color);
    }
  }
}

void VerticalGradient(PixelImage& image, const Rect& rect, Color top, Color bottom) {
  // The max keeps a one-row rect from dividing by zero; the weight passed to Mix runs from 0 on
  // the top row to 255 on the bottom row.
  const int32_t height = std::max(rect.bottom - rect.top, 1);
  for (int32_t y = rect.top; y <= rect.bottom; ++y) {
    FillRect(image, {rect.left, y, rect.right, y}, Mix(top, bottom, (y - rect.top) * 255 / height));
  }
}

void DrawLine(PixelImage& image, Point from, Point to, int32_t thickness, Color color) {
  // Stepping along the longer axis leaves no gaps between stamped squares; equal endpoints give
  // zero steps and a single square.
  const int32_t steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  const int32_t half = thickness / 2;
  for (int32_t i = 0; i <= steps; ++i) {
    const int32_t x = steps == 0 ? from.x : from.x + (to.x - from.x) * i / steps;
    const int32_t y = steps == 0 ? from.y : from.y + (to.y - from.y) * i / steps;
    // The square is offset by half, so an even thickness reaches one pixel further right and down:
    // thickness 4 covers x - 2 to x + 1.
    FillRect(image, {x - half, y - half, x - half + thickness - 1, y - half + thickness - 1}, color);
  }
}

void FillPolygon(PixelImage& image, const Point* points, int count, Color color) {
  if (count < 3) return;
  int32_t top = points[0].y;
  int32_t bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  std::vector<double> crossings;
  for (int32_t y = top; y <= bottom; ++y) {
    const double cy = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % count];
      // The half-open test counts an edge only if it straddles the row's centre line, which skips
      // horizontal edges and counts a shared vertex once.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // ceil(c - 0.5) is the first pixel whose centre x + 0.5 is at or past the crossing, and
      // floor(c - 0.5) is the last pixel whose centre lies before the next one; pairing the sorted
      // crossings gives the even-odd interior.
      const auto from = static_cast<int32_t>(std::ceil(crossings[i] - 0.5));
      const auto to = static_cast<int32_t>(std::floor(crossings[i + 1] - 0.5));
      FillRect(image, {from, y, to, y}, color);
    }
  }
}

Color Brighter(Color color, int32_t amount) {
  return MakeColor(Clamp(RedOf(color) + amount), Clamp(GreenOf(color) + amount),
                   Clamp(BlueOf(color) + amount));
}

// The division truncates before clamping: a channel of 200 scaled by 3 / 2 gives 300 and saturates
// to 255.
Color Scaled(Color color, int32_t num, int32_t den) {
  return MakeColor(Clamp(RedOf(color) * num / den), Clamp(GreenOf(color) * num / den),
                   Clamp(BlueOf(color) * num / den));
}

void DrawTextCentred(PixelImage& image, const Rect& rect, std::string_view text, Color color, int32_t scale) {
  const int32_t width = ui::TextWidth(text, scale);
  const int32_t height = ui::kFontAscent * scale;
  // Any odd leftover pixel goes to the right or below, and the height is the font ascent times the
  // scale.
  const int32_t x = rect.left + (rect.right - rect.left + 1 - width) / 2;
  const int32_t y = rect.top + (rect.bottom - rect.top + 1 - height) / 2;
  ui::DrawText(image, x, y, text, color, scale);
}

}  // namespace nimbo::practice
