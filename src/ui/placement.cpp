#include "ui/placement.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "gfx/geometry.h"

namespace nimbo::ui {

bool Covers(const WinRect& window, std::span<const WinRect> keep_clear) {
  return std::any_of(keep_clear.begin(), keep_clear.end(),
                     [&](const WinRect& r) { return !IsEmpty(r) && !IsEmpty(Intersect(window, r)); });
}

// The free places form a region whose edges run along the work area's edges and the rectangles'
// edges pushed out by the window's size. The nearest point of such a region is the window's own
// corner, or on one of those edges at the corner's other coordinate, or where two edges meet: so
// one of the candidates below on each axis.
std::optional<Point> ClearPlace(const WinRect& window, const WinRect& work_area,
                                std::span<const WinRect> keep_clear) {
  if (!Covers(window, keep_clear)) return Point{window.left, window.top};
  const int32_t w = window.width();
  const int32_t h = window.height();
  std::vector<int32_t> xs{window.left, work_area.left, work_area.right - w};
  std::vector<int32_t> ys{window.top, work_area.top, work_area.bottom - h};
  for (const WinRect& r : keep_clear) {
    xs.insert(xs.end(), {r.left - w, r.right});
    ys.insert(ys.end(), {r.top - h, r.bottom});
  }
  std::optional<Point> best;
  int64_t best_distance = 0;
  for (const int32_t y : ys) {
    for (const int32_t x : xs) {
      const WinRect place{x, y, x + w, y + h};
      if (x < work_area.left || y < work_area.top || place.right > work_area.right ||
          place.bottom > work_area.bottom || Covers(place, keep_clear)) {
        continue;
      }
      const int64_t dx = x - window.left;
      const int64_t dy = y - window.top;
      const int64_t distance = dx * dx + dy * dy;
      if (!best || std::tuple(distance, y, x) < std::tuple(best_distance, best->y, best->x)) {
        best = Point{x, y};
        best_distance = distance;
      }
    }
  }
  return best;
}

}  // namespace nimbo::ui
