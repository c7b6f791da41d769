#include "sim/image_canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/bitmap_font.h"

namespace nimbo::sim {

void ImageCanvas::DrawTransparent(const PixelImage& picture, Point at) {
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      const Color c = picture.At(x, y);
      if (c != ui::kTransparentWhite) Put(at.x + x, at.y + y, c);
    }
  }
}

void ImageCanvas::StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) {
  if (!picture.valid() || width < 1 || height < 1) return;
  const int64_t pw = picture.width();
  const int64_t ph = picture.height();
  for (int32_t ty = 0; ty < height; ++ty) {
    const int32_t y0 = static_cast<int32_t>(ty * ph / height);
    const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>((ty + 1) * ph / height));
    const int32_t cy = static_cast<int32_t>((2 * ty + 1) * ph / (2 * height));
    for (int32_t tx = 0; tx < width; ++tx) {
      const int32_t x0 = static_cast<int32_t>(tx * pw / width);
      const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>((tx + 1) * pw / width));
      const int32_t cx = static_cast<int32_t>((2 * tx + 1) * pw / (2 * width));
      if (picture.At(cx, cy) == ui::kTransparentWhite) continue;
      uint32_t red = 0, green = 0, blue = 0, count = 0;
      for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
          const Color c = picture.At(x, y);
          if (c == ui::kTransparentWhite) continue;
          red += RedOf(c);
          green += GreenOf(c);
          blue += BlueOf(c);
          ++count;
        }
      }
      // The centre pixel is not white, so count is at least 1.
      Put(at.x + tx, at.y + ty,
          MakeColor(static_cast<uint8_t>(red / count), static_cast<uint8_t>(green / count),
                    static_cast<uint8_t>(blue / count)));
    }
  }
}

void ImageCanvas::Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) {
  // Clip the area to both images, then copy whole rows.
  int32_t x0 = 0, y0 = 0, x1 = width, y1 = height;
  x0 = std::max({x0, -from.x, -at.x});
  y0 = std::max({y0, -from.y, -at.y});
  x1 = std::min({x1, source.width() - from.x, target_.width() - at.x});
  y1 = std::min({y1, source.height() - from.y, target_.height() - at.y});
  if (x1 <= x0) return;
  const size_t bytes = 3 * static_cast<size_t>(x1 - x0);
  for (int32_t y = y0; y < y1; ++y) {
    std::memcpy(&target_.bytes()[target_.Offset(at.x + x0, at.y + y)],
                &source.bytes()[source.Offset(from.x + x0, from.y + y)], bytes);
  }
}

void ImageCanvas::Fill(const WinRect& rect, Color color) {
  const int32_t left = std::max(rect.left, 0);
  const int32_t top = std::max(rect.top, 0);
  const int32_t right = std::min(rect.right, target_.width());
  const int32_t bottom = std::min(rect.bottom, target_.height());
  if (right <= left || bottom <= top) return;
  std::vector<uint8_t> row(3 * static_cast<size_t>(right - left));
  for (size_t i = 0; i < row.size(); i += 3) {
    row[i] = BlueOf(color);
    row[i + 1] = GreenOf(color);
    row[i + 2] = RedOf(color);
  }
  for (int32_t y = top; y < bottom; ++y) {
    std::memcpy(&target_.bytes()[target_.Offset(left, y)], row.data(), row.size());
  }
}

void ImageCanvas::DrawText(std::string_view text, const WinRect& rect, const ui::Font& font, Color color,
                           ui::TextPlacement placement) {
  const int32_t scale = std::max(1, (font.height + ui::kFontHeight / 2) / ui::kFontHeight);
  const bool bold = font.weight >= 700;
  const int32_t text_width = ui::TextWidth(text, scale) + (bold ? 1 : 0);
  const int32_t text_height = ui::kFontHeight * scale;
  Point at{rect.left, rect.top};
  if (placement == ui::TextPlacement::kCentered) {
    at.x = rect.left + (rect.width() - text_width) / 2;
    at.y = rect.top + (rect.height() - text_height) / 2;
  }
  ui::DrawText(target_, at.x, at.y, text, color, scale);
  if (bold) ui::DrawText(target_, at.x + 1, at.y, text, color, scale);
}

}  // namespace nimbo::sim
