// A Canvas that paints into a PixelImage: how the simulated desktop, the nimbo tool and the X11
// program show what the program's window shows. Text uses the small bitmap font, scaled to the
// requested height in whole steps.
#pragma once

#include "gfx/image.h"
#include "ui/canvas.h"

namespace nimbo::ui {

class ImageCanvas : public Canvas {
 public:
  // Paints into `target`, which must outlive the canvas.
  explicit ImageCanvas(PixelImage& target) : target_(target) {}

  int32_t Width() const override { return target_.width(); }
  int32_t Height() const override { return target_.height(); }
  void DrawTransparent(const PixelImage& picture, Point at) override;
  // Each target pixel takes the average of the picture pixels it covers, leaving white ones
  // out so that edges do not fade towards white; it stays transparent when the picture pixel
  // at the centre of that area is white.
  void StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) override;
  void Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) override;
  void Fill(const WinRect& rect, Color color) override;
  // Bold weights (700 and above) draw every glyph twice, one pixel apart.
  void DrawText(std::string_view text, const WinRect& rect, const ui::Font& font, Color color,
                ui::TextPlacement placement) override;
  int32_t TextWidth(std::string_view text, const ui::Font& font) const override;
  int32_t LineHeight(const ui::Font& font) const override;

 private:
  void Put(int32_t x, int32_t y, Color c) {
    if (target_.Contains(x, y)) target_.Set(x, y, c);
  }
  PixelImage& target_;
};

}  // namespace nimbo::ui
