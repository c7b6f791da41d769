/*
 * Stretches a picture onto an image with white as transparent, keeping the last picture and its
 * stretch so that a repeat call remakes only the target rows that read changed source rows. Paint
 * asks Of for the stretch. On a new picture size or a new target size, Of copies the picture, has
 * Reset lay out the column boxes and buffers, and makes every row. Otherwise it compares the rows
 * byte by byte. MakeRow sums the non-white pixels of one row box per source column and takes each
 * box average from two prefix entries. shown_ holds kUnchanged wherever Paint must leave the
 * target as it is.
 */
#include "gfx/stretch.h"

#include <algorithm>
#include <cstring>

namespace nimbo {

namespace {

// Marks a target pixel the stretch leaves as it was.
constexpr Color kUnchanged = 0xFF000000;

// White tested on the three bytes at once.
bool White(const uint8_t* p) {
  // The AND of the three bytes is 0xFF only when each of them is 0xFF.
  return (p[0] & p[1] & p[2]) == 0xFF;
}

}  // namespace

const std::vector<Color>& TransparentStretch::Of(const PixelImage& picture, int32_t width, int32_t height) {
  // Only the sizes are compared here; a same-sized picture with new content takes the row-diff
  // path below.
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
    // The centre row can lie outside the box when enlarging. For example, with ph = 2, height_ = 5
    // and ty = 2, the box is rows 0 to 1 exclusive but cy = 5 * 2 / 10 = 1. So it is tested
    // separately.
    bool dirty = changed[static_cast<size_t>(r.cy)];
    for (int32_t y = r.y0; y < r.y1 && !dirty; ++y) dirty = changed[static_cast<size_t>(y)];
    if (dirty) MakeRow(picture, ty);
  }
  // Only the changed rows are copied, which leaves picture_ equal to picture for the next
  // comparison.
  for (int32_t y = 0; y < picture.height(); ++y) {
    if (changed[static_cast<size_t>(y)]) std::memcpy(picture_.Row(y), picture.Row(y), row_bytes);
  }
  return shown_;
}

void TransparentStretch::Reset(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  const int64_t pw = picture_.width();
  columns_.resize(static_cast<size_t>(width));
  for (int32_t tx = 0; tx < width; ++tx) {
    // Each box is at least one pixel wide. For example, pw = 10, width = 4 and tx = 1 give x0 = 2,
    // x1 = 5 and cx = 30 / 8 = 3.
    const int32_t x0 = static_cast<int32_t>(tx * pw / width);
    columns_[static_cast<size_t>(tx)] = {x0, std::max(x0 + 1, static_cast<int32_t>((tx + 1) * pw / width)),
                                         static_cast<int32_t>((2 * tx + 1) * pw / (2 * width))};
  }
  sums_.assign(4 * static_cast<size_t>(pw), 0);
  // There is one extra group of four: prefix_[0..3] stay zero and serve as the sum before column
  // 0.
  prefix_.assign(4 * static_cast<size_t>(pw + 1), 0);
  shown_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

TransparentStretch::Rows TransparentStretch::RowsOf(int32_t ty) const {
  const int64_t ph = picture_.height();
  const int32_t y0 = static_cast<int32_t>(ty * ph / height_);
  return {y0, std::max(y0 + 1, static_cast<int32_t>((ty + 1) * ph / height_)),
          static_cast<int32_t>((2 * ty + 1) * ph / (2 * height_))};
}

// The box rows are summed per source column, then a box is the difference of two prefix sums
// along the row.
void TransparentStretch::MakeRow(const PixelImage& picture, int32_t ty) {
  const Rows r = RowsOf(ty);
  // Cleared for every row, since the loop below only adds.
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
  // A running sum per channel with a stride of 4, so the box from x0 to x1 is prefix at 4 * x1
  // minus prefix at 4 * x0.
  for (size_t i = 0; i < sums_.size(); ++i) prefix_[i + 4] = prefix_[i] + sums_[i];
  const uint8_t* centre_row = picture.Row(r.cy);
  Color* shown = &shown_[static_cast<size_t>(ty) * static_cast<size_t>(width_)];
  for (const Column& c : columns_) {
    const uint8_t* centre = centre_row + 3 * static_cast<size_t>(c.cx);
    const uint64_t* a = &prefix_[4 * static_cast<size_t>(c.x0)];
    const uint64_t* b = &prefix_[4 * static_cast<size_t>(c.x1)];
    const uint64_t count = b[3] - a[3];
    // A white centre wins even when the box holds non-white pixels.
    if (White(centre)) {
      *shown++ = kUnchanged;
    } else if (count == 0) {
      // Enlarging, the centre can fall just past a one-pixel box whose pixel is white: the
      // pixel then shows the centre's colour.
      *shown++ = MakeColor(centre[2], centre[1], centre[0]);
    } else {
      *shown++ =
          MakeColor(static_cast<uint8_t>((b[2] - a[2]) / count), static_cast<uint8_t>((b[1] - a[1]) / count),
                    static_cast<uint8_t>((b[0] - a[0]) / count));
    }
  }
}

void TransparentStretch::Paint(PixelImage& target, const PixelImage& picture, Point at, int32_t width,
                               int32_t height) {
  // Returns before Of, so an invalid picture or an empty size leaves the kept stretch as it was.
  if (!picture.valid() || width < 1 || height < 1) return;
  const Color* shown = Of(picture, width, height).data();
  // Clipped to the target once per row.
  const int32_t tx0 = std::max(0, -at.x);
  // Columns with a negative at.x, or beyond the target's right edge, are skipped here, once for
  // all rows.
  const int32_t tx1 = std::min(width, target.width() - at.x);
  for (int32_t ty = std::max(0, -at.y); ty < std::min(height, target.height() - at.y); ++ty) {
    const Color* row = shown + static_cast<size_t>(ty) * static_cast<size_t>(width);
    uint8_t* out = target.Row(at.y + ty);
    for (int32_t tx = tx0; tx < tx1; ++tx) {
      const Color c = row[tx];
      if (c == kUnchanged) continue;
      uint8_t* p = out + 3 * static_cast<size_t>(at.x + tx);
      // The bytes are blue, green, red, the same order that MakeRow reads them in.
      p[0] = BlueOf(c);
      p[1] = GreenOf(c);
      p[2] = RedOf(c);
    }
  }
}

}  // namespace nimbo
