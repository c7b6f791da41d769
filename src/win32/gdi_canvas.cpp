#include "win32/gdi_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/gdi.h"

namespace nimbo::win32 {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A DIB section holding a copy of the image.
// A bitmap of the screen's format holding the image. Not a DIB section: each section is a fresh
// mapping of memory, and the display paints its board picture this way at every scan.
HBITMAP MakeBitmap(const PixelImage& image) {
  if (!image.valid()) return nullptr;
  const BITMAPINFO info = DibInfo(image.width(), image.height());
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap =
      CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, image.bytes().data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// A memory device context with one bitmap selected, restored and released at the end.
class SelectedDC {
 public:
  SelectedDC(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)), old_(SelectObject(dc_, bitmap)) {}
  ~SelectedDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  SelectedDC(const SelectedDC&) = delete;
  SelectedDC& operator=(const SelectedDC&) = delete;
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

namespace {

// The resource's pixels when they are laid out as a PixelImage's: an uncompressed 24-bit
// bottom-up DIB with no colour table. Nullopt for any other picture, or none.
std::optional<PixelImage> ReadDibResource(HINSTANCE module, int id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* bytes = static_cast<const uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  const size_t size = SizeofResource(module, found);
  BITMAPINFOHEADER header{};
  if (bytes == nullptr || size < sizeof(header)) return std::nullopt;
  std::memcpy(&header, bytes, sizeof(header));
  if (header.biSize != sizeof(header) || header.biPlanes != 1 || header.biBitCount != 24 ||
      header.biCompression != BI_RGB || header.biClrUsed != 0 || header.biWidth <= 0 || header.biHeight <= 0)
    return std::nullopt;
  PixelImage image(header.biWidth, header.biHeight);
  if (!image.valid() || size - sizeof(header) < image.bytes().size()) return std::nullopt;
  std::memcpy(image.bytes().data(), bytes + sizeof(header), image.bytes().size());
  return image;
}

}  // namespace

std::optional<PixelImage> LoadBitmapResource(HINSTANCE module, int id) {
  if (auto direct = ReadDibResource(module, id)) return direct;
  return LoadBitmapResourceThroughGdi(module, id);
}

std::optional<PixelImage> LoadBitmapResourceThroughGdi(HINSTANCE module, int id) {
  HBITMAP bitmap =
      static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return std::nullopt;
  std::optional<PixelImage> result;
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof(info), &info) != 0) {
    PixelImage image(info.bmWidth, std::abs(info.bmHeight));
    BITMAPINFO want = DibInfo(image.width(), image.height());
    HDC dc = GetDC(nullptr);
    if (image.valid() && GetDIBits(dc, bitmap, 0, static_cast<UINT>(image.height()), image.bytes().data(),
                                   &want, DIB_RGB_COLORS) == image.height()) {
      result = std::move(image);
    }
    ReleaseDC(nullptr, dc);
  }
  DeleteObject(bitmap);
  return result;
}

CTransBmp::CTransBmp(const PixelImage& image)
    : bitmap_(MakeBitmap(image)), width_(image.width()), height_(image.height()) {}

CTransBmp::~CTransBmp() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

HBITMAP CTransBmp::CreateMask(HDC dc) {
  if (bitmap_ == nullptr) return nullptr;
  HBITMAP mask = CreateBitmap(width_, height_, 1, 1, nullptr);
  if (mask == nullptr) return nullptr;
  SelectedDC image(dc, bitmap_);
  SelectedDC target(dc, mask);
  // Colour to one bit: pixels of the source's background colour become 1, all others 0.
  SetBkColor(image, kWhite);
  BitBlt(target, 0, 0, width_, height_, image, 0, 0, SRCCOPY);
  return mask;
}

void CTransBmp::Blend(HDC dc, HBITMAP image, HBITMAP mask, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
  HBITMAP scratch_bitmap = CreateCompatibleBitmap(dc, width, height);
  if (scratch_bitmap == nullptr) return;
  {
    SelectedDC scratch(dc, scratch_bitmap);
    SelectedDC picture(dc, image);
    SelectedDC ones(dc, mask);
    BitBlt(scratch, 0, 0, width, height, dc, x, y, SRCCOPY);
    // One bits of the mask come out in the background colour, zero bits in the text colour.
    SetBkColor(scratch, kWhite);
    SetTextColor(scratch, kBlack);
    BitBlt(scratch, 0, 0, width, height, picture, 0, 0, SRCINVERT);
    BitBlt(scratch, 0, 0, width, height, ones, 0, 0, SRCAND);
    BitBlt(scratch, 0, 0, width, height, picture, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, width, height, scratch, 0, 0, SRCCOPY);
  }
  DeleteObject(scratch_bitmap);
}

void CTransBmp::DrawTransparent(HDC dc, int32_t x, int32_t y) {
  HBITMAP mask = CreateMask(dc);
  if (mask == nullptr) return;
  Blend(dc, bitmap_, mask, x, y, width_, height_);
  DeleteObject(mask);
}

