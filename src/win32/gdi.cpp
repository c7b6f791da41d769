/*
 * Moves PixelImage pixels into GDI without conversion. DibInfo builds the 24-bit bottom-up header
 * that matches the image's bytes, DrawImage passes those bytes straight to a device context, and
 * PaintImage wraps that in BeginPaint and EndPaint to answer WM_PAINT.
 */
#include "win32/gdi.h"

namespace nimbo::win32 {

BITMAPINFO DibInfo(int32_t width, int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

void DrawImage(HDC dc, const PixelImage& image, int32_t x, int32_t y) {
  if (!image.valid()) return;
  const BITMAPINFO info = DibInfo(image.width(), image.height());
  // Scan lines run from 0 over the full height, so the whole image is drawn in one call.
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(image.width()), static_cast<DWORD>(image.height()), 0, 0, 0,
                    static_cast<UINT>(image.height()), image.bytes().data(), &info, DIB_RGB_COLORS);
}

void PaintImage(HWND window, const PixelImage& image, int32_t x, int32_t y) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  DrawImage(dc, image, x, y);
  EndPaint(window, &ps);
}

}  // namespace nimbo::win32
