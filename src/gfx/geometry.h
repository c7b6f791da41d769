// Rectangle and point helpers; integer arithmetic truncating toward zero.
#pragma once

#include <algorithm>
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
// A window rectangle holds its left and top edges, not its right and bottom ones.
constexpr bool PointInWinRect(const WinRect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// No pixel inside: a pixel rectangle with right < left or bottom < top, a window rectangle with
// right <= left or bottom <= top.
constexpr bool IsEmpty(const Rect& r) {
  return r.right < r.left || r.bottom < r.top;
}
constexpr bool IsEmpty(const WinRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
// The pixels both rectangles hold; empty when they share none.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}
constexpr WinRect Intersect(const WinRect& a, const WinRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}
// The smallest rectangle holding both; an empty one holds nothing, so it adds nothing.
constexpr Rect Union(const Rect& a, const Rect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}
constexpr WinRect Union(const WinRect& a, const WinRect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}
// The pixels of a window rectangle as a pixel rectangle: right and bottom move inside. An empty
// window rectangle gives an empty pixel rectangle.
constexpr Rect PixelRectOf(const WinRect& r) {
  return {r.left, r.top, r.right - 1, r.bottom - 1};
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