void CTransBmp::StretchTransparent(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return;
  HBITMAP mask = CreateMask(dc);
  if (mask == nullptr) return;
  HBITMAP image = CreateCompatibleBitmap(dc, width, height);
  HBITMAP stretched_mask = CreateBitmap(width, height, 1, 1, nullptr);
  if (image != nullptr && stretched_mask != nullptr) {
    {
      SelectedDC source(dc, bitmap_);
      SelectedDC target(dc, image);
      SetStretchBltMode(target, HALFTONE);
      SetBrushOrgEx(target, 0, 0, nullptr);
      StretchBlt(target, 0, 0, width, height, source, 0, 0, width_, height_, SRCCOPY);
      SelectedDC mask_source(dc, mask);
      SelectedDC mask_target(dc, stretched_mask);
      SetStretchBltMode(mask_target, COLORONCOLOR);
      StretchBlt(mask_target, 0, 0, width, height, mask_source, 0, 0, width_, height_, SRCCOPY);
    }
    Blend(dc, image, stretched_mask, x, y, width, height);
  }
  if (image != nullptr) DeleteObject(image);
  if (stretched_mask != nullptr) DeleteObject(stretched_mask);
  DeleteObject(mask);
}

CBufferDC::CBufferDC(HWND window) : window_(window) {
  HDC screen = BeginPaint(window_, &paint_);
  RECT client{};
  GetClientRect(window_, &client);
  width_ = std::max<LONG>(client.right - client.left, 1);
  height_ = std::max<LONG>(client.bottom - client.top, 1);
  memory_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
  old_bitmap_ = SelectObject(memory_, bitmap_);
  // Only the part to repaint is drawn (a status line, say, where the whole client area would be
  // drawn otherwise); the copy to the window is clipped to it as well.
  const RECT& r = paint_.rcPaint;
  IntersectClipRect(memory_, r.left, r.top, r.right, r.bottom);
}

CBufferDC::~CBufferDC() {
  const RECT& r = paint_.rcPaint;
  BitBlt(paint_.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_, r.left, r.top, SRCCOPY);
  SelectObject(memory_, old_bitmap_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  EndPaint(window_, &paint_);
}

void GdiCanvas::DrawTransparent(const PixelImage& picture, Point at) {
  if (!picture.valid()) return;
  CTransBmp(picture).DrawTransparent(dc_, at.x, at.y);
}

void GdiCanvas::StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) {
  if (!picture.valid()) return;
  CTransBmp(picture).StretchTransparent(dc_, at.x, at.y, width, height);
}

void GdiCanvas::Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) {
  // Source pixels outside the image are left out; the device context clips the rest.
  const int32_t x0 = std::max({0, -from.x});
  const int32_t y0 = std::max({0, -from.y});
  const int32_t x1 = std::min(width, source.width() - from.x);
  const int32_t y1 = std::min(height, source.height() - from.y);
  if (x1 <= x0 || y1 <= y0 || !source.valid()) return;
  const BITMAPINFO info = DibInfo(source.width(), source.height());
  // A bottom-up DIB counts its source rows from the bottom.
  const int32_t source_bottom = source.height() - (from.y + y1);
  SetDIBitsToDevice(dc_, at.x + x0, at.y + y0, static_cast<DWORD>(x1 - x0), static_cast<DWORD>(y1 - y0),
                    from.x + x0, source_bottom, 0, static_cast<UINT>(source.height()), source.bytes().data(),
                    &info, DIB_RGB_COLORS);
}

void GdiCanvas::Fill(const WinRect& rect, Color color) {
  HBRUSH brush = CreateSolidBrush(color);
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

HFONT MakeFont(const ui::Font& font) {
  const std::string face(font.face);
  // A positive height asks for the cell's height, a negative one for the characters'.
  const int height = font.measure == ui::FontHeight::kCell ? font.height : -font.height;
  return CreateFontA(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, face.c_str());
}

namespace {

// `font` made and selected into `dc` for as long as it lives.
class SelectedFont {
 public:
  SelectedFont(HDC dc, const ui::Font& font) : dc_(dc) {
    handle_ = MakeFont(font);
    old_ = SelectObject(dc_, handle_);
  }
  ~SelectedFont() {
    SelectObject(dc_, old_);
    DeleteObject(handle_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT handle_;
  HGDIOBJ old_;
};

}  // namespace

void GdiCanvas::DrawText(std::string_view text, const WinRect& rect, const ui::Font& font, Color color,
                         ui::TextPlacement placement) {
  if (text.empty()) return;
  SelectedFont selected(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, color);
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  const UINT format = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX |
                      (placement == ui::TextPlacement::kCentered ? DT_CENTER | DT_VCENTER : DT_LEFT | DT_TOP);
  ::DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &r, format);
}

int32_t GdiCanvas::TextWidth(std::string_view text, const ui::Font& font) const {
  if (text.empty()) return 0;
  SelectedFont selected(dc_, font);
  SIZE size{};
  GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int32_t GdiCanvas::LineHeight(const ui::Font& font) const {
  SelectedFont selected(dc_, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc_, &metrics);
  return metrics.tmHeight;
}

}  // namespace nimbo::win32
