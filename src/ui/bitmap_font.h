// A small proportional bitmap font: printable ASCII, glyphs at most 9 pixels tall including
// descenders. The practice game draws its clue text with it; tools draw labels on captures.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/image.h"

namespace nimbo::ui {

// Rows of one text line at scale 1: seven above the baseline, two of descender below it.
constexpr int32_t kFontHeight = 9;
constexpr int32_t kFontAscent = 7;

// Width in pixels of `text` drawn at `scale`, including the one-pixel (times scale) gap
// between glyphs but not after the last one. Characters outside printable ASCII count as '?'.
int32_t TextWidth(std::string_view text, int32_t scale = 1);

// Draws `text` with its top-left corner at (x, y); the line occupies kFontHeight * scale rows.
// Only glyph pixels are written; pixels outside the image are skipped. Returns the x just past
// the last glyph.
int32_t DrawText(PixelImage& image, int32_t x, int32_t y, std::string_view text, Color color,
                 int32_t scale = 1);

}  // namespace nimbo::ui
