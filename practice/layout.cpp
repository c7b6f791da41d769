#include "practice/layout.h"

#include "gfx/geometry.h"

namespace nimbo::practice {

namespace {

constexpr Rect kNoRect{0, 0, -1, -1};

// ---- The game's layout, in page coordinates ------------------------------------------------

// Puzzle screen: the wooden board the grid is centred on, the two wooden buttons, the coral clue
// panel and, on it, the region whose picture the site's puzzle list keys each puzzle by.
constexpr Rect kBoard{310, 100, 802, 591};
constexpr Rect kRevealButton{82, 175, 181, 212};
constexpr Rect kDoneButton{558, 15, 664, 51};
constexpr Rect kCluePanel{20, 213, 300, 595};
constexpr Rect kPuzzlePicture{30, 264, 252, 392};

// The six clue lines (three across, three down), each 9 rows of text at its top.
constexpr int32_t kClueLineLeft = 41;
constexpr int32_t kClueLineRight = 232;
constexpr int32_t kClueLineHeight = 9;
constexpr int32_t kClueLineTops[6] = {283, 324, 365, 474, 515, 556};

// The markers beside the lists: 51 (the list goes on above) and 52 (it goes on below), for the
// across half and the down half.
constexpr Rect kUpperMarkers[2] = {{262, 280, 271, 303}, {264, 476, 273, 499}};
constexpr Rect kLowerMarkers[2] = {{264, 355, 275, 383}, {264, 543, 275, 571}};

// Selection screen: the framed panel and its grid of tiles, four to a row.
constexpr Rect kSelectionPanel{110, 100, 729, 487};
constexpr Point kFirstTile{132, 126};
constexpr int32_t kTileWidth = 128;
constexpr int32_t kTileHeight = 100;
constexpr Point kTilePitch{146, 118};

// End-of-game screen: the badge and the buttons of each arrangement, play again (46) last.
struct EndButton {
  int position;
  Rect rect;
};
struct EndScreen {
  Point badge;
  int button_count;
  EndButton buttons[4];
};
constexpr EndScreen kEndScreens[kEndVariantCount] = {
    // kLeft
    {{336, 40}, 3, {{5, {545, 304, 717, 366}}, {10, {8, 344, 175, 403}}, {46, {547, 450, 716, 513}}}},
    // kRight
    {{250, 40},
     4,
     {{5, {459, 304, 631, 366}},
      {9, {652, 310, 838, 376}},
      {11, {660, 477, 830, 538}},
      {46, {461, 450, 630, 513}}}},
    // kMiddle
    {{300, 40}, 2, {{7, {635, 312, 805, 373}}, {46, {511, 450, 680, 513}}}},
};

const EndScreen& EndScreenOf(EndVariant variant) {
  return kEndScreens[static_cast<int>(variant)];
}

}  // namespace

Point EndOrigin(EndVariant variant) {
  return EndScreenOf(variant).badge;
}

std::vector<int> EndButtons(EndVariant variant) {
  const EndScreen& screen = EndScreenOf(variant);
  std::vector<int> positions;
  for (int i = 0; i < screen.button_count; ++i) positions.push_back(screen.buttons[i].position);
  return positions;
}

Rect EndButtonRect(EndVariant variant, int position) {
  const EndScreen& screen = EndScreenOf(variant);
  for (int i = 0; i < screen.button_count; ++i) {
    if (screen.buttons[i].position == position) return screen.buttons[i].rect;
  }
  return kNoRect;
}

Rect BoardRect() {
  return kBoard;
}

Rect GridRect(const Crossword& puzzle) {
  const int32_t side = puzzle.size() * kCellPitch + 2;
  const int32_t left = kBoard.left + (kBoard.right - kBoard.left + 1 - side) / 2;
  const int32_t top = kBoard.top + (kBoard.bottom - kBoard.top + 1 - side) / 2;
  return {left, top, left + side - 1, top + side - 1};
}

Rect CellRect(const Crossword& puzzle, int row, int col) {
  const Rect grid = GridRect(puzzle);
  const int32_t left = grid.left + 2 + col * kCellPitch;
  const int32_t top = grid.top + 2 + row * kCellPitch;
  return {left, top, left + kCellPitch - 3, top + kCellPitch - 3};
}

Rect RevealButtonRect() {
  return kRevealButton;
}
Rect DoneButtonRect() {
  return kDoneButton;
}
Rect FrameButtonRect() {
  return RectAroundPoint(9, kPuzzleOrigin);
}

Rect CluePanelDrawRect() {
  return kCluePanel;
}

Rect PuzzlePictureRect() {
  return kPuzzlePicture;
}

Rect ClueLineRect(int line, int32_t shift) {
  const int32_t top = kClueLineTops[line] + shift;
  return {kClueLineLeft, top, kClueLineRight, top + kClueLineHeight - 1};
}

Rect MarkerRect(int marker, int half) {
  return marker == 51 ? kUpperMarkers[half] : kLowerMarkers[half];
}

Rect SelectionPanelRect() {
  return kSelectionPanel;
}

Rect TileRect(int index) {
  const int32_t left = kFirstTile.x + (index % 4) * kTilePitch.x;
  const int32_t top = kFirstTile.y + (index / 4) * kTilePitch.y;
  return {left, top, left + kTileWidth - 1, top + kTileHeight - 1};
}

Rect BadgeRect(int index) {
  const Rect tile = TileRect(index);
  return {tile.right - 24, tile.top + 6, tile.right - 7, tile.top + 21};
}

Rect HomeIconRect(int32_t page_width) {
  return RectAroundPoint(11, HomeIconCentre(page_width));
}

Rect OverlayDialogRect(OverlayKind kind) {
  // The CONTINUE dialog sits low on the page, the others high.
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
  return kNoRect;
}

}  // namespace nimbo::practice
