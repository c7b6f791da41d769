// Paints through the GDI canvas onto a fresh off-screen picture and returns its pixels: how the
// Wine tests get what the Windows program would draw.
#pragma once

#include <windows.h>

#include <cstring>

#include "gfx/image.h"
#include "win32/gdi.h"
#include "win32/gdi_canvas.h"

namespace nimbo::test {

template <typename Paint>
PixelImage PaintedWithGdi(int32_t width, int32_t height, Paint paint) {
  PixelImage out(width, height);
  const BITMAPINFO info = win32::DibInfo(width, height);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  win32::GdiCanvas canvas(dc, width, height);
  paint(canvas);
  GdiFlush();
  if (bits != nullptr) std::memcpy(out.bytes().data(), bits, out.bytes().size());
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  return out;
}

}  // namespace nimbo::test
