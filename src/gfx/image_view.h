// A read-only region of a PixelImage, the way image libraries take a region of interest: the
// searches read the region in place instead of copying it out first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/image.h"

namespace nimbo {

// The inclusive rectangle `rect` of `image`, addressed with (0, 0) at the rectangle's top-left.
// Pixels of the rectangle outside the image read as black, exactly as CropBitmap gives them.
// The view refers to the image: the image must outlive it and stay unchanged meanwhile.
class ImageView {
 public:
  // The whole image.
  ImageView(const PixelImage& image)  // NOLINT(google-explicit-constructor): any image is a view
      : ImageView(image, Rect{0, 0, image.width() - 1, image.height() - 1}) {}
  ImageView(const PixelImage& image, const Rect& rect) : image_(&image), rect_(rect) {
    // 64-bit sizes, as CropBitmap: an inclusive rectangle spanning the whole int32 range.
    const int64_t width = int64_t{rect.right} - rect.left + 1;
    const int64_t height = int64_t{rect.bottom} - rect.top + 1;
    if (width < 1 || height < 1 || width > PixelImage::kMaxSide || height > PixelImage::kMaxSide) return;
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    inside_ = rect.left >= 0 && rect.top >= 0 && rect.right < image.width() && rect.bottom < image.height();
  }

  // False where CropBitmap would give an invalid image: an inverted or oversized rectangle.
  bool valid() const { return width_ > 0 && height_ > 0; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // True when every pixel of the region lies inside the image, so rows are read in place.
  bool inside() const { return inside_; }
  const PixelImage& image() const { return *image_; }
  const Rect& rect() const { return rect_; }

  // Bytes from one row to the next in memory; rows further down lie this far earlier.
  int32_t stride() const { return image_->stride(); }
  // The first byte (blue of x = 0) of row y. Only for a view that is inside().
  const uint8_t* Row(int32_t y) const {
    return image_->Row(rect_.top + y) + 3 * static_cast<ptrdiff_t>(rect_.left);
  }

  Color At(int32_t x, int32_t y) const {
    const int64_t ix = int64_t{rect_.left} + x;
    const int64_t iy = int64_t{rect_.top} + y;
    if (ix < 0 || iy < 0 || ix >= image_->width() || iy >= image_->height()) return 0;
    return image_->At(static_cast<int32_t>(ix), static_cast<int32_t>(iy));
  }

  // The region as an image of its own.
  PixelImage Copy() const { return CropBitmap(*image_, rect_); }

 private:
  const PixelImage* image_;
  Rect rect_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool inside_ = false;
};

// Reads the rows of a view one at a time: in place when the view is inside its image, else
// through one row buffer, black where the row leaves the image.
class ViewRows {
 public:
  explicit ViewRows(const ImageView& view) : view_(view) {
    if (!view.inside() && view.valid()) buffer_.resize(3 * static_cast<size_t>(view.width()));
  }
  const uint8_t* Row(int32_t y) {
    if (view_.inside()) return view_.Row(y);
    std::fill(buffer_.begin(), buffer_.end(), uint8_t{0});
    const PixelImage& image = view_.image();
    const Rect& r = view_.rect();
    const int64_t iy = int64_t{r.top} + y;
    if (iy < 0 || iy >= image.height()) return buffer_.data();
    const int64_t x0 = std::max<int64_t>(r.left, 0);
    const int64_t x1 = std::min<int64_t>(r.right, int64_t{image.width()} - 1);
    if (x0 <= x1) {
      std::memcpy(buffer_.data() + 3 * (x0 - r.left), image.Row(static_cast<int32_t>(iy)) + 3 * x0,
                  3 * static_cast<size_t>(x1 - x0 + 1));
    }
    return buffer_.data();
  }

 private:
  const ImageView& view_;
  std::vector<uint8_t> buffer_;
};

}  // namespace nimbo
