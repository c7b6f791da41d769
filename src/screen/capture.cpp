/*
 * Takes the pictures the scan works from. CaptureRect reads a rectangle from the live screen when
 * the source is the desktop window, and otherwise crops it from the scan's frame. SnapshotWindow
 * takes that frame from a window's rectangle. The file also loads reference bitmaps and grabs the
 * area around the cursor.
 */
#include "screen/capture.h"

#include "gfx/geometry.h"

namespace nimbo {

PixelImage CaptureRect(platform::WindowSystem& windows, platform::ScreenSource& screen,
                       const PixelImage& frame, platform::WindowHandle source, const Rect& rect) {
  PixelImage out;
  CaptureRect(windows, screen, frame, source, rect, out);
  return out;
}

void CaptureRect(platform::WindowSystem& windows, platform::ScreenSource& screen, const PixelImage& frame,
                 platform::WindowHandle source, const Rect& rect, PixelImage& out) {
  // Only the desktop handle reads the screen; any other handle crops the frame already taken, so
  // `rect` must be in that frame's coordinates.
  if (source == windows.DesktopWindow()) {
    screen.CaptureInto(rect, out);
  } else {
    CropBitmapInto(frame, rect, out);
  }
}

void SnapshotWindow(platform::WindowSystem& windows, platform::ScreenSource& screen,
                    platform::WindowHandle window, PixelImage& frame) {
  const auto window_rect = windows.WindowRect(window);
  if (!window_rect) {
    // Resetting the frame keeps no pixels of an earlier snapshot when the window has no rectangle.
    frame = PixelImage();
    return;
  }
  // Inclusive on purpose: the snapshot keeps the column and row just past the window, as it always has.
  screen.CaptureInto(WindowRectTakenInclusive(*window_rect), frame);
}

std::optional<PixelImage> LoadTemplateBitmap(platform::Resources& resources, int id) {
  return resources.Bitmap(id);
}

PixelImage CaptureAroundCursor(platform::Input& input, platform::ScreenSource& screen) {
  const Point cursor = input.CursorPos();
  // From x-38 to x+37 and from y-32 to y+31 is 76 x 64 pixels, with the cursor one pixel off the
  // centre.
  return screen.Capture({cursor.x - 38, cursor.y - 32, cursor.x + 37, cursor.y + 31});
}

}  // namespace nimbo
