#include "screen/areas_read.h"

#include <algorithm>

#include "gfx/geometry.h"
#include "screen/scan.h"
#include "screen/scanner.h"

namespace nimbo {
namespace {

// The end-of-game anchor is refused when its colour shows here (the area search reads it).
constexpr Rect kEndOfGameRejectOffsets{84, 5, 120, 44};
// The clue markers move a clue line by this much up or down.
constexpr int32_t kMarkerShift = 5;

Rect UnionOf(std::initializer_list<Rect> rects) {
  Rect out{0, 0, -1, -1};
  for (const Rect& r : rects) out = Union(out, r);
  return out;
}

}  // namespace

Rect HomeIconStrip(int32_t w) {
  return {w - 60, 70, w, 375};
}

Rect WideSearchQuarter(int phase, int32_t w, int32_t h) {
  if (phase == 1) return {0, 0, w / 2, h / 2};
  if (phase == 2) return {w / 2, 0, w, h / 2};
  return {0, 0, -1, -1};
}

Rect EndOfGameRejectRectAt(Point origin) {
  return RectAt(origin, kEndOfGameRejectOffsets);
}

Rect ScreenAreaAt(Point o, int32_t layout) {
  const ActionRectTable a = MakeActionRects(o);
  const Rect around_anchor = RectAroundPoint(kAnchorSearchMargin, o);
  switch (layout) {
    case layout::kPuzzle: {
      Rect area = UnionOf({around_anchor, BoardRectAt(o), CluePanelRectAt(o), ClueBlockRectAt(o),
                           PictureRegionRectAt(o), a[6], a[12]});
      for (int line = 0; line < 6; ++line) {
        const Rect r = ClueLineRectAt(o, line);
        area = Union(area, {r.left, r.top - kMarkerShift, r.right, r.bottom + kMarkerShift});
      }
      return area;
    }
    case layout::kEndOfGame:
      return UnionOf({around_anchor, EndOfGameRejectRectAt(o), a[5], a[7], a[8], a[9], a[10], a[11]});
    case layout::kSelection:
      return UnionOf({around_anchor, SelectionRectAt(o)});
    case layout::kHomePage:
    case layout::kOverlay:
      // Placed at the home icon, which the wide search goes on looking around.
      return UnionOf({a[1], a[15]});
    default:
      return {0, 0, -1, -1};
  }
}

namespace {

// What the screen shows wherever its variant puts the rest: the part that pins down where the
// page lies. Every end-of-game screen has its badge and the button that starts another game;
// the home icon alone says little of the page around it.
Rect CertainAreaAt(Point o, int32_t layout) {
  switch (layout) {
    case layout::kEndOfGame:
      return UnionOf(
          {RectAroundPoint(kAnchorSearchMargin, o), EndOfGameRejectRectAt(o), MakeActionRects(o)[8]});
    case layout::kHomePage:
    case layout::kOverlay:
      return {o.x, o.y, o.x, o.y};
    default:
      return ScreenAreaAt(o, layout);
  }
}

// Every place of a page that holds `r`.
Rect PagesHolding(const Rect& r) {
  const int32_t spare_x = std::max(0, kPageWidth - (r.right - r.left + 1));
  const int32_t spare_y = std::max(0, kPageHeight - (r.bottom - r.top + 1));
  return {r.left - spare_x, r.top - spare_y, r.right + spare_x, r.bottom + spare_y};
}

}  // namespace

Rect GameAreaAt(Point origin, int32_t layout) {
  const Rect area = ScreenAreaAt(origin, layout);
  if (IsEmpty(area)) return area;
  return Union(area, PagesHolding(CertainAreaAt(origin, layout)));
}

std::vector<WinRect> GameScanner::AreasRead() {
  const GameWindow& game = st_.game;
  if (!game.IsWindowFound()) return {};
  const auto window = io_.windows.WindowRect(game.handle);
  if (!window) return {};
  const int32_t w = window->width();
  const int32_t h = window->height();
  const int32_t layout = st_.scan.ScreenLayout;
  std::vector<Rect> read{HomeIconStrip(w)};
  const bool steady = st_.area.GameLocated && layout != layout::kHomePage && layout != layout::kOverlay;
  if (!steady) read.push_back(Union(WideSearchQuarter(1, w, h), WideSearchQuarter(2, w, h)));
  if (st_.area.GameLocated) read.push_back(GameAreaAt(game.origin, layout));

  // The frame is the window's rectangle: pixels outside it are never the game's.
  const Rect frame = WindowRectTakenInclusive({0, 0, w, h});
  std::vector<WinRect> out;
  for (const Rect& r : read) {
    const Rect in = Intersect(r, frame);
    if (IsEmpty(in)) continue;
    out.push_back({window->left + in.left, window->top + in.top, window->left + in.right + 1,
                   window->top + in.bottom + 1});
  }
  return out;
}

}  // namespace nimbo
