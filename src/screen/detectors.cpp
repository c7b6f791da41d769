/*
 * Runs the screen-state detectors. Each row of kDetectors gives a StateString position, the
 * ActionRects entry searched, two reference pictures and how to match them. kMarkers does the same
 * for the clue-line markers, whose rectangle comes from the origin and the half. DetectElement
 * tries a position's rows in table order, and SearchPair tries the second reference only when the
 * first misses. A hit can move its entry of `rects`, so later searches and clicks on that entry
 * use the moved rectangle.
 */
#include "screen/detectors.h"

#include "gfx/geometry.h"
#include "screen/match.h"

namespace nimbo {

namespace {

constexpr SearchKind kExact = SearchKind::kExact;
constexpr SearchKind kPercent = SearchKind::kPercent;

// Fields are position, entry, two references, kind, percent, tolerance and follow. The first row
// looks for 987, then 986, in entry 1 with 20 percent and tolerance 55. On a hit it moves entry 1
// to the offsets -70..70 by -15..15 around the found point.
const Detector kDetectors[] = {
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

const MarkerDetector kMarkers[] = {
    {kUpperMarker, {{-536, 242, -510, 300}, {-533, 436, -509, 485}}, 298, 299},
    {kLowerMarker, {{-531, 315, -510, 364}, {-531, 503, -508, 556}}, 300, 301},
};

// An exact search ignores `percent`; a kPercent search passes it on as the share of reference
// pixels allowed to fail.
std::optional<Point> Search(platform::Resources& resources, const PixelImage& frame, int ref, SearchKind kind,
                            int32_t tolerance, int32_t percent, const Rect& rect, SearchMemo* memo) {
  if (kind == kExact) return FindBitmap(resources, frame, ref, rect, tolerance, memo);
  return FindBitmapPercent(resources, frame, ref, rect, tolerance, percent, memo);
}

// The first of the two references found in the rectangle; the second is searched only when
// the first is missing.
std::optional<Point> SearchPair(platform::Resources& resources, const PixelImage& frame, int first,
                                int second, SearchKind kind, int32_t tolerance, int32_t percent,
                                const Rect& rect, SearchMemo* memo) {
  if (auto hit = Search(resources, frame, first, kind, tolerance, percent, rect, memo)) return hit;
  return Search(resources, frame, second, kind, tolerance, percent, rect, memo);
}

}  // namespace

std::span<const Detector> DetectorTable() {
  return kDetectors;
}

std::span<const MarkerDetector> MarkerTable() {
  return kMarkers;
}

char DetectElement(platform::Resources& resources, const PixelImage& frame, ActionRectTable& rects,
                   ScanResults& scan, int position, SearchMemo* memo) {
  for (const Detector& d : kDetectors) {
    // A position with several rows, such as 15, reaches its next row only when the previous one
    // found nothing.
    if (d.position != position) continue;
    const auto hit = SearchPair(resources, frame, d.first_ref, d.second_ref, d.kind, d.tolerance, d.percent,
                                rects[d.rect_entry], memo);
    if (!hit) continue;
    // A following row rewrites its entry around the hit and drops the position's picture, so
    // nothing keeps the button at its old place.
    if (d.follow) {
      rects[d.rect_entry] = RectAt(*hit, *d.follow);
      scan.ElementImages[position].reset();
    }
    return 'X';
  }
  // Also the answer for a position that has no row at all.
  return '.';
}

char DetectClueMarker(platform::Resources& resources, const PixelImage& frame, Point origin,
                      ActionRectTable& rects, int marker, int half, SearchMemo* memo) {
  for (const MarkerDetector& m : kMarkers) {
    if (m.marker != marker) continue;
    // The rectangle is stored before the search, hit or not; any half other than 0 takes the lower
    // offsets.
    rects[marker] = RectAt(origin, m.offsets[half == 0 ? 0 : 1]);
    const auto hit = SearchPair(resources, frame, m.first_ref, m.second_ref, kExact, kMarkerTolerance, 0,
                                rects[marker], memo);
    return hit ? 'X' : '.';
  }
  // A marker number not in the table leaves `rects` unchanged.
  return '.';
}

}  // namespace nimbo
