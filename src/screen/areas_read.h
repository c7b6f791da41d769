// What the program reads of the game's window: the rectangles its own window must not cover, or
// the scan would see the program there in place of the game.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/image.h"
#include "screen/model.h"

namespace nimbo {

// The area search's rectangles in a window of the given size (window coordinates): the home
// icon's strip along the right edge, searched at every step; and the wide search's quarter of a
// phase (1: upper left, 2: upper right; empty for the phases that search nothing).
Rect HomeIconStrip(int32_t window_width);
Rect WideSearchQuarter(int phase, int32_t window_width, int32_t window_height);
// Where the end-of-game anchor is refused when a colour shows beside it.
Rect EndOfGameRejectRectAt(Point origin);

// The wide search's cycle: a game on show anywhere in its quarters is found within this many
// searches.
constexpr int kWideSearchCycle = 6;

// The game's page at 100 %: every screen of the game is drawn inside it.
constexpr int32_t kPageWidth = 848;
constexpr int32_t kPageHeight = 600;

// How far from the last anchor the steady search looks.
constexpr int32_t kAnchorSearchMargin = 25;

// Everything the scan and the executor read or press on the screen `layout` shows, the game
// located at `origin`, as one rectangle: the anchor's neighbourhood, and the screen's pictures,
// lines and buttons. Empty for kNone.
Rect ScreenAreaAt(Point origin, int32_t layout);

// Where the game's page may lie, seen on that screen: the screen's area, and every place of a
// kPageWidth x kPageHeight page that holds what the screen surely shows (all of it, but for the
// end-of-game screen, whose buttons vary, and the screens placed by the home icon alone). The
// game's other screens show inside the same page, so a window clear of this stays clear of them.
// Empty for kNone.
Rect GameAreaAt(Point origin, int32_t layout);

}  // namespace nimbo
