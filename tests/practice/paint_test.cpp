#include <gtest/gtest.h>

#include "image_compare.h"
#include "practice/paint.h"

namespace nimbo::practice {
namespace {

// Rounded rectangles fill row spans; the pixel-by-pixel corner test is the reference. Rectangles
// too small for their corners, a zero radius, and ones leaving the image take the same pixels.
TEST(PracticePaint, RoundRectSpansEqualThePixelTest) {
  struct Case {
    Rect rect;
    int32_t radius;
  };
  const Case cases[] = {
      {{12, 8, 252, 40}, 6}, {{96, 47, 200, 71}, 10}, {{3, 3, 23, 23}, 10},  {{3, 3, 22, 40}, 10},
      {{5, 5, 12, 9}, 6},    {{0, 0, 30, 30}, 0},     {{-7, -3, 40, 20}, 5}, {{250, 60, 290, 99}, 9},
      {{10, 10, 9, 20}, 3},  {{1, 1, 2, 2}, 1},
  };
  for (const Case& c : cases) {
    PixelImage expected(260, 90, MakeColor(9, 9, 9));
    PixelImage actual = expected;
    FillRoundRectByPixel(expected, c.rect, c.radius, MakeColor(200, 100, 50));
    FillRoundRect(actual, c.rect, c.radius, MakeColor(200, 100, 50));
    EXPECT_TRUE(test::ImagesEqual(actual, expected))
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom << " r"
        << c.radius;
  }
}

}  // namespace
}  // namespace nimbo::practice
