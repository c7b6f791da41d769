// The one capture per scan and the cuts taken from it.
#pragma once

#include <optional>

#include "app/context.h"
#include "gfx/image.h"

namespace nimbo {

// The desktop window's handle selects the live screen (screen coordinates); any other handle
// selects the FrameSnapshot (window coordinates) and never reads the screen.
PixelImage CaptureRect(Context& ctx, platform::WindowHandle source, const Rect& rect);

// Replaces the FrameSnapshot with a copy of the window's rectangle taken as inclusive, so it is
// one column wider and one row taller than the window.
void SnapshotWindow(Context& ctx, platform::WindowHandle window);

// A reference or skin bitmap from the program's resources; nullopt for an unknown id.
std::optional<PixelImage> LoadTemplateBitmap(Context& ctx, int id);

// Refills CursorPreview with the 76 x 64 screen area around the cursor.
void CaptureAroundCursor(Context& ctx);

}  // namespace nimbo
