// Where the practice game draws things on its 848 x 600 page, in page coordinates: the game's own
// numbers, written from what it shows. Each screen has an anchor picture (the frame button, the
// panel's corner, the end badge) that a player's eye, or a program, can find it by. The program's
// geometry is checked against this layout (tests/practice/layout_test.cpp) and never drawn from:
// a stand-in that drew where the program looks could not catch a wrong offset in the program.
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

// The end-of-game screen comes in three arrangements, its badge and buttons placed differently in
// each: the daily prize (9) and puzzle list (10) never show together, nor the bonus (5) and the
// rating (7).
enum class EndVariant : uint8_t { kLeft, kRight, kMiddle };
constexpr int kEndVariantCount = 3;
Point EndOrigin(EndVariant variant);  // the badge's centre
// The buttons the variant shows, by the program's position numbers, play again (46) last.
std::vector<int> EndButtons(EndVariant variant);
// The button's drawn rectangle; empty for a button the variant does not show.
Rect EndButtonRect(EndVariant variant, int position);

// Puzzle screen.
constexpr int32_t kCellPitch = 44;                         // cell fill 42 pixels plus a 2-pixel grid line
Rect BoardRect();                                          // the wooden board the grid is centred on
Rect GridRect(const Crossword& puzzle);                    // outer rectangle of the grid lines
Rect CellRect(const Crossword& puzzle, int row, int col);  // the cell's fill
Rect RevealButtonRect();                                   // the wooden REVEAL button
Rect DoneButtonRect();                                     // the wooden DONE button
Rect FrameButtonRect();                                    // the 19 x 19 anchor
Rect CluePanelDrawRect();                                  // the whole coral panel
// The part of the clue panel whose picture, on a puzzle's first display, keys the puzzle in the
// site's list (mps.txt).
Rect PuzzlePictureRect();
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
