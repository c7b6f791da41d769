#include "sim/image_canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/bitmap_font.h"

namespace nimbo::sim {

// The stretch tests transparency on the three bytes at once.
static_assert(ui::kTransparentWhite == MakeColor(255, 255, 255));

void ImageCanvas::DrawTransparent(const PixelImage& picture, Point at) {
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      const Color c = picture.At(x, y);
      if (c != ui::kTransparentWhite) Put(at.x + x, at.y + y, c);
    }
  }
}

namespace {

// Marks a target pixel the stretch leaves as it was.
constexpr Color kUnchanged = 0xFF000000;

// Each target pixel averages the non-white pixels of its box [x0, x1) x [y0, y1), or is
// kUnchanged when its box centre is white. Boxes are summed a source row at a time.
void Stretch(const PixelImage& picture, int32_t width, int32_t height, std::vector<Color>& out) {
  const int64_t pw = picture.width();
  const int64_t ph = picture.height();
  struct Column {
    int32_t x0, x1, cx;
  };
  std::vector<Column> columns(static_cast<size_t>(width));
  for (int32_t tx = 0; tx < width; ++tx) {
    const int32_t x0 = static_cast<int32_t>(tx * pw / width);
    columns[static_cast<size_t>(tx)] = {x0, std::max(x0 + 1, static_cast<int32_t>((tx + 1) * pw / width)),
                                        static_cast<int32_t>((2 * tx + 1) * pw / (2 * width))};
  }
  auto white = [](const uint8_t* p) { return (p[0] & p[1] & p[2]) == 0xFF; };
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  Color* shown = out.data();
  std::vector<uint32_t> sums(4 * static_cast<size_t>(width));  // blue, green, red, count
  for (int32_t ty = 0; ty < height; ++ty) {
    const int32_t y0 = static_cast<int32_t>(ty * ph / height);
    const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>((ty + 1) * ph / height));
    const int32_t cy = static_cast<int32_t>((2 * ty + 1) * ph / (2 * height));
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* row = picture.Row(y);
      uint32_t* sum = sums.data();
      for (const Column& c : columns) {
        // Sums in registers, without branches: a white pixel adds nothing.
        uint32_t blue = 0, green = 0, red = 0, count = 0;
        for (const uint8_t* p = row + 3 * static_cast<size_t>(c.x0); p < row + 3 * static_cast<size_t>(c.x1);
             p += 3) {
          const uint32_t keep = white(p) ? 0 : 1;
          blue += p[0] * keep;
          green += p[1] * keep;
          red += p[2] * keep;
          count += keep;
        }
        sum[0] += blue;
        sum[1] += green;
        sum[2] += red;
        sum[3] += count;
        sum += 4;
      }
    }
    const uint8_t* centre_row = picture.Row(cy);
    const uint32_t* sum = sums.data();
    for (int32_t tx = 0; tx < width; ++tx, sum += 4, ++shown) {
      const uint8_t* centre = centre_row + 3 * static_cast<size_t>(columns[static_cast<size_t>(tx)].cx);
      if (white(centre)) {
        *shown = kUnchanged;
      } else if (sum[3] == 0) {
        // Enlarging, the centre can fall just past a one-pixel box whose pixel is white: the
        // pixel then shows the centre's colour.
        *shown = MakeColor(centre[2], centre[1], centre[0]);
      } else {
        *shown = MakeColor(static_cast<uint8_t>(sum[2] / sum[3]), static_cast<uint8_t>(sum[1] / sum[3]),
                           static_cast<uint8_t>(sum[0] / sum[3]));
      }
    }
  }
}

// The hint display stretches the same board picture again at every blink; the last stretch of
// each thread is kept and drawn again while the picture's pixels and the size are the same.
struct LastStretch {
  int32_t picture_width = 0;
  int32_t picture_height = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> picture;
  std::vector<Color> shown;
};

}  // namespace

void ImageCanvas::StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) {
  if (!picture.valid() || width < 1 || height < 1) return;
  thread_local LastStretch last;
  if (last.picture_width != picture.width() || last.picture_height != picture.height() ||
      last.width != width || last.height != height || last.picture != picture.bytes()) {
    Stretch(picture, width, height, last.shown);
    last.picture_width = picture.width();
    last.picture_height = picture.height();
    last.width = width;
    last.height = height;
    last.picture = picture.bytes();
  }
  const Color* shown = last.shown.data();
  for (int32_t ty = 0; ty < height; ++ty) {
    for (int32_t tx = 0; tx < width; ++tx, ++shown) {
      if (*shown != kUnchanged) Put(at.x + tx, at.y + ty, *shown);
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
