// The painter on tiny images. Where a case is about clipping, the expected image comes from a
// pixel-by-pixel reference that tests every pixel on its own; the images are compared byte for
// byte, so a write past a row's end into its padding shows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "image_compare.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

using test::Gradient;
using test::ImageOf;

constexpr Color kBack = MakeColor(10, 20, 30);
constexpr Color kInk = MakeColor(200, 150, 100);
constexpr Color kGreen = MakeColor(0, 255, 0);

// Width 5 or 13: three bytes a pixel leave one byte of padding a row. Fills of up to eight
// pixels a row store bytes, wider ones copy them: the wide target takes both.
PixelImage Target(int32_t width = 5) {
  return PixelImage(width, 4, kBack);
}

::testing::AssertionResult SameBytes(const PixelImage& actual, const PixelImage& expected) {
  ::testing::AssertionResult pixels = test::ImagesEqual(actual, expected);
  if (!pixels) return pixels;
  if (actual.bytes() != expected.bytes()) return ::testing::AssertionFailure() << "the row padding differs";
  return ::testing::AssertionSuccess();
}

std::string Describe(const Rect& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}
std::string Describe(const WinRect& r) {
  return Describe(Rect{r.left, r.top, r.right, r.bottom});
}

// --- rectangles

template <typename R>
struct RectCase {
  const char* name;
  R a;
  R b;
  std::optional<R> both;    // Intersect; nullopt: empty
  std::optional<R> either;  // Union; nullopt: empty
};

template <typename R>
void CheckRectCases(const std::vector<RectCase<R>>& cases) {
  for (const RectCase<R>& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [a, b] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
      SCOPED_TRACE(Describe(a) + " and " + Describe(b));
      const R both = Intersect(a, b);
      EXPECT_EQ(IsEmpty(both), !c.both.has_value()) << Describe(both);
      if (c.both) {
        EXPECT_EQ(both, *c.both) << Describe(both);
      }
      const R either = Union(a, b);
      EXPECT_EQ(IsEmpty(either), !c.either.has_value()) << Describe(either);
      if (c.either) {
        EXPECT_EQ(either, *c.either) << Describe(either);
      }
    }
  }
}

// Pixel rectangles hold their right and bottom edges: two that meet at an edge share it.
TEST(PaintRects, PixelRectIntersectAndUnion) {
  CheckRectCases<Rect>({
      {"overlapping", {0, 0, 4, 4}, {2, 3, 6, 6}, Rect{2, 3, 4, 4}, Rect{0, 0, 6, 6}},
      {"sharing a column", {0, 0, 5, 4}, {5, 0, 9, 4}, Rect{5, 0, 5, 4}, Rect{0, 0, 9, 4}},
      {"side by side", {0, 0, 4, 4}, {5, 0, 9, 4}, std::nullopt, Rect{0, 0, 9, 4}},
      {"corner to corner", {0, 0, 4, 4}, {5, 5, 9, 9}, std::nullopt, Rect{0, 0, 9, 9}},
      {"sharing a corner pixel", {0, 0, 4, 4}, {4, 4, 9, 9}, Rect{4, 4, 4, 4}, Rect{0, 0, 9, 9}},
      {"disjoint", {0, 0, 2, 2}, {10, -8, 12, -6}, std::nullopt, Rect{0, -8, 12, 2}},
      {"nested", {0, 0, 9, 9}, {3, 4, 5, 6}, Rect{3, 4, 5, 6}, Rect{0, 0, 9, 9}},
      {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, Rect{1, 2, 3, 4}, Rect{1, 2, 3, 4}},
      {"one pixel inside", {3, 3, 3, 3}, {0, 0, 9, 9}, Rect{3, 3, 3, 3}, Rect{0, 0, 9, 9}},
      // An empty rectangle adds nothing to a union, wherever its coordinates lie.
      {"inverted width", {20, 0, 19, 30}, {0, 0, 9, 9}, std::nullopt, Rect{0, 0, 9, 9}},
      {"inverted height", {0, 5, 9, 4}, {0, 0, 9, 9}, std::nullopt, Rect{0, 0, 9, 9}},
      {"both empty", {3, 3, 2, 2}, {7, 7, 7, 6}, std::nullopt, std::nullopt},
  });
}

