#include "gfx/line_signature.h"

#include <cstdio>

#include "gfx/geometry.h"

namespace nimbo {

std::string LineSignatureOf(const PixelImage& image, const Rect& rect, Color color, int32_t tolerance) {
  std::string out;
  bool any = false;
  char buf[24];
  // 64-bit positions: a rectangle that ends at the int32 limit must not wrap around.
  for (int64_t y = rect.top; y <= rect.bottom; ++y) {
    for (int64_t x = rect.left; x <= rect.right; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height();
      const Color pixel = inside ? image.At(static_cast<int32_t>(x), static_cast<int32_t>(y)) : Color{0};
      if (!ColorMatches(pixel, color, tolerance)) continue;
      const long long col = x - rect.left;
      std::snprintf(buf, sizeof buf, col < 10 ? "0%lld-" : "%lld-", col);
      out += buf;
      any = true;
    }
    out += ',';
  }
  if (!any) out.clear();
  return out;
}

}  // namespace nimbo
