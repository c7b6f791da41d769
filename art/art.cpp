#include "art/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "ui/bitmap_font.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"

namespace nimbo::art {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kBed = MakeColor(0x0C, 0x13, 0x22);
constexpr Color kTransparentKey = MakeColor(255, 0, 255);

Color Lighter(Color c, double t) {
  return Blend(c, kWhite, t);
}
Color Darker(Color c, double t) {
  return Blend(c, MakeColor(0, 0, 0), t);
}
Color Grey(Color c) {
  const auto y = static_cast<uint8_t>((RedOf(c) * 30 + GreenOf(c) * 59 + BlueOf(c) * 11) / 100);
  return MakeColor(y, y, y);
}

// How much of pixel (x, y) lies inside the rounded rectangle [l, r) x [t, b) with corner radius
// `radius`, from 0 to 1, sampled 4 x 4 so that the corners are smooth.
double Coverage(int32_t x, int32_t y, double l, double t, double r, double b, double radius) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4.0;
      const double py = y + (sy + 0.5) / 4.0;
      if (px < l || px >= r || py < t || py >= b) continue;
      const double cx = std::clamp(px, l + radius, r - radius);
      const double cy = std::clamp(py, t + radius, b - radius);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) ++inside;
    }
  }
  return inside / 16.0;
}

// Paints a rounded rectangle whose colour at each pixel comes from `paint`, blended into what is
// there by its coverage.
template <typename Paint>
void RoundRect(PixelImage& image, WinRect r, double radius, Paint paint) {
  for (int32_t y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y) {
    for (int32_t x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x) {
      const double c = Coverage(x, y, r.left, r.top, r.right, r.bottom, radius);
      if (c > 0) image.Set(x, y, Blend(image.At(x, y), paint(x, y), c));
    }
  }
}

// The artwork is laid out in window rectangles, as GDI draws.
void Fill(PixelImage& image, WinRect r, Color c) {
  FillRect(image, PixelRectOf(r), c);
}

// A vertical gradient from `top` to `bottom` over the rectangle's rows.
auto Gradient(Color top, Color bottom, WinRect r) {
  return [=](int32_t, int32_t y) {
    return Blend(top, bottom, r.height() > 1 ? static_cast<double>(y - r.top) / (r.height() - 1) : 0.0);
  };
}

// A rounded frame: `border` around, `inside` within.
template <typename Paint>
void Panel(PixelImage& image, WinRect r, double radius, Color border, Paint inside) {
  RoundRect(image, r, radius, [border](int32_t, int32_t) { return border; });
  RoundRect(image, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, std::max(0.0, radius - 1), inside);
}

void Label(PixelImage& image, int32_t x, int32_t y, std::string_view text, Color color, Color shadow) {
  ui::DrawText(image, x + 1, y + 1, text, shadow);
  ui::DrawText(image, x, y, text, color);
  ui::DrawText(image, x + 1, y, text, color);  // bold: the strokes twice, one pixel apart
}

// --- the skin

constexpr Color kSkinTop = MakeColor(0x2A, 0x44, 0x6E);
constexpr Color kSkinBottom = MakeColor(0x16, 0x24, 0x3E);
constexpr Color kFrame = MakeColor(0x6A, 0x8C, 0xC4);
constexpr Color kDim = MakeColor(0x8F, 0xA6, 0xCC);

