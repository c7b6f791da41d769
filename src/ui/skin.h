// Painting of the skinned main window, written once against a Canvas: the dialog's client area
// (the skin and the status lines) and the face of one bitmap button. Where the skin or a face
// bitmap is missing (the simulated desktop ships none), a plain stand-in of the same layout is
// drawn.
#pragma once

#include "gfx/image.h"
#include "ui/canvas.h"
#include "ui/main_window.h"

namespace nimbo::ui {

// The status lines' font: Arial, 10 points at 96 dots per inch (characters 13 pixels high),
// whatever the screen's real resolution.
constexpr Font kStatusFont{"Arial", 13, 400, FontHeight::kCharacter};

// Drawn where the skin is missing.
constexpr Color kSkinlessBackground = MakeColor(0x2B, 0x3A, 0x55);

// Paints the client area, which is the canvas: the skin copied from row `window.SkinRow()` (or
// the stand-in colour), then the five status lines in white Arial, 10 points at 96 dots per
// inch, each on one line from the top-left corner of its rectangle.
void PaintSkinnedDialog(Canvas& canvas, const MainWindow& window, const PixelImage* skin);

// Paints `face` into `rect` (the button's client area): its bitmap unscaled from the top-left
// corner, or a face coloured by its look and state with the look's label centred on it.
void PaintButtonFace(Canvas& canvas, const WinRect& rect, const ButtonFace& face, const PixelImage* bitmap);

}  // namespace nimbo::ui
