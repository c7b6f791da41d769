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

// A picture stretched to width x height: each target pixel averages the non-white pixels of
// its box [x0, x1) x [y0, y1), or is kUnchanged when its box centre is white. The hint display
// stretches the board picture again at every blink and after every scan, where only a few
// rows changed, so the last picture and its stretch are kept and only the target rows whose
// boxes or centres take a changed row are made again.
class KeptStretch {
 public:
  const std::vector<Color>& Of(const PixelImage& picture, int32_t width, int32_t height) {
    if (picture.width() != picture_.width() || picture.height() != picture_.height() || width != width_ ||
        height != height_) {
      picture_ = picture;
      Reset(width, height);
      for (int32_t ty = 0; ty < height_; ++ty) MakeRow(picture, ty);
      return shown_;
    }
    std::vector<bool> changed(static_cast<size_t>(picture.height()));
    const size_t row_bytes = 3 * static_cast<size_t>(picture.width());
    bool any = false;
    for (int32_t y = 0; y < picture.height(); ++y) {
      changed[static_cast<size_t>(y)] = std::memcmp(picture.Row(y), picture_.Row(y), row_bytes) != 0;
      any = any || changed[static_cast<size_t>(y)];
    }
    if (!any) return shown_;
    for (int32_t ty = 0; ty < height_; ++ty) {
      const Rows r = RowsOf(ty);
      bool dirty = changed[static_cast<size_t>(r.cy)];
      for (int32_t y = r.y0; y < r.y1 && !dirty; ++y) dirty = changed[static_cast<size_t>(y)];
      if (dirty) MakeRow(picture, ty);
    }
    for (int32_t y = 0; y < picture.height(); ++y) {
      if (changed[static_cast<size_t>(y)]) std::memcpy(picture_.Row(y), picture.Row(y), row_bytes);
    }
    return shown_;
  }

 private:
  struct Column {
    int32_t x0, x1, cx;
  };
  struct Rows {
    int32_t y0, y1, cy;
  };

  // For picture_ at a new size.
  void Reset(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    const int64_t pw = picture_.width();
    columns_.resize(static_cast<size_t>(width));
    for (int32_t tx = 0; tx < width; ++tx) {
      const int32_t x0 = static_cast<int32_t>(tx * pw / width);
      columns_[static_cast<size_t>(tx)] = {x0, std::max(x0 + 1, static_cast<int32_t>((tx + 1) * pw / width)),
                                           static_cast<int32_t>((2 * tx + 1) * pw / (2 * width))};
    }
    sums_.assign(4 * static_cast<size_t>(pw), 0);
    prefix_.assign(4 * static_cast<size_t>(pw + 1), 0);
    shown_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  }

  Rows RowsOf(int32_t ty) const {
    const int64_t ph = picture_.height();
    const int32_t y0 = static_cast<int32_t>(ty * ph / height_);
    return {y0, std::max(y0 + 1, static_cast<int32_t>((ty + 1) * ph / height_)),
            static_cast<int32_t>((2 * ty + 1) * ph / (2 * height_))};
  }
  static bool White(const uint8_t* p) { return (p[0] & p[1] & p[2]) == 0xFF; }

  // The box rows are summed per source column, then a box is the difference of two prefix
  // sums along the row.
  void MakeRow(const PixelImage& picture, int32_t ty) {
    const Rows r = RowsOf(ty);
    std::fill(sums_.begin(), sums_.end(), 0);
    for (int32_t y = r.y0; y < r.y1; ++y) {
      const uint8_t* p = picture.Row(y);
      uint32_t* sum = sums_.data();
      for (int32_t x = 0; x < picture.width(); ++x, p += 3, sum += 4) {
        // Without branches: a white pixel adds nothing.
        const uint32_t keep = White(p) ? 0 : 1;
        sum[0] += p[0] * keep;
        sum[1] += p[1] * keep;
        sum[2] += p[2] * keep;
        sum[3] += keep;
      }
    }
    for (size_t i = 0; i < sums_.size(); ++i) prefix_[i + 4] = prefix_[i] + sums_[i];
    const uint8_t* centre_row = picture.Row(r.cy);
    Color* shown = &shown_[static_cast<size_t>(ty) * static_cast<size_t>(width_)];
    for (const Column& c : columns_) {
      const uint8_t* centre = centre_row + 3 * static_cast<size_t>(c.cx);
      const uint64_t* a = &prefix_[4 * static_cast<size_t>(c.x0)];
      const uint64_t* b = &prefix_[4 * static_cast<size_t>(c.x1)];
      const uint64_t count = b[3] - a[3];
      if (White(centre)) {
        *shown++ = kUnchanged;
      } else if (count == 0) {
        // Enlarging, the centre can fall just past a one-pixel box whose pixel is white: the
        // pixel then shows the centre's colour.
        *shown++ = MakeColor(centre[2], centre[1], centre[0]);
      } else {
        *shown++ = MakeColor(static_cast<uint8_t>((b[2] - a[2]) / count),
                             static_cast<uint8_t>((b[1] - a[1]) / count),
                             static_cast<uint8_t>((b[0] - a[0]) / count));
      }
    }
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Column> columns_;
  std::vector<uint32_t> sums_;    // per source column: blue, green, red, count of the box rows
  std::vector<uint64_t> prefix_;  // their prefix sums along the row
  PixelImage picture_;            // the picture the stretch was made from
  std::vector<Color> shown_;
};

}  // namespace

void ImageCanvas::StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) {
  if (!picture.valid() || width < 1 || height < 1) return;
  thread_local KeptStretch kept;
  const Color* shown = kept.Of(picture, width, height).data();
  // Clipped to the target once per row.
  const int32_t tx0 = std::max(0, -at.x);
  const int32_t tx1 = std::min(width, target_.width() - at.x);
  for (int32_t ty = std::max(0, -at.y); ty < std::min(height, target_.height() - at.y); ++ty) {
    const Color* row = shown + static_cast<size_t>(ty) * static_cast<size_t>(width);
    uint8_t* out = target_.Row(at.y + ty);
    for (int32_t tx = tx0; tx < tx1; ++tx) {
      const Color c = row[tx];
      if (c == kUnchanged) continue;
      uint8_t* p = out + 3 * static_cast<size_t>(at.x + tx);
      p[0] = BlueOf(c);
      p[1] = GreenOf(c);
      p[2] = RedOf(c);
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
