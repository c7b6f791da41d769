/*
 * Draws onto the target image `target_`: pictures whose white pixels count as transparent, either
 * as they are or stretched, rectangular copies, filled rectangles, and bitmap-font text scaled to
 * the font's height.
 */
#include "sim/image_canvas.h"

#include <algorithm>

#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "gfx/stretch.h"
#include "ui/bitmap_font.h"

namespace nimbo::sim {

// The stretch takes white for transparent.
static_assert(ui::kTransparentWhite == MakeColor(255, 255, 255));

// Every pixel equal to kTransparentWhite is skipped; each other pixel goes through Put at `at`
// plus its offset in the picture.
void ImageCanvas::DrawTransparent(const PixelImage& picture, Point at) {
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      const Color c = picture.At(x, y);
      if (c != ui::kTransparentWhite) Put(at.x + x, at.y + y, c);
    }
  }
}

void ImageCanvas::StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) {
  // One stretcher per thread, kept between calls.
  thread_local TransparentStretch kept;
  kept.Paint(target_, picture, at, width, height);
}

void ImageCanvas::Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) {
  // The source region's right and bottom edges are inclusive: from (2, 3) with width 4 and height
  // 2 covers x 2..5 and y 3..4.
  Blit(target_, ImageView(source, {from.x, from.y, from.x + width - 1, from.y + height - 1}), at);
}

void ImageCanvas::Fill(const WinRect& rect, Color color) {
  FillRect(target_, PixelRectOf(rect), color);
}

void ImageCanvas::DrawText(std::string_view text, const WinRect& rect, const ui::Font& font, Color color,
                           ui::TextPlacement placement) {
  // Rounds the font height to the nearest whole multiple of kFontHeight, at least 1: a height of
  // 1.5 × kFontHeight gives scale 2.
  const int32_t scale = std::max(1, (font.height + ui::kFontHeight / 2) / ui::kFontHeight);
  // Bold text is drawn a second time one pixel to the right, so its width grows by one.
  const bool bold = font.weight >= 700;
  const int32_t text_width = ui::TextWidth(text, scale) + (bold ? 1 : 0);
  const int32_t text_height = ui::kFontHeight * scale;
  Point at{rect.left, rect.top};
  if (placement == ui::TextPlacement::kCentered) {
    // Halves the spare room with integer division: a rect 100 wide and text 41 wide start 29
    // pixels in.
    at.x = rect.left + (rect.width() - text_width) / 2;
    at.y = rect.top + (rect.height() - text_height) / 2;
  }
  ui::DrawText(target_, at.x, at.y, text, color, scale);
  if (bold) ui::DrawText(target_, at.x + 1, at.y, text, color, scale);
}

}  // namespace nimbo::sim