// Window rectangles end just before their right and bottom: two that meet at an edge share
// nothing.
TEST(PaintRects, WindowRectIntersectAndUnion) {
  CheckRectCases<WinRect>({
      {"overlapping", {0, 0, 5, 5}, {2, 3, 7, 7}, WinRect{2, 3, 5, 5}, WinRect{0, 0, 7, 7}},
      {"side by side", {0, 0, 5, 5}, {5, 0, 10, 5}, std::nullopt, WinRect{0, 0, 10, 5}},
      {"one above the other", {0, 0, 5, 5}, {0, 5, 5, 10}, std::nullopt, WinRect{0, 0, 5, 10}},
      {"corner to corner", {0, 0, 5, 5}, {5, 5, 10, 10}, std::nullopt, WinRect{0, 0, 10, 10}},
      {"disjoint", {0, 0, 2, 2}, {10, -8, 12, -6}, std::nullopt, WinRect{0, -8, 12, 2}},
      {"nested", {0, 0, 10, 10}, {3, 4, 5, 6}, WinRect{3, 4, 5, 6}, WinRect{0, 0, 10, 10}},
      {"one pixel inside", {3, 3, 4, 4}, {0, 0, 10, 10}, WinRect{3, 3, 4, 4}, WinRect{0, 0, 10, 10}},
      {"no width", {20, 0, 20, 30}, {0, 0, 10, 10}, std::nullopt, WinRect{0, 0, 10, 10}},
      {"inverted height", {0, 5, 10, 4}, {0, 0, 10, 10}, std::nullopt, WinRect{0, 0, 10, 10}},
      {"both empty", {3, 3, 3, 3}, {7, 7, 8, 7}, std::nullopt, std::nullopt},
  });
}

TEST(PaintRects, WindowRectAsPixels) {
  EXPECT_EQ(PixelRectOf(WinRect{2, 3, 5, 7}), (Rect{2, 3, 4, 6}));
  EXPECT_EQ(PixelRectOf(WinRect{2, 3, 3, 4}), (Rect{2, 3, 2, 3}));
  EXPECT_TRUE(IsEmpty(PixelRectOf(WinRect{2, 3, 2, 7})));
  EXPECT_TRUE(IsEmpty(PixelRectOf(WinRect{2, 3, 5, 3})));
}

// --- fills and frames

const Rect kClipRects[] = {
    {1, 1, 3, 2},       // inside
    {-2, 1, 2, 2},      // off the left edge
    {1, -3, 3, 1},      // off the top
    {3, 1, 9, 2},       // off the right
    {1, 2, 3, 8},       // off the bottom
    {-5, -5, 20, 20},   // beyond every edge
    {-4, 0, -1, 3},     // wholly left
    {0, -4, 4, -1},     // wholly above
    {5, 0, 9, 3},       // wholly right
    {0, 4, 4, 9},       // wholly below
    {2, 2, 2, 2},       // one pixel
    {4, 3, 4, 3},       // the last pixel, where a row's padding follows
    {3, 1, 2, 2},       // empty: inverted width
    {1, 2, 3, 1},       // empty: inverted height
    {-9, -9, -10, 20},  // empty, outside
    {2, 1, 12, 2},      // wide, to the wide target's last column
    {-3, 0, 14, 3},     // wide, beyond the wide target's sides
};

TEST(Paint, FillTakesThePixelsOfTheRectangleInTheImage) {
  for (const int32_t width : {5, 13}) {
    for (const Rect& rect : kClipRects) {
      SCOPED_TRACE(Describe(rect) + " on width " + std::to_string(width));
      PixelImage expected = Target(width);
      for (int32_t y = 0; y < expected.height(); ++y) {
        for (int32_t x = 0; x < expected.width(); ++x) {
          if (PointInRect(rect, {x, y})) expected.Set(x, y, kInk);
        }
      }
      PixelImage image = Target(width);
      FillRect(image, rect, kInk);
      EXPECT_TRUE(SameBytes(image, expected));
    }
  }
}

// A frame takes the pixels of the rectangle less than `thickness` from its edge.
TEST(Paint, FrameTakesTheRingsInsideTheRectangle) {
  for (const int32_t thickness : {0, 1, 2, 3}) {
    for (const Rect& rect : kClipRects) {
      SCOPED_TRACE(Describe(rect) + " thickness " + std::to_string(thickness));
      PixelImage expected = Target(13);
      for (int32_t y = 0; y < expected.height(); ++y) {
        for (int32_t x = 0; x < expected.width(); ++x) {
          const int32_t from_edge = std::min({x - rect.left, rect.right - x, y - rect.top, rect.bottom - y});
          if (PointInRect(rect, {x, y}) && from_edge < thickness) expected.Set(x, y, kInk);
        }
      }
      PixelImage image = Target(13);
      FrameRect(image, rect, thickness, kInk);
      EXPECT_TRUE(SameBytes(image, expected));
    }
  }
}

