// Rectangle and point helpers; integer arithmetic truncating toward zero.
#pragma once

#include <cmath>

#include "gfx/image.h"

namespace nimbo {

constexpr Rect GrowRect(const Rect& r, int32_t d) {
  return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}
constexpr Point RectCenter(const Rect& r) {
  return {r.left + (r.right - r.left + 1) / 2, r.top + (r.bottom - r.top + 1) / 2};
}
constexpr Rect ShiftRectY(const Rect& r, int32_t dy) {
  return {r.left, r.top + dy, r.right, r.bottom + dy};
}
constexpr WinRect ShiftRectY(const WinRect& r, int32_t dy) {
  return {r.left, r.top + dy, r.right, r.bottom + dy};
}
constexpr Rect RectAroundPoint(int32_t d, Point p) {
  return {p.x - d, p.y - d, p.x + d, p.y + d};
}
// `offsets` measured from the point p.
constexpr Rect RectAt(Point p, const Rect& offsets) {
  return {p.x + offsets.left, p.y + offsets.top, p.x + offsets.right, p.y + offsets.bottom};
}
constexpr bool PointInRect(const Rect& r, Point p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}
// The pixels from a window rectangle's top-left corner through its right and bottom edges: one
// column and one row more than the window. The snapshot of the game window is cut this way.
constexpr Rect WindowRectTakenInclusive(const WinRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
inline float PointDistance(Point a, Point b) {
  const float dx = static_cast<float>(b.x - a.x);
  const float dy = static_cast<float>(b.y - a.y);
  return std::sqrt(dx * dx + dy * dy);
}

// Per-channel colour test, inclusive: every channel within `tolerance` of the colour's.
inline bool ColorMatches(Color pixel, Color color, int32_t tolerance) {
  auto near = [tolerance](int a, int b) { return (a > b ? a - b : b - a) <= tolerance; };
  return near(RedOf(pixel), RedOf(color)) && near(GreenOf(pixel), GreenOf(color)) &&
         near(BlueOf(pixel), BlueOf(color));
}

}  // namespace nimbo