PixelImage DrawSkin() {
  const int32_t w = ui::kSkinSize.x;
  const int32_t h = ui::kSkinSize.y;
  PixelImage skin(w, h);
  const WinRect all{0, 0, w, h};
  Fill(skin, all, 0);
  RoundRect(skin, all, 0.0, Gradient(kSkinTop, kSkinBottom, all));
  // A bevel: light along the top and left edges, dark along the bottom and right.
  Fill(skin, {0, 0, w, 1}, Lighter(kSkinTop, 0.35));
  Fill(skin, {0, 0, 1, h}, Lighter(kSkinTop, 0.2));
  Fill(skin, {0, h - 1, w, h}, Darker(kSkinBottom, 0.5));
  Fill(skin, {w - 1, 0, w, h}, Darker(kSkinBottom, 0.4));

  // DISPLAY: the hint display's panel; the display control covers its inside.
  const WinRect display{5, 8, w - 3, 194};
  Panel(skin, display, 7.0, kFrame,
        Gradient(MakeColor(0x10, 0x1A, 0x2E), MakeColor(0x08, 0x0E, 0x1A), display));

  // STATS: a band for the games count and the screen code, dividers at both ends and between.
  const WinRect stats{5, 195, w - 3, 212};
  Panel(skin, stats, 3.0, Darker(kFrame, 0.35),
        Gradient(MakeColor(0x18, 0x27, 0x44), MakeColor(0x12, 0x1E, 0x36), stats));
  Fill(skin, {111, 197, 112, 210}, Darker(kFrame, 0.2));

  // The four button beds, two columns of two, recessed around the buttons' places.
  for (const int32_t left : {5, 115}) {
    const WinRect bed{left, 224, left + 102, 304};
    Panel(skin, bed, 5.0, Darker(kFrame, 0.45), [](int32_t, int32_t) { return kBed; });
    Fill(skin, {left + 2, 225, left + 100, 226}, Darker(kBed, 0.5));  // the bed's inner shadow
  }
  ui::DrawText(skin, 9, 214, "HINTS", kDim);
  ui::DrawText(skin, 119, 214, "PLAY", kDim);

  // The bottom bar: the status line on the left, the auto-play clock on the right (status
  // line 1 from x = w - 59), with a divider between them. Nothing else is drawn there: the
  // clock's text would cross it.
  const WinRect bar{0, 305, w, h};
  RoundRect(skin, bar, 0.0, Gradient(MakeColor(0x0F, 0x19, 0x2C), MakeColor(0x08, 0x0E, 0x1A), bar));
  Fill(skin, {0, 305, w, 306}, kFrame);
  Fill(skin, {w - 66, 309, w - 65, 324}, Darker(kFrame, 0.7));
  return skin;
}

// --- the button faces

struct FaceLook {
  ui::ButtonLook look;
  Color base;
};

constexpr std::array<FaceLook, 6> kLooks{{
    {ui::ButtonLook::kAutoPlay, MakeColor(0x2E, 0x9E, 0x4F)},
    {ui::ButtonLook::kStop, MakeColor(0xC8, 0x37, 0x2D)},
    {ui::ButtonLook::kShowHint, MakeColor(0x2F, 0x6F, 0xD0)},
    {ui::ButtonLook::kPlayHint, MakeColor(0xD9, 0x8E, 0x1E)},
    {ui::ButtonLook::kCollapse, MakeColor(0x5A, 0x6B, 0x8C)},
    {ui::ButtonLook::kExpand, MakeColor(0x5A, 0x6B, 0x8C)},
}};

// A small sign left of the label: what the button does at a glance.
void Sign(PixelImage& face, ui::ButtonLook look, int32_t x, int32_t y, Color c) {
  switch (look) {
    case ui::ButtonLook::kAutoPlay:  // a play triangle
      for (int32_t i = 0; i < 4; ++i) Fill(face, {x + i, y + i, x + i + 1, y + 7 - i}, c);
      break;
    case ui::ButtonLook::kStop:  // a square
      Fill(face, {x, y + 1, x + 5, y + 6}, c);
      break;
    case ui::ButtonLook::kShowHint:  // an eye: a ring with a pupil
      Fill(face, {x + 1, y + 1, x + 6, y + 2}, c);
      Fill(face, {x, y + 2, x + 1, y + 5}, c);
      Fill(face, {x + 6, y + 2, x + 7, y + 5}, c);
      Fill(face, {x + 1, y + 5, x + 6, y + 6}, c);
      Fill(face, {x + 3, y + 3, x + 4, y + 4}, c);
      break;
    case ui::ButtonLook::kPlayHint:  // a pointer: an arrow head with a tail
      for (int32_t i = 0; i < 4; ++i) Fill(face, {x + i, y + i, x + i + 1, y + 7 - i}, c);
      Fill(face, {x - 3, y + 3, x, y + 4}, c);
      break;
    case ui::ButtonLook::kCollapse:  // a chevron up
      for (int32_t i = 0; i < 4; ++i) Fill(face, {x + 3 - i, y + 2 + i, x + 4 + i, y + 3 + i}, c);
      break;
    case ui::ButtonLook::kExpand:  // a chevron down
      for (int32_t i = 0; i < 4; ++i) Fill(face, {x + 3 - i, y + 5 - i, x + 4 + i, y + 6 - i}, c);
      break;
    case ui::ButtonLook::kNone:
      break;
  }
}

