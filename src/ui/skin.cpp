/*
 * Paints the skinned main window on a Canvas. PaintDrawnWindow composes a whole window:
 * PaintSkinnedDialog lays down the skin, or a flat fill, and the status lines; then the display
 * picture is copied in; then PaintButtonFace draws each visible button. A button uses its bitmap
 * when there is one, otherwise a coloured face with a centred label, its colour chosen by
 * StandInColor from the button's look and state.
 */
#include "ui/skin.h"

namespace nimbo::ui {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255);
// Button labels are bold (weight 700) at the same 13-pixel character height as the status font.
constexpr Font kLabelFont{"Arial", 13, 700, FontHeight::kCharacter};

// The stand-in faces: green buttons, a red STOP, grey when disabled; pressed darker, hovered
// lighter.
struct StandInColors {
  Color normal;
  Color hover;
  Color pressed;
};
constexpr StandInColors kGreenFace{MakeColor(0x3C, 0x8D, 0x2F), MakeColor(0x52, 0xA8, 0x43),
                                   MakeColor(0x2A, 0x63, 0x21)};
constexpr StandInColors kRedFace{MakeColor(0xB0, 0x2A, 0x20), MakeColor(0xC8, 0x45, 0x3A),
                                 MakeColor(0x7B, 0x1D, 0x16)};
constexpr Color kDisabledFace = MakeColor(0x80, 0x80, 0x80);

// The look picks the colour set (red only for kStop, green for every other look) and the state
// picks the shade. A disabled face is grey whatever its look, so a disabled STOP is grey, not red.
Color StandInColor(const ButtonFace& face) {
  const StandInColors& colors = face.look == ButtonLook::kStop ? kRedFace : kGreenFace;
  switch (face.state) {
    case FaceState::kHover:
      return colors.hover;
    case FaceState::kPressed:
      return colors.pressed;
    case FaceState::kDisabled:
      return kDisabledFace;
    case FaceState::kNormal:
      break;
  }
  return colors.normal;
}

}  // namespace

void PaintSkinnedDialog(Canvas& canvas, const MainWindow& window, const PixelImage* skin) {
  const int32_t w = canvas.Width();
  const int32_t h = canvas.Height();
  if (skin != nullptr) {
    // Copies a canvas-sized block starting at row SkinRow() of the skin image, so that row chooses
    // which band of the skin is shown.
    canvas.Copy(*skin, {0, window.SkinRow()}, {0, 0}, w, h);
  } else {
    canvas.Fill({0, 0, w, h}, kSkinlessBackground);
  }
  for (int line = 0; line < status_line::kCount; ++line) {
    canvas.DrawText(window.StatusText(line), StatusLineRect(line, w, h), kStatusFont, kWhite,
                    TextPlacement::kTopLeft);
  }
}

void PaintButtonFace(Canvas& canvas, const WinRect& rect, const ButtonFace& face, const PixelImage* bitmap) {
  if (bitmap != nullptr) {
    // The bitmap is copied unscaled and cut to the rectangle. The early return leaves no label
    // drawn over it.
    canvas.Copy(*bitmap, {0, 0}, {rect.left, rect.top}, rect.width(), rect.height());
    return;
  }
  canvas.Fill(rect, StandInColor(face));
  canvas.DrawText(FacesOf(face.look).label, rect, kLabelFont, kWhite, TextPlacement::kCentered);
}

void PaintDrawnWindow(Canvas& canvas, const MainWindow& model, const PixelImage* skin,
                      const PixelImage& display_picture, const WinRect& display_rect,
                      std::span<const DrawnButton> buttons, int pressed,
                      const std::function<std::optional<PixelImage>(int bitmap_id)>& face_bitmap) {
  // The order sets what lies on top: the client area, then the picture, then the buttons. Painting
  // the client area later would cover the others.
  PaintSkinnedDialog(canvas, model, skin);
  if (display_picture.valid()) {
    canvas.Copy(display_picture, {0, 0}, {display_rect.left, display_rect.top}, display_rect.width(),
                display_rect.height());
  }
  for (const DrawnButton& b : buttons) {
    if (!b.visible) continue;
    // The model gives the face anew at each paint; only the button whose id equals `pressed` is
    // shown pressed.
    const ButtonFace face = model.FaceOf(b.id, ButtonState{.pressed = pressed == b.id, .enabled = b.enabled});
    // With no callback, which is the default, every button gets the coloured face. The optional
    // holds the bitmap until the face is painted, so the pointer passed below stays valid.
    const std::optional<PixelImage> bitmap = face_bitmap ? face_bitmap(face.bitmap()) : std::nullopt;
    PaintButtonFace(canvas, b.rect, face, bitmap ? &*bitmap : nullptr);
  }
}

}  // namespace nimbo::ui
