// PixelImage and GDI: our images are 24-bit bottom-up DIBs already, so they cross without
// conversion.
#pragma once

#include <windows.h>

#include "gfx/image.h"

namespace nimbo::win32 {

// The header of a 24-bit bottom-up DIB of this size, the layout of PixelImage.
BITMAPINFO DibInfo(int32_t width, int32_t height);

// Draws the whole image with its top-left corner at (x, y) of the device context.
void DrawImage(HDC dc, const PixelImage& image, int32_t x, int32_t y);

// Answers WM_PAINT of a window that shows `image` with its top-left corner at (x, y) of the
// window's client area.
void PaintImage(HWND window, const PixelImage& image, int32_t x, int32_t y);

}  // namespace nimbo::win32
