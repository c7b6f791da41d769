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
  const auto near = [tolerance](int a, int b) { return (a > b ? a - b : b - a) <= tolerance; };
  const int blue = BlueOf(color);
  const int green = GreenOf(color);
  const int red = RedOf(color);
  // The rows that lie in the image whole are read in place; the others pixel by pixel.
  const bool columns_inside = rect.left >= 0 && rect.right < image.width() && rect.left <= rect.right;
  // 64-bit positions: a rectangle that ends at the int32 limit must not wrap around.
  for (int64_t y = rect.top; y <= rect.bottom; ++y) {
    if (columns_inside && y >= 0 && y < image.height()) {
      const uint8_t* p = image.Row(static_cast<int32_t>(y)) + 3 * static_cast<ptrdiff_t>(rect.left);
      const int32_t columns = rect.right - rect.left + 1;
      for (int32_t col = 0; col < columns; ++col, p += 3) {
        if (!near(p[0], blue) || !near(p[1], green) || !near(p[2], red)) continue;
        AppendColumn(out, col);
        any = true;
      }
    } else {
      for (int64_t x = rect.left; x <= rect.right; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height();
        const Color pixel = inside ? image.At(static_cast<int32_t>(x), static_cast<int32_t>(y)) : Color{0};
        if (!ColorMatches(pixel, color, tolerance)) continue;
        AppendColumn(out, x - rect.left);
        any = true;
      }
    }
    out += ',';
  }
  if (!any) out.clear();
  return out;
}

}  // namespace nimbo