TEST(Paint, OutlineIsOnePureGreenPixelWide) {
  const Color w = kBack;
  const Color g = kGreen;
  PixelImage image = Target();
  // The left edge x = -1 and the bottom edge y = 7 lie outside; the top and right edges remain.
  OutlineRect(image, {-1, 1, 3, 7});
  EXPECT_TRUE(SameBytes(image, ImageOf(5, 4, {w, w, w, w, w,  //
                                              g, g, g, g, w,  //
                                              w, w, w, g, w,  //
                                              w, w, w, g, w})));
}

// --- copies

// A source of distinct pixels: its region `from`, placed at `at`, inside `clip`.
struct BlitCase {
  const char* name;
  Rect from;
  Point at;
  Rect clip;
};

constexpr Rect kWholeTarget{0, 0, 4, 3};

// What the copy must give: each pixel of the region that its image has and that lands in the
// target and the clip.
PixelImage ReferenceBlit(const PixelImage& source, const BlitCase& c) {
  PixelImage expected = Target();
  for (int32_t vy = 0; vy <= c.from.bottom - c.from.top; ++vy) {
    for (int32_t vx = 0; vx <= c.from.right - c.from.left; ++vx) {
      const Point in_source{c.from.left + vx, c.from.top + vy};
      const Point in_target{c.at.x + vx, c.at.y + vy};
      if (source.Contains(in_source.x, in_source.y) && expected.Contains(in_target.x, in_target.y) &&
          PointInRect(c.clip, in_target)) {
        expected.Set(in_target.x, in_target.y, source.At(in_source.x, in_source.y));
      }
    }
  }
  return expected;
}

TEST(Paint, BlitCopiesWhatLandsInTheTargetAndTheClip) {
  const PixelImage source = Gradient(3, 2);
  const Rect all{0, 0, 2, 1};
  const BlitCase cases[] = {
      {"inside", all, {1, 1}, kWholeTarget},
      {"off the left", all, {-2, 1}, kWholeTarget},
      {"off the top", all, {1, -1}, kWholeTarget},
      {"off the right", all, {3, 0}, kWholeTarget},
      {"off the bottom", all, {0, 3}, kWholeTarget},
      {"off two edges", all, {-1, 3}, kWholeTarget},
      {"wholly left", all, {-3, 0}, kWholeTarget},
      {"wholly above", all, {0, -2}, kWholeTarget},
      {"wholly right", all, {5, 0}, kWholeTarget},
      {"wholly below", all, {0, 4}, kWholeTarget},
      {"far away", all, {-2000000000, 2000000000}, kWholeTarget},
      {"clipped on every side", all, {1, 1}, {2, 2, 2, 2}},
      {"clip beyond the target", all, {3, 2}, {-10, -10, 10, 10}},
      {"clip beside the copy", all, {0, 0}, {3, 0, 4, 3}},
      {"empty clip", all, {1, 1}, {2, 2, 1, 1}},
      {"part of the source", {1, 1, 2, 1}, {0, 0}, kWholeTarget},
      // Pixels of the region that its image lacks leave the target as it was.
      {"region off the source's top-left", {-1, -1, 1, 0}, {1, 1}, kWholeTarget},
      {"region beyond the source's right", {2, 0, 4, 1}, {0, 2}, kWholeTarget},
      {"region wholly off the source", {5, 5, 6, 6}, {0, 0}, kWholeTarget},
      {"inverted region", {2, 0, 1, 1}, {0, 0}, kWholeTarget},
  };
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(c.name);
    PixelImage image = Target();
    Blit(image, ImageView(source, c.from), c.at, c.clip);
    EXPECT_TRUE(SameBytes(image, ReferenceBlit(source, c)));
  }
}

TEST(Paint, BlitWithoutClipTakesTheWholeTarget) {
  const PixelImage source = Gradient(7, 6);
  PixelImage image = Target();
  Blit(image, source, {-1, -1});
  EXPECT_TRUE(SameBytes(image, ReferenceBlit(source, {"", {0, 0, 6, 5}, {-1, -1}, kWholeTarget})));
}

