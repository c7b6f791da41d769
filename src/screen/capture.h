// The one capture per scan and the pictures taken from it.
#pragma once

#include <optional>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo {

// The desktop window's handle selects the live screen (screen coordinates); any other handle
// selects the frame (window coordinates) and never reads the screen.
PixelImage CaptureRect(platform::WindowSystem& windows, platform::ScreenSource& screen,
                       const PixelImage& frame, platform::WindowHandle source, const Rect& rect);
// The same into `out`, whose memory is reused where it can be.
void CaptureRect(platform::WindowSystem& windows, platform::ScreenSource& screen, const PixelImage& frame,
                 platform::WindowHandle source, const Rect& rect, PixelImage& out);

// A copy of the window's rectangle taken as inclusive, so it is one column wider and one row
// taller than the window: the scan's frame, taken into `frame`, whose memory the screen may
// reuse. Invalid when the window has no rectangle.
void SnapshotWindow(platform::WindowSystem& windows, platform::ScreenSource& screen,
                    platform::WindowHandle window, PixelImage& frame);

// A reference or skin bitmap from the program's resources, loaded at every use; nullopt for
// an unknown id.
std::optional<PixelImage> LoadTemplateBitmap(platform::Resources& resources, int id);

// The 76 x 64 screen area around the cursor.
PixelImage CaptureAroundCursor(platform::Input& input, platform::ScreenSource& screen);

}  // namespace nimbo
