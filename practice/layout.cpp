#include "practice/layout.h"

#include "gfx/geometry.h"
#include "screen/model.h"
#include "screen/scan.h"

namespace nimbo::practice {

Point EndOrigin(EndVariant variant) {
  switch (variant) {
    case EndVariant::kLeft:
      return {336, 40};
    case EndVariant::kRight:
      return {250, 40};
    case EndVariant::kMiddle:
      break;
  }
  return {300, 40};
}

std::vector<int> EndButtons(EndVariant variant) {
  switch (variant) {
    case EndVariant::kLeft:
      return {5, 10, 46};
    case EndVariant::kRight:
      return {5, 9, 11, 46};
    case EndVariant::kMiddle:
      break;
  }
  return {7, 46};
}

Rect EndButtonRect(EndVariant variant, int position) {
  return MakeActionRects(EndOrigin(variant))[static_cast<size_t>(position == 46 ? 8 : position)];
}

Rect GridRect(const Crossword& puzzle) {
  const Rect board = BoardRectAt(kPuzzleOrigin);
  const int32_t side = puzzle.size() * kCellPitch + 2;
  const int32_t left = board.left + (board.right - board.left + 1 - side) / 2;
  const int32_t top = board.top + (board.bottom - board.top + 1 - side) / 2;
  return {left, top, left + side - 1, top + side - 1};
}

Rect CellRect(const Crossword& puzzle, int row, int col) {
  const Rect grid = GridRect(puzzle);
  const int32_t left = grid.left + 2 + col * kCellPitch;
  const int32_t top = grid.top + 2 + row * kCellPitch;
  return {left, top, left + kCellPitch - 3, top + kCellPitch - 3};
}

Rect RevealButtonRect() {
  return MakeActionRects(kPuzzleOrigin)[6];
}
Rect DoneButtonRect() {
  return MakeActionRects(kPuzzleOrigin)[12];
}
Rect FrameButtonRect() {
  return RectAroundPoint(9, kPuzzleOrigin);
}

Rect CluePanelDrawRect() {
  const Point o = kPuzzleOrigin;
  return {o.x - 770, o.y + 183, o.x - 490, o.y + 565};
}

Rect ClueLineRect(int line, int32_t shift) {
  return ShiftRectY(ClueLineRectAt(kPuzzleOrigin, line), shift);
}

Rect MarkerRect(int marker, int half) {
  const Point o = kPuzzleOrigin;
  // Each strip sits well inside the rectangle its detector searches.
  if (marker == 51) {
    const Point at = half == 0 ? Point{o.x - 528, o.y + 250} : Point{o.x - 526, o.y + 446};
    return {at.x, at.y, at.x + 9, at.y + 23};
  }
  const Point at = half == 0 ? Point{o.x - 526, o.y + 325} : Point{o.x - 526, o.y + 513};
  return {at.x, at.y, at.x + 11, at.y + 28};
}

Rect SelectionPanelRect() {
  const Point o = kSelectionOrigin;
  return {o.x - 10, o.y - 10, o.x + 609, o.y + 377};
}

Rect TileRect(int index) {
  const Point o = kSelectionOrigin;
  const int32_t left = o.x + 12 + (index % 4) * 146;
  const int32_t top = o.y + 16 + (index / 4) * 118;
  return {left, top, left + 127, top + 99};
}

Rect BadgeRect(int index) {
  const Rect tile = TileRect(index);
  return {tile.right - 24, tile.top + 6, tile.right - 7, tile.top + 21};
}

Rect HomeIconRect(int32_t page_width) {
  return RectAroundPoint(11, HomeIconCentre(page_width));
}

Rect OverlayDialogRect(OverlayKind kind) {
  // The CONTINUE dialog sits low (its button in entry 1's area below the home icon), the others
  // high (their buttons in entry 15's area).
  if (kind == OverlayKind::kContinue) return {236, 250, 616, 480};
  return {226, 40, 626, 200};
}

Rect OverlayButtonRect(OverlayKind kind) {
  switch (kind) {
    case OverlayKind::kContinue:
      return {336, 398, 515, 441};
    case OverlayKind::kContinueGame:
      return {306, 138, 541, 181};
    case OverlayKind::kBackToGame:
      return {326, 138, 525, 181};
    case OverlayKind::kNone:
      break;
  }
  return {0, 0, -1, -1};
}

}  // namespace nimbo::practice