PixelImage DrawFace(const FaceLook& look, ui::FaceState state) {
  const int32_t w = ui::kButtonWidth;
  const int32_t h = ui::kButtonHeight;
  PixelImage face(w, h, kBed);
  const bool disabled = state == ui::FaceState::kDisabled;
  const bool pressed = state == ui::FaceState::kPressed;
  Color base = look.base;
  if (state == ui::FaceState::kHover) base = Lighter(base, 0.18);
  if (pressed) base = Darker(base, 0.22);
  if (disabled) base = Blend(Grey(base), MakeColor(0x5A, 0x60, 0x6C), 0.5);

  const WinRect outer{1, 1, w - 1, h - 1};
  const Color border = state == ui::FaceState::kHover ? Lighter(base, 0.55) : Darker(base, 0.45);
  const Color top = pressed ? Darker(base, 0.15) : Lighter(base, disabled ? 0.08 : 0.28);
  const Color bottom = pressed ? Lighter(base, 0.05) : Darker(base, disabled ? 0.08 : 0.22);
  Panel(face, outer, 6.0, border, Gradient(top, bottom, outer));
  if (!pressed && !disabled) Fill(face, {7, 2, w - 7, 3}, Lighter(top, 0.35));  // the top's gloss

  const int32_t shift = pressed ? 1 : 0;
  const int32_t sign_width = 10;
  const std::string_view label = ui::FacesOf(look.look).label;
  const int32_t text_width = ui::TextWidth(label) + 1;
  const int32_t x = (w - sign_width - text_width) / 2 + shift;
  const int32_t y = (h - ui::kFontAscent) / 2 + shift;
  const Color ink = disabled ? MakeColor(0xB4, 0xB8, 0xC0) : kWhite;
  const Color shadow = disabled ? Blend(top, bottom, 0.5) : Darker(base, 0.55);
  Sign(face, look.look, x + 1, y, shadow);
  Sign(face, look.look, x, y, ink);
  Label(face, x + sign_width, y, label, ink, shadow);
  return face;
}

// The hint display's marker: a red pointer on white, the white being transparent when drawn.
PixelImage DrawMarker() {
  PixelImage marker(23, 23, kWhite);
  const Color red = MakeColor(0xE0, 0x1E, 0x1E);
  const Color edge = MakeColor(0x9A, 0x10, 0x10);
  Fill(marker, {8, 1, 15, 11}, edge);
  Fill(marker, {9, 2, 14, 11}, red);
  for (int32_t i = 0; i < 11; ++i) {
    Fill(marker, {1 + i, 10 + i, 22 - i, 11 + i}, edge);
    if (i < 10) Fill(marker, {3 + i, 10 + i, 20 - i, 11 + i}, red);
  }
  return marker;
}

// --- the icons

// The program's icon: a crossword tile with a cloud drifting over its corner.
PixelImage DrawProgramIcon(int32_t size) {
  PixelImage icon(size, size, kTransparentKey);
  const double s = size / 32.0;
  const auto at = [s](double v) { return static_cast<int32_t>(std::lround(v * s)); };
  const WinRect tile{at(1), at(1), at(27), at(27)};
  const Color blue = MakeColor(0x2F, 0x6F, 0xD0);
  // Hard edges: the icon's transparency is a key colour, which blending would smear.
  for (int32_t y = tile.top; y < tile.bottom; ++y) {
    for (int32_t x = tile.left; x < tile.right; ++x) {
      if (Coverage(x, y, tile.left, tile.top, tile.right, tile.bottom, 4 * s) >= 0.5) {
        icon.Set(x, y, Blend(Lighter(blue, 0.2), Darker(blue, 0.3), static_cast<double>(y) / size));
      }
    }
  }
  // A 4 x 4 grid of cells, some of them black as in a crossword.
  constexpr std::array<int, 16> kBlack = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0};
  for (int cy = 0; cy < 4; ++cy) {
    for (int cx = 0; cx < 4; ++cx) {
      const WinRect cell{at(4 + cx * 5.5), at(4 + cy * 5.5), at(4 + cx * 5.5 + 4.5), at(4 + cy * 5.5 + 4.5)};
      const Color c = kBlack[static_cast<size_t>(cy * 4 + cx)] ? MakeColor(0x10, 0x18, 0x28) : kWhite;
      Fill(icon, cell, c);
    }
  }
  // The cloud: three puffs on a flat base, outlined.
  struct Puff {
    double x, y, r;
  };
  constexpr std::array<Puff, 4> kPuffs{{{18, 25, 4.5}, {23.5, 21.5, 5.5}, {28, 25.5, 3.8}, {23, 26.5, 4.5}}};
  const auto in_cloud = [&](double px, double py, double grow) {
    for (const Puff& p : kPuffs) {
      const double dx = px - p.x * s, dy = py - p.y * s, r = (p.r + grow) * s;
      if (dx * dx + dy * dy <= r * r) return true;
    }
    return false;
  };
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (py > 30.5 * s) continue;
      if (in_cloud(px, py, 0.0)) {
        icon.Set(x, y, Blend(kWhite, MakeColor(0xC8, 0xD6, 0xEA), py / size));
      } else if (in_cloud(px, py, 1.3)) {
        icon.Set(x, y, MakeColor(0x1A, 0x2A, 0x48));
      }
    }
  }
  return icon;
}

