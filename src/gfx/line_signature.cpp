#include "gfx/line_signature.h"

#include "gfx/geometry.h"

namespace nimbo {
namespace {

// Appends "%02lld-" of a column (never negative): printf's parsing cost more than the scan's six
// lines' own work.
void AppendColumn(std::string& out, long long col) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + col % 10);
    col /= 10;
  } while (col > 0);
  if (n == 1) out += '0';
  while (n > 0) out += digits[--n];
  out += '-';
}

}  // namespace

std::string LineSignatureOf(const PixelImage& image, const Rect& rect, Color color, int32_t tolerance) {
  std::string out;
  bool any = false;
  // 64-bit positions: a rectangle that ends at the int32 limit must not wrap around.
  for (int64_t y = rect.top; y <= rect.bottom; ++y) {
    for (int64_t x = rect.left; x <= rect.right; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height();
      const Color pixel = inside ? image.At(static_cast<int32_t>(x), static_cast<int32_t>(y)) : Color{0};
      if (!ColorMatches(pixel, color, tolerance)) continue;
      AppendColumn(out, x - rect.left);
      any = true;
    }
    out += ',';
  }
  if (!any) out.clear();
  return out;
}

}  // namespace nimbo
