#include "screen/capture.h"

#include "gfx/geometry.h"

namespace nimbo {

PixelImage CaptureRect(Context& ctx, platform::WindowHandle source, const Rect& rect) {
  if (source == ctx.platform.windows->DesktopWindow()) return ctx.platform.screen->Capture(rect);
  return CropBitmap(ctx.capture.FrameSnapshot, rect);
}

void SnapshotWindow(Context& ctx, platform::WindowHandle window) {
  const auto window_rect = ctx.platform.windows->WindowRect(window);
  ctx.capture.FrameSnapshot = PixelImage();
  if (!window_rect) return;
  // Inclusive on purpose: the snapshot keeps the column and row just past the window, as it always has.
  ctx.capture.FrameSnapshot = ctx.platform.screen->Capture(WindowRectTakenInclusive(*window_rect));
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
