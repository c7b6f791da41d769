// Paints the practice game: every screen, with the pictures the program looks for drawn where
// its rectangles expect them.
#pragma once

#include "gfx/image.h"
#include "practice/game.h"

namespace nimbo::practice {

// The game as it shows now on a page of the width (at least 848) and 600 pixels high.
PixelImage RenderGame(const Game& game, int32_t page_width = kPageWidth);
// The same into `page`, whose memory is reused when it has the size already.
void RenderGame(const Game& game, int32_t page_width, PixelImage& page);

// Paints the game on `page` with the game's top-left corner at the page's; a page larger than
// 848 x 600 shows the site's background around it, a smaller one shows part of the game.
void DrawPage(const Game& game, PixelImage& page);
// As DrawPage on a page the size of `area` (inclusive corners) copied into `target` at the
// area's corner, clipped to `target`. The game is rendered into `game_page` on the way, which a
// caller drawing again and again keeps, so its memory is reused.
void DrawPageAt(const Game& game, PixelImage& target, const Rect& area, PixelImage& game_page);

// Where the overlay button's words are drawn (the reference pictures are cut from them).
Rect OverlayTextRect(OverlayKind kind);

// Colours the program reads.
constexpr Color kCluePanelColor = 0x5B6DFB;
constexpr Color kSelectedLineColor = 0x6E634A;
constexpr Color kCursorCellColor = 0xFF91CA;
constexpr Color kPaleTileColor = 0xCDE7FF;
constexpr Color kClueTextColor = 0xFFFFFF;

}  // namespace nimbo::practice
