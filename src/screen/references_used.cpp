/*
 * Builds the catalogue of reference-picture searches as ReferenceUse records, in the order a scan
 * makes them, and answers lookups on it. ReferenceUses puts the home icon first, then the anchors,
 * then each screen's own searches, taking detector rows from DetectorTable through AddDetector and
 * marker rows from MarkerTable. Every kFromOrigin rectangle is built at origin (0, 0), so it holds
 * offsets. UsesOf filters a freshly built list by picture, and SearchRectOf turns one use into
 * window coordinates for a given window size and game origin.
 */
#include "screen/references_used.h"

#include "screen/areas_read.h"
#include "screen/detectors.h"
#include "screen/scan.h"

namespace nimbo {

namespace {

// The StateString positions of each screen, in the order its scan evaluates them.
struct ScreenPositions {
  int32_t screen_layout;
  std::vector<int> positions;
};

// Any layout other than the end-of-game and selection screens, the puzzle screen included, reads
// as the puzzle frame button.
const char* AnchorWhat(int32_t screen_layout) {
  switch (screen_layout) {
    case layout::kEndOfGame:
      return "end-of-game badge";
    case layout::kSelection:
      return "selection panel corner";
    default:
      return "puzzle screen frame button";
  }
}

// Adds the detector rows of `position` (both pictures of each row).
void AddDetector(std::vector<ReferenceUse>& uses, int32_t screen_layout, int position) {
  const Point origin{0, 0};
  // Built at (0, 0) so each entry is an offset from the game origin, which SearchRectOf adds back
  // through RectAt.
  const ActionRectTable rects = MakeActionRects(origin);
  for (const Detector& d : DetectorTable()) {
    if (d.position != position) continue;
    // On the end-of-game screen 46 searches the rectangle the scan copies from entry 8.
    const int entry = (screen_layout == layout::kEndOfGame && d.rect_entry == 46) ? 8 : d.rect_entry;
    // Exact searches record -1, the value meaning every pixel must pass, whatever percent the row
    // carries.
    const int32_t percent = d.kind == SearchKind::kExact ? -1 : d.percent;
    // Each matching detector row gives two uses, one per picture, sharing its rectangle and
    // allowances.
    for (const int ref : {d.first_ref, d.second_ref}) {
      uses.push_back({ref, "button", screen_layout, position, SearchArea::kFromOrigin, false, rects[entry],
                      d.tolerance, percent});
    }
  }
}

}  // namespace

std::vector<ReferenceUse> ReferenceUses() {
  std::vector<ReferenceUse> uses;
  // Recorded with layout kNone and position 0, since the home strip is searched whatever screen
  // shows.
  uses.push_back({kHomeIconRef,
                  "site home icon",
                  layout::kNone,
                  0,
                  SearchArea::kHomeStrip,
                  false,
                  {},
                  kHomeIconTolerance,
                  kHomeIconPercent});
  // Kept in kAnchorPictures order, the order in which the wide search tries them.
  for (const AnchorPicture& a : kAnchorPictures) {
    uses.push_back({a.ref,
                    AnchorWhat(a.screen_layout),
                    a.screen_layout,
                    0,
                    SearchArea::kWindowQuarter,
                    a.left_quarter,
                    {},
                    a.tolerance,
                    a.percent});
  }
  const Point origin{0, 0};
  // Puzzle screen: the blank cell, the two wooden buttons, the clue-line markers of both halves.
  uses.push_back({kWhiteCellRef, "blank cell", layout::kPuzzle, 0, SearchArea::kFromOrigin, false,
                  BoardRectAt(origin), kWhiteCellTolerance, -1});
  AddDetector(uses, layout::kPuzzle, 6);
  AddDetector(uses, layout::kPuzzle, 12);
  // One use per marker offset and picture: a marker with two offsets gives four uses.
  for (const MarkerDetector& m : MarkerTable()) {
    for (const Rect& offsets : m.offsets) {
      for (const int ref : {m.first_ref, m.second_ref}) {
        uses.push_back({ref, "clue-line marker", layout::kPuzzle, 0, SearchArea::kFromOrigin, false, offsets,
                        kMarkerTolerance, -1});
      }
    }
  }
  // Listed in the order Scan evaluates them, so end-of-game 46 comes last, after its rectangle is
  // copied from entry 8.
  const ScreenPositions others[] = {
      {layout::kEndOfGame, {10, 9, 7, 5, 11, 46}},
      {layout::kOverlay, {1, 15}},
  };
  for (const auto& screen : others) {
    for (const int position : screen.positions) AddDetector(uses, screen.screen_layout, position);
  }
  uses.push_back({kPaleItemRef, "pale selection item", layout::kSelection, 0, SearchArea::kFromOrigin, false,
                  SelectionRectAt(origin), kPaleItemTolerance, kPaleItemPercent});
  uses.push_back({kTickedItemRef, "ticked selection item", layout::kSelection, 0, SearchArea::kFromOrigin,
                  false, SelectionRectAt(origin), kTickedItemTolerance, -1});
  return uses;
}

std::vector<ReferenceUse> UsesOf(int id) {
  std::vector<ReferenceUse> out;
  // Rebuilds the whole list on every call, then keeps the matching uses in list order.
  for (const ReferenceUse& use : ReferenceUses()) {
    if (use.id == id) out.push_back(use);
  }
  return out;
}

Rect SearchRectOf(const ReferenceUse& use, int32_t window_width, int32_t window_height, Point origin) {
  switch (use.area) {
    // For a 1000 x 800 window, the left quarter is {0, 0, 500, 400} and the right one {500, 0,
    // 1000, 400}.
    case SearchArea::kWindowQuarter:
      // The wide search's quarter of the window for this picture.
      return use.left_quarter ? Rect{0, 0, window_width / 2, window_height / 2}
                              : Rect{window_width / 2, 0, window_width, window_height / 2};
    case SearchArea::kHomeStrip:
      return HomeIconStrip(window_width);
    case SearchArea::kFromOrigin:
      return RectAt(origin, use.offsets);
    // kNone, like any value the switch does not name, ends in an empty Rect.
    case SearchArea::kNone:
      break;
  }
  return {};
}

}  // namespace nimbo
