// A picture stretched onto an image with white as its transparent colour, as the hint display
// shows the board picture.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/image.h"

namespace nimbo {

// Each target pixel takes the average of the picture pixels it covers, leaving white ones out so
// that edges do not fade towards white; it stays as it was when the picture pixel at the centre
// of that area is white. The hint display stretches the board picture again at every blink and
// after every scan, where only a few rows changed, so the last picture and its stretch are kept
// and only the target rows whose areas take a changed row are made again.
class TransparentStretch {
 public:
  // Paints `picture` stretched to width x height with its top-left at `at`, clipped to `target`.
  void Paint(PixelImage& target, const PixelImage& picture, Point at, int32_t width, int32_t height);

 private:
  struct Column {
    int32_t x0, x1, cx;
  };
  struct Rows {
    int32_t y0, y1, cy;
  };

  // The stretch of `picture` at width x height, one colour a target pixel, kUnchanged where the
  // target keeps its pixel.
  const std::vector<Color>& Of(const PixelImage& picture, int32_t width, int32_t height);
  // For picture_ at a new size.
  void Reset(int32_t width, int32_t height);
  Rows RowsOf(int32_t ty) const;
  void MakeRow(const PixelImage& picture, int32_t ty);

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Column> columns_;
  std::vector<uint32_t> sums_;    // per source column: blue, green, red, count of the box rows
  std::vector<uint64_t> prefix_;  // their prefix sums along the row
  PixelImage picture_;            // the picture the stretch was made from
  std::vector<Color> shown_;
};

}  // namespace nimbo
