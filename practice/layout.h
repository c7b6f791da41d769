// Where the practice game draws things on its 848 x 600 page. Each screen has an anchor picture
// whose centre is the origin the program measures everything from; the game's buttons, lines and
// items sit where the program's rectangles (MakeActionRects, ClueLineRectAt, ...) expect them.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/image.h"
#include "practice/puzzles.h"

namespace nimbo::practice {

constexpr int32_t kPageWidth = 848;
constexpr int32_t kPageHeight = 600;

// Anchors: the round frame button of the puzzle screen, the frame corner of the selection panel.
constexpr Point kPuzzleOrigin{790, 30};
constexpr Point kSelectionOrigin{120, 110};
// The site's home icon, at the right edge of the page, on every screen unless an overlay covers
// it. It moves with the edge when the page is wider than the game.
constexpr Point kHomeIconCentre{820, 20};
constexpr Point HomeIconCentre(int32_t page_width) {
  return {kHomeIconCentre.x + page_width - kPageWidth, kHomeIconCentre.y};
}

// The end-of-game screen comes in three arrangements: the buttons of positions 9 and 10 cannot
// both fit the page, nor those of 5 and 7 without overlapping.
enum class EndVariant : uint8_t { kLeft, kRight, kMiddle };
constexpr int kEndVariantCount = 3;
Point EndOrigin(EndVariant variant);
// StateString positions of the buttons the variant shows, play again (46) last.
std::vector<int> EndButtons(EndVariant variant);
// The button's drawn rectangle: exactly the program's click rectangle (entry 8 for 46).
Rect EndButtonRect(EndVariant variant, int position);

// Puzzle screen.
constexpr int32_t kCellPitch = 44;                         // cell fill 42 pixels plus a 2-pixel grid line
Rect GridRect(const Crossword& puzzle);                    // outer rectangle of the grid lines
Rect CellRect(const Crossword& puzzle, int row, int col);  // the cell's fill
Rect RevealButtonRect();                                   // ActionRects entry 6
Rect DoneButtonRect();                                     // ActionRects entry 12
Rect FrameButtonRect();                                    // the 19 x 19 anchor
Rect CluePanelDrawRect();  // the whole coral panel, larger than the program's count rectangle
// Line `line` (0..5) shifted by `shift` pixels, as the markers of its half say.
Rect ClueLineRect(int line, int32_t shift);
// The drawn strip of a clue marker: 51 (upper, 10 x 24) or 52 (lower, 12 x 29), half 0 or 1.
Rect MarkerRect(int marker, int half);

// Selection screen.
Rect SelectionPanelRect();  // outer edge of the frame
Rect TileRect(int index);
Rect BadgeRect(int index);  // the 18 x 16 tick badge of a solved puzzle's tile
constexpr int kMaxTiles = 12;

Rect HomeIconRect(int32_t page_width = kPageWidth);

// Overlay buttons, by what they say.
enum class OverlayKind : uint8_t { kNone, kContinue, kContinueGame, kBackToGame };
Rect OverlayButtonRect(OverlayKind kind);
Rect OverlayDialogRect(OverlayKind kind);

}  // namespace nimbo::practice
