#include "screen/capture.h"

#include <algorithm>
#include <cstring>

namespace nimbo {

PixelImage CropBitmap(const PixelImage& source, const Rect& rect) {
  // 64-bit sizes: an inclusive rectangle spanning the whole int32 range overflows otherwise.
  const int64_t width = int64_t{rect.right} - rect.left + 1;
  const int64_t height = int64_t{rect.bottom} - rect.top + 1;
  if (width < 1 || height < 1 || width > PixelImage::kMaxSide || height > PixelImage::kMaxSide) return {};
  PixelImage out(static_cast<int32_t>(width), static_cast<int32_t>(height));
  // Only the part of the rectangle that overlaps the source is copied; the rest stays black.
  const int64_t x0 = std::max<int64_t>(rect.left, 0);
  const int64_t x1 = std::min<int64_t>(rect.right, int64_t{source.width()} - 1);
  const int64_t y0 = std::max<int64_t>(rect.top, 0);
  const int64_t y1 = std::min<int64_t>(rect.bottom, int64_t{source.height()} - 1);
  if (x0 > x1 || y0 > y1) return out;
  const size_t row_bytes = 3 * static_cast<size_t>(x1 - x0 + 1);
  for (int64_t y = y0; y <= y1; ++y) {
    const uint8_t* from = source.Row(static_cast<int32_t>(y)) + 3 * x0;
    uint8_t* to = out.Row(static_cast<int32_t>(y - rect.top)) + 3 * (x0 - rect.left);
    std::memcpy(to, from, row_bytes);
  }
  return out;
}

PixelImage CaptureRect(Context& ctx, platform::WindowHandle source, const Rect& rect) {
  if (source == ctx.platform.windows->DesktopWindow()) return ctx.platform.screen->Capture(rect);
  return CropBitmap(ctx.capture.FrameSnapshot, rect);
}

void SnapshotWindow(Context& ctx, platform::WindowHandle window) {
  const auto window_rect = ctx.platform.windows->WindowRect(window);
  ctx.capture.FrameSnapshot = PixelImage();
  if (!window_rect) return;
  // The window rectangle is taken as inclusive: its right and bottom edges are copied too.
  ctx.capture.FrameSnapshot = ctx.platform.screen->Capture(*window_rect);
}

std::optional<PixelImage> LoadTemplateBitmap(Context& ctx, int id) {
  return ctx.platform.resources->Bitmap(id);
}

void CaptureAroundCursor(Context& ctx) {
  const Point cursor = ctx.platform.input->CursorPos();
  ctx.capture.CursorPreview =
      ctx.platform.screen->Capture({cursor.x - 38, cursor.y - 32, cursor.x + 37, cursor.y + 31});
}

}  // namespace nimbo
