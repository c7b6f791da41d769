#include "screen/detectors.h"

#include "screen/match.h"

namespace nimbo {

namespace {

constexpr SearchKind kExact = SearchKind::kExact;
constexpr SearchKind kPercent = SearchKind::kPercent;

const DetectorSpec kDetectors[] = {
    // Overlay screen: CONTINUE, then CONTINUE GAME or BACK TO GAME.
    {1, 1, 987, 986, kPercent, 20, 55, Rect{-70, -15, 70, 15}},
    {15, 15, 991, 992, kPercent, 20, 55, Rect{-90, -15, 50, 15}},
    {15, 15, 989, 990, kPercent, 20, 55, Rect{-70, -15, 70, 15}},
    // End-of-game screen buttons. 46 searches entry 46, which the scan fills from entry 8.
    {5, 5, 328, 329, kPercent, 10, 25, std::nullopt},
    {7, 7, 322, 323, kPercent, 10, 25, std::nullopt},
    {9, 9, 317, 318, kPercent, 10, 45, std::nullopt},
    {10, 10, 315, 316, kExact, 0, 25, std::nullopt},
    {11, 11, 309, 310, kPercent, 10, 25, std::nullopt},
    {46, 46, 320, 321, kPercent, 10, 25, std::nullopt},
    // Puzzle screen wooden buttons.
    {6, 6, 324, 325, kPercent, 10, 25, std::nullopt},
    {12, 12, 306, 307, kPercent, 10, 55, std::nullopt},
};

struct MarkerSpec {
  int marker;
  Rect offsets[2];  // upper half, lower half
  int first_ref;
  int second_ref;
};

constexpr int32_t kMarkerTolerance = 85;
const MarkerSpec kMarkers[] = {
    {kUpperMarker, {{-536, 242, -510, 300}, {-533, 436, -509, 485}}, 298, 299},
    {kLowerMarker, {{-531, 315, -510, 364}, {-531, 503, -508, 556}}, 300, 301},
};

std::optional<Point> Search(GameScreen& screen, int ref, SearchKind kind, int32_t percent, const Rect& rect) {
  Context& ctx = screen.context();
  if (kind == kExact) return FindBitmap(ctx, screen.window, ref, rect);
  return FindBitmapPercent(ctx, screen.window, ref, rect, percent);
}

// The first of the two references found in the rectangle; the second is searched only when
// the first is missing.
std::optional<Point> SearchPair(GameScreen& screen, int first, int second, SearchKind kind, int32_t percent,
                                const Rect& rect) {
  if (auto hit = Search(screen, first, kind, percent, rect)) return hit;
  return Search(screen, second, kind, percent, rect);
}

Rect Around(Point p, const Rect& offsets) {
  return {p.x + offsets.left, p.y + offsets.top, p.x + offsets.right, p.y + offsets.bottom};
}

}  // namespace

std::span<const DetectorSpec> DetectorTable() {
  return kDetectors;
}

char DetectElement(GameScreen& screen, int position) {
  Context& ctx = screen.context();
  for (const DetectorSpec& d : kDetectors) {
    if (d.position != position) continue;
    ctx.capture.MatchTolerance = d.tolerance;
    const auto hit =
        SearchPair(screen, d.first_ref, d.second_ref, d.kind, d.percent, screen.ActionRects[d.rect_entry]);
    if (!hit) continue;
    if (d.follow) {
      screen.ActionRects[d.rect_entry] = Around(*hit, *d.follow);
      ctx.scan.ElementImages[position].reset();
    }
    ctx.capture.MatchTolerance = 0;
    return 'X';
  }
  ctx.capture.MatchTolerance = 0;
  return '.';
}

char DetectClueMarker(GameScreen& screen, int marker, int half) {
  Context& ctx = screen.context();
  for (const MarkerSpec& m : kMarkers) {
    if (m.marker != marker) continue;
    screen.ActionRects[marker] = Around(screen.origin, m.offsets[half == 0 ? 0 : 1]);
    ctx.capture.MatchTolerance = kMarkerTolerance;
    const auto hit = SearchPair(screen, m.first_ref, m.second_ref, kExact, 0, screen.ActionRects[marker]);
    ctx.capture.MatchTolerance = 0;
    return hit ? 'X' : '.';
  }
  return '.';
}

}  // namespace nimbo
