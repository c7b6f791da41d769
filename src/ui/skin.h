// Painting of the skinned main window, written once against a Canvas: the dialog's client area
// (the skin and the status lines) and the face of one bitmap button. Where the skin or a face
// bitmap is missing (the simulated desktop ships none), a plain stand-in of the same layout is
// drawn.
#pragma once

#include <functional>
#include <span>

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

// A button of a window whose controls are drawn rather than native (the simulated desktop,
// X11), as it is when the window paints.
struct DrawnButton {
  int id = 0;
  WinRect rect;  // client coordinates
  bool visible = true;
  bool enabled = true;
};

// Paints such a window whole, as Windows composes the dialog: the client area, then the
// display's picture at `display_rect` (when it is valid), then each visible button's face,
// `pressed` naming the button held down (0 for none). `face_bitmap` gives a face's bitmap, or
// nullopt for the stand-in face.
void PaintDrawnWindow(Canvas& canvas, const MainWindow& model, const PixelImage* skin,
                      const PixelImage& display_picture, const WinRect& display_rect,
                      std::span<const DrawnButton> buttons, int pressed,
                      const std::function<std::optional<PixelImage>(int bitmap_id)>& face_bitmap = {});

}  // namespace nimbo::ui
