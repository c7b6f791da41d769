// Painting with GDI: the transparent bitmap, the double-buffered paint context and the Canvas
// the core's painting (skin, status lines, button faces, hint display) draws on in the Windows
// program.
#pragma once

#include <windows.h>

#include <optional>

#include "gfx/image.h"
#include "ui/canvas.h"

namespace nimbo::win32 {

// The GDI font of a Canvas font; the caller deletes it. A character height goes to CreateFontA
// negative, a cell height positive.
HFONT MakeFont(const ui::Font& font);

// A bitmap resource of `module` as a PixelImage; nullopt when there is no such bitmap. A 24-bit
// bottom-up picture, as every picture we ship is, is read straight from the resource: the scan
// loads its pictures at every use, and each GDI bitmap would be a fresh mapping of memory.
std::optional<PixelImage> LoadBitmapResource(HINSTANCE module, int id);
// The same through GDI for every format (a DIB section converted by GetDIBits): the reference
// the direct read is held against.
std::optional<PixelImage> LoadBitmapResourceThroughGdi(HINSTANCE module, int id);

// A bitmap drawn with every pure white pixel transparent, by the mask-and-exclusive-or method,
// so it works on any device context, printers and old drivers included.
class CTransBmp {
 public:
  explicit CTransBmp(const PixelImage& image);
  ~CTransBmp();
  CTransBmp(const CTransBmp&) = delete;
  CTransBmp& operator=(const CTransBmp&) = delete;

  void DrawTransparent(HDC dc, int32_t x, int32_t y);
  // Scaled into width x height with halftone stretching; the mask is stretched without mixing,
  // so a target pixel is transparent where the source pixel under its centre is white.
  void StretchTransparent(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height);
  // A one-bit bitmap of the image's size, set where the image is white. The caller deletes it.
  HBITMAP CreateMask(HDC dc);

 private:
  // Draws `image` (a bitmap selected nowhere) through `mask` into the width x height area at (x, y).
  static void Blend(HDC dc, HBITMAP image, HBITMAP mask, int32_t x, int32_t y, int32_t width, int32_t height);

  HBITMAP bitmap_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// The paint context of a window's WM_PAINT whose drawing goes to an off-screen bitmap of the
// client size, copied onto the window when the context is destroyed: no flicker. Drawing is
// clipped to the rectangle to repaint.
class CBufferDC {
 public:
  explicit CBufferDC(HWND window);
  ~CBufferDC();
  CBufferDC(const CBufferDC&) = delete;
  CBufferDC& operator=(const CBufferDC&) = delete;

  HDC dc() const { return memory_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// The core's Canvas on a device context of the given size.
class GdiCanvas : public ui::Canvas {
 public:
  GdiCanvas(HDC dc, int32_t width, int32_t height) : dc_(dc), width_(width), height_(height) {}
  explicit GdiCanvas(CBufferDC& buffer) : GdiCanvas(buffer.dc(), buffer.width(), buffer.height()) {}

  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void DrawTransparent(const PixelImage& picture, Point at) override;
  void StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) override;
  void Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) override;
  void Fill(const WinRect& rect, Color color) override;
  void DrawText(std::string_view text, const WinRect& rect, const ui::Font& font, Color color,
                ui::TextPlacement placement) override;
  int32_t TextWidth(std::string_view text, const ui::Font& font) const override;
  int32_t LineHeight(const ui::Font& font) const override;

 private:
  HDC dc_;
  int32_t width_;
  int32_t height_;
};

}  // namespace nimbo::win32
