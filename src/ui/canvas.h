// The drawing surface the hint display and the skinned window paint on: GDI on Windows, a
// PixelImage in the simulated desktop. Coordinates are the surface's own, (0, 0) top-left;
// drawing outside the surface is clipped away.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/image.h"

namespace nimbo::ui {

// Pure white, the transparent colour of every picture drawn with DrawTransparent.
constexpr Color kTransparentWhite = MakeColor(255, 255, 255);

// What a font's height measures: the characters alone (the em, as a negative height to
// CreateFontA asks) or the whole cell, internal leading included (a positive height).
enum class FontHeight { kNone, kCharacter, kCell };

struct Font {
  std::string_view face = "Arial";
  int32_t height = 13;   // in pixels, measured as `measure` says
  int32_t weight = 400;  // 400 normal, 700 bold
  FontHeight measure = FontHeight::kCharacter;
};

enum class TextPlacement {
  kTopLeft,   // left- and top-aligned on one line
  kCentered,  // centred horizontally and vertically on one line
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;

  // Draws `picture` at its own size with its top-left corner at `at`; pure white pixels leave
  // the surface as it is (CTransBmp::DrawTransparent).
  virtual void DrawTransparent(const PixelImage& picture, Point at) = 0;
  // The same, scaled into width x height pixels with halftone (averaging) stretching.
  virtual void StretchTransparent(const PixelImage& picture, Point at, int32_t width, int32_t height) = 0;
  // Copies the width x height area of `source` that starts at `from` to `at`, opaque. Source
  // pixels outside `source` are left out.
  virtual void Copy(const PixelImage& source, Point from, Point at, int32_t width, int32_t height) = 0;
  // Fills a rectangle as GDI's FillRect does: right and bottom are not part of it.
  virtual void Fill(const WinRect& rect, Color color) = 0;
  // Draws one line of text with a transparent background in `rect`, without clipping to it.
  virtual void DrawText(std::string_view text, const WinRect& rect, const Font& font, Color color,
                        TextPlacement placement) = 0;
  // How wide `text` is drawn on one line in `font`, and how far apart its lines are.
  virtual int32_t TextWidth(std::string_view text, const Font& font) const = 0;
  virtual int32_t LineHeight(const Font& font) const = 0;
};

}  // namespace nimbo::ui
