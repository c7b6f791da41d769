/*
 * Paints into a PixelImage the canvas does not own. Pictures are copied pixel by pixel with white
 * treated as transparent, stretched through a per-thread TransparentStretch, or blitted and filled
 * through the gfx helpers. Text is drawn with the bitmap font at a whole-number scale. TextWidth
 * and LineHeight use the same scale rounding as DrawText, so the sizes they measure match what is
 * painted.
 */
#include "ui/image_canvas.h"

#include <algorithm>

#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "gfx/stretch.h"
#include "ui/bitmap_font.h"

namespace nimbo::ui {

// The stretch takes white for transparent.
static_assert(ui::kTransparentWhite == MakeColor(255, 255, 255));

void ImageCanvas::DrawTransparent(const PixelImage& picture, Point at) {
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      const Color c = picture.At(x, y);
      // White pixels are skipped, and Put drops any pixel outside the target, so a picture may
      // hang over the edges.
      if (c != ui::kTransparentWhite) Put(at.x + x, at.y + y, c);
    }
  }
}

void ImageCanvas::StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) {
  // One stretcher per thread, kept between calls rather than built for each picture.
  thread_local TransparentStretch kept;
  kept.Paint(target_, picture, at, width, height);
}

void ImageCanvas::Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) {
  // The view's rectangle includes both of its ends, hence the minus one: width 10 from x 5 covers
  // columns 5 to 14.
  Blit(target_, ImageView(source, {from.x, from.y, from.x + width - 1, from.y + height - 1}), at);
}

void ImageCanvas::Fill(const WinRect& rect, Color color) {
  FillRect(target_, PixelRectOf(rect), color);
}

namespace {

// The bitmap font's scale nearest the requested height.
int32_t ScaleOf(const ui::Font& font) {
  // Rounds to the nearest whole multiple of kFontHeight, with halves rounding up; heights under
  // half of it would give 0, so the scale is at least 1.
  return std::max(1, (font.height + ui::kFontHeight / 2) / ui::kFontHeight);
}

}  // namespace

int32_t ImageCanvas::TextWidth(std::string_view text, const ui::Font& font) const {
  return ui::TextWidth(text, ScaleOf(font)) + (font.weight >= 700 ? 1 : 0);
}

int32_t ImageCanvas::LineHeight(const ui::Font& font) const {
  return ui::kFontHeight * ScaleOf(font);
}

void ImageCanvas::DrawText(std::string_view text, const WinRect& rect, const ui::Font& font, Color color,
                           ui::TextPlacement placement) {
  const int32_t scale = ScaleOf(font);
  const bool bold = font.weight >= 700;
  const int32_t text_width = TextWidth(text, font);
  const int32_t text_height = LineHeight(font);
  Point at{rect.left, rect.top};
  if (placement == ui::TextPlacement::kCentered) {
    // Integer halving: a 41-pixel text in a 100-pixel rectangle starts 29 pixels in, and a text
    // wider than the rectangle starts left of it.
    at.x = rect.left + (rect.width() - text_width) / 2;
    at.y = rect.top + (rect.height() - text_height) / 2;
  }
  ui::DrawText(target_, at.x, at.y, text, color, scale);
  if (bold) ui::DrawText(target_, at.x + 1, at.y, text, color, scale);
}

}  // namespace nimbo::ui