PixelImage DrawPlayIcon() {
  PixelImage icon(16, 16, kTransparentKey);
  const Color edge = MakeColor(0x1E, 0x6E, 0x34);
  const Color fill = MakeColor(0x3C, 0xB8, 0x5E);
  for (int32_t i = 0; i < 7; ++i) Fill(icon, {3 + i, 1 + i, 4 + i, 15 - i}, edge);
  for (int32_t i = 0; i < 5; ++i) Fill(icon, {4 + i, 3 + i, 5 + i, 13 - i}, fill);
  return icon;
}

PixelImage DrawFolderIcon() {
  PixelImage icon(16, 16, kTransparentKey);
  const Color edge = MakeColor(0x9C, 0x6A, 0x10);
  const Color back = MakeColor(0xE8, 0xB0, 0x3A);
  const Color front = MakeColor(0xFF, 0xD2, 0x5C);
  Fill(icon, {1, 3, 7, 5}, edge);  // the tab
  Fill(icon, {1, 4, 14, 14}, edge);
  Fill(icon, {2, 5, 13, 13}, back);
  for (int32_t y = 0; y < 6; ++y)
    Fill(icon, {4 - y / 2, 8 + y, 16 - y / 2 - 1, 9 + y}, edge);  // the open flap
  for (int32_t y = 1; y < 5; ++y) Fill(icon, {5 - y / 2, 8 + y, 15 - y / 2 - 1, 9 + y}, front);
  return icon;
}

void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

std::map<int, PixelImage> DrawBitmaps() {
  std::map<int, PixelImage> out;
  out.emplace(ui::kSkinBitmap, DrawSkin());
  for (const FaceLook& look : kLooks) {
    const ui::FaceSet& ids = ui::FacesOf(look.look);
    out.emplace(ids.normal, DrawFace(look, ui::FaceState::kNormal));
    out.emplace(ids.hover, DrawFace(look, ui::FaceState::kHover));
    out.emplace(ids.pressed, DrawFace(look, ui::FaceState::kPressed));
    out.emplace(ids.disabled, DrawFace(look, ui::FaceState::kDisabled));
  }
  out.emplace(ui::NimboDisplay::kMarkerBitmap, DrawMarker());
  return out;
}

std::string EncodeIco(const std::vector<PixelImage>& pictures, Color transparent) {
  std::string out;
  PutU16(out, 0);
  PutU16(out, 1);  // an icon, not a cursor
  PutU16(out, static_cast<uint32_t>(pictures.size()));
  std::vector<std::string> images;
  for (const PixelImage& p : pictures) {
    std::string image;
    const auto w = static_cast<uint32_t>(p.width());
    const auto h = static_cast<uint32_t>(p.height());
    const uint32_t mask_stride = (w + 31) / 32 * 4;
    PutU32(image, 40);
    PutU32(image, w);
    PutU32(image, 2 * h);  // the colour rows and the mask rows
    PutU16(image, 1);
    PutU16(image, 32);
    PutU32(image, 0);
    PutU32(image, 4 * w * h + mask_stride * h);
    for (int i = 0; i < 4; ++i) PutU32(image, 0);
    for (int32_t y = p.height() - 1; y >= 0; --y) {
      for (int32_t x = 0; x < p.width(); ++x) {
        const Color c = p.At(x, y);
        const bool clear = c == transparent;
        image += static_cast<char>(clear ? 0 : BlueOf(c));
        image += static_cast<char>(clear ? 0 : GreenOf(c));
        image += static_cast<char>(clear ? 0 : RedOf(c));
        image += static_cast<char>(clear ? 0 : 0xFF);
      }
    }
    for (int32_t y = p.height() - 1; y >= 0; --y) {
      std::string row(mask_stride, '\0');
      for (int32_t x = 0; x < p.width(); ++x) {
        if (p.At(x, y) == transparent) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      }
      image += row;
    }
    images.push_back(std::move(image));
  }
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    out += static_cast<char>(pictures[i].width() >= 256 ? 0 : pictures[i].width());
    out += static_cast<char>(pictures[i].height() >= 256 ? 0 : pictures[i].height());
    out += '\0';  // no palette
    out += '\0';
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, static_cast<uint32_t>(images[i].size()));
    PutU32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

std::map<int, std::string> DrawIcons() {
  std::map<int, std::string> out;
  out.emplace(128, EncodeIco({DrawProgramIcon(32), DrawProgramIcon(16)}, kTransparentKey));
  out.emplace(133, EncodeIco({DrawPlayIcon()}, kTransparentKey));
  out.emplace(134, EncodeIco({DrawFolderIcon()}, kTransparentKey));
  return out;
}

}  // namespace nimbo::art