// The practice game draws its top bar's first row and copies it down.
TEST(Paint, BlitFromAnotherPartOfTheTarget) {
  PixelImage image = Gradient(4, 3);
  const PixelImage before = image;
  Blit(image, ImageView(image, {0, 0, 3, 0}), {0, 2});
  for (int32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(image.At(x, 2), before.At(x, 0));
    EXPECT_EQ(image.At(x, 1), before.At(x, 1));
  }
}

// --- half size, scaling and colours

TEST(Paint, HalfSizeAveragesEachBlockOfTwoByTwo) {
  const Color a = MakeColor(0, 10, 200);
  const Color b = MakeColor(4, 20, 201);
  const Color c = MakeColor(8, 30, 201);
  const Color d = MakeColor(9, 41, 201);
  const Color avg = MakeColor(5, 25, 200);  // each channel's sum divided by 4, rounded down
  const PixelImage even = ImageOf(4, 2,
                                  {a, b, d, d,  //
                                   c, d, d, d});
  const PixelImage odd = ImageOf(3, 3,
                                 {a, b, kInk,  //
                                  c, d, kInk,  //
                                  kInk, kInk, kInk});
  struct Case {
    const char* name;
    PixelImage source;
    Rect region;
    PixelImage want;
  };
  const Case cases[] = {
      {"even", even, {0, 0, 3, 1}, ImageOf(2, 1, {avg, d})},
      {"odd: the last row and column are left out", odd, {0, 0, 2, 2}, ImageOf(1, 1, {avg})},
      {"one column: blocks of its two pixels",
       ImageOf(1, 2, {a, c}),
       {0, 0, 0, 1},
       ImageOf(1, 1, {MakeColor(4, 20, 200)})},
      {"one pixel", ImageOf(1, 1, {b}), {0, 0, 0, 0}, ImageOf(1, 1, {b})},
      {"a region", even, {1, 0, 2, 1}, ImageOf(1, 1, {MakeColor(7, 35, 201)})},
      // A region's pixels off its image read black, as everywhere a view is read.
      {"a region off the image",
       ImageOf(1, 1, {MakeColor(8, 8, 8)}),
       {0, 0, 1, 1},
       ImageOf(1, 1, {MakeColor(2, 2, 2)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameBytes(HalfSize(ImageView(c.source, c.region)), c.want));
  }
  EXPECT_FALSE(HalfSize(PixelImage()).valid());
  EXPECT_FALSE(HalfSize(ImageView(even, {2, 0, 1, 1})).valid());
}

TEST(Paint, ScaleChannelsScalesAndClampsEveryChannel) {
  PixelImage image = ImageOf(2, 1, {MakeColor(255, 100, 1), MakeColor(0, 7, 200)});
  ScaleChannels(image, 2, 5);
  EXPECT_TRUE(SameBytes(image, ImageOf(2, 1, {MakeColor(102, 40, 0), MakeColor(0, 2, 80)})));
  ScaleChannels(image, 3, 1);  // brighter, clamped
  EXPECT_TRUE(SameBytes(image, ImageOf(2, 1, {MakeColor(255, 120, 0), MakeColor(0, 6, 240)})));
}

// Mix rounds towards its first colour, Blend to the nearest.
TEST(Paint, MixAndBlendRound) {
  const Color dark = MakeColor(0, 100, 7);
  const Color light = MakeColor(100, 0, 7);
  struct Case {
    int32_t b_per_255;
    double coverage;
    Color mixed;
    Color blended;
  };
  const Case cases[] = {
      {0, 0.0, dark, dark},
      {255, 1.0, light, light},
      {127, 127 / 255.0, MakeColor(49, 51, 7), MakeColor(50, 50, 7)},
      {51, 0.2, MakeColor(20, 80, 7), MakeColor(20, 80, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b_per_255);
    EXPECT_EQ(Mix(dark, light, c.b_per_255), c.mixed) << test::DescribeColor(Mix(dark, light, c.b_per_255));
    EXPECT_EQ(Blend(dark, light, c.coverage), c.blended)
        << test::DescribeColor(Blend(dark, light, c.coverage));
  }
  // Coverage beyond either end is held to it.
  EXPECT_EQ(Blend(dark, light, -0.5), dark);
  EXPECT_EQ(Blend(dark, light, 1.5), light);
}

}  // namespace
}  // namespace nimbo
