#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>

#include "gfx/geometry.h"
#include "gfx/match.h"
#include "pixel_util.h"
#include "reference_match.h"

namespace nimbo {
namespace {

using test::Gradient;
using test::ImageOf;
using test::Paste;
using test::ReferenceMatch;

const Color kWhite = MakeColor(0xFF, 0xFF, 0xFF);

// A 3 x 3 mark that white surroundings never match.
PixelImage Mark() {
  return Gradient(3, 3);
}

TEST(MatchTemplate, RasterOrderDecidesBetweenOccurrences) {
  struct Case {
    const char* name;
    std::vector<Point> placed;  // top-left corners of the copies
    int32_t width, height;
    std::optional<Point> centre;
  };
  const Case cases[] = {
      {"higher top row wins", {{6, 1}, {1, 3}}, 10, 8, Point{7, 2}},
      {"same rows: left wins", {{6, 2}, {2, 2}}, 10, 8, Point{3, 3}},
      {"one row higher beats far left", {{0, 4}, {7, 3}}, 10, 8, Point{8, 4}},
      {"template as large as the search: one position", {{0, 0}}, 3, 3, Point{1, 1}},
      {"absent", {}, 10, 8, std::nullopt},
  };
  for (const auto& c : cases) {
    PixelImage search(c.width, c.height, kWhite);
    for (const Point& p : c.placed) Paste(search, Mark(), p.x, p.y);
    EXPECT_EQ(MatchTemplate(search, Mark(), 0), c.centre) << c.name;
  }
}

TEST(MatchTemplate, CentreUsesIntegerHalves) {
  PixelImage search(40, 30, kWhite);
  Paste(search, Gradient(19, 19), 4, 6);
  EXPECT_EQ(MatchTemplate(search, Gradient(19, 19), 0), (Point{13, 15}));
  PixelImage tall(10, 10, kWhite);
  Paste(tall, Gradient(2, 5), 3, 1);
  EXPECT_EQ(MatchTemplate(tall, Gradient(2, 5), 0), (Point{4, 3}));
}

TEST(MatchTemplate, NothingFitsOrNothingToSearch) {
  EXPECT_EQ(MatchTemplate(Gradient(3, 3), Gradient(4, 3), 0), std::nullopt);
  EXPECT_EQ(MatchTemplate(Gradient(3, 3), Gradient(3, 4), 0), std::nullopt);
  EXPECT_EQ(MatchTemplate(PixelImage(), Gradient(1, 1), 0), std::nullopt);
  EXPECT_EQ(MatchTemplate(Gradient(3, 3), PixelImage(), 0), std::nullopt);
  EXPECT_EQ(MatchTemplatePercent(Gradient(3, 3), Gradient(4, 4), 0, 100), std::nullopt);
}

TEST(MatchTemplate, ToleranceIsPerChannelAndInclusive) {
  const Color base = MakeColor(100, 150, 200);
  const Color off_by_one[] = {MakeColor(101, 150, 200), MakeColor(100, 149, 200), MakeColor(100, 150, 201)};
  for (const Color pixel : off_by_one) {
    const PixelImage search = ImageOf(1, 1, {pixel});
    const PixelImage templ = ImageOf(1, 1, {base});
    EXPECT_EQ(MatchTemplate(search, templ, 0), std::nullopt) << std::hex << pixel;
    EXPECT_EQ(MatchTemplate(search, templ, 1), (Point{0, 0})) << std::hex << pixel;
  }
  // No distance across channels: all three off by the tolerance still pass.
  EXPECT_TRUE(MatchTemplate(ImageOf(1, 1, {MakeColor(110, 140, 210)}), ImageOf(1, 1, {base}), 10));
  // The extremes: 255 passes black against white, a negative tolerance passes nothing.
  EXPECT_TRUE(MatchTemplate(ImageOf(1, 1, {0}), ImageOf(1, 1, {kWhite}), 255));
  EXPECT_FALSE(MatchTemplate(ImageOf(1, 1, {base}), ImageOf(1, 1, {base}), -1));
}

// A 19 x 19 or 23 x 23 template placed in white, with `misses` of its pixels spoiled.
std::optional<Point> PercentMatchWithMisses(int32_t side, int32_t misses, int32_t percent) {
  const PixelImage templ = Gradient(side, side);
  PixelImage search(side + 6, side + 4, kWhite);
  PixelImage placed = templ;
  for (int32_t i = 0; i < misses; ++i) placed.Set(i % side, i / side, MakeColor(0xFF, 0, 0xFF));
  Paste(search, placed, 5, 2);
  return MatchTemplatePercent(search, templ, 0, percent);
}

TEST(MatchTemplatePercent, AllowanceTruncatesInSinglePrecision) {
  struct Case {
    int32_t side, misses, percent;
    bool found;
  };
  const Case cases[] = {
      {19, 36, 10, true}, {19, 37, 10, false}, {23, 79, 15, true},   {23, 80, 15, false},
      {19, 0, 0, true},   {19, 1, 0, false},   {19, 361, 100, true},
  };
  for (const auto& c : cases) {
    const auto found = PercentMatchWithMisses(c.side, c.misses, c.percent);
    EXPECT_EQ(found.has_value(), c.found)
        << c.side << "x" << c.side << " with " << c.misses << " misses at " << c.percent << "%";
  }
  // 100 % accepts the very first position.
  EXPECT_EQ(PercentMatchWithMisses(19, 361, 100), (Point{9, 9}));
  EXPECT_EQ(PercentMatchWithMisses(19, 36, 10), (Point{5 + 9, 2 + 9}));
}

// The differential tests run on every matcher path this machine has: the widest, and sixteen
// positions at a time (the Windows build's).
class MatchLanes : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { LimitMatchToSixteenLanes(GetParam()); }
  void TearDown() override { LimitMatchToSixteenLanes(false); }
};
INSTANTIATE_TEST_SUITE_P(Paths, MatchLanes, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Sixteen" : "Widest";
                         });

TEST_P(MatchLanes, AgreesWithTheReferenceOnRandomImages) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Few, close colours, so tolerance and allowance both decide.
  const Color palette[] = {MakeColor(10, 10, 10), MakeColor(12, 10, 9), MakeColor(10, 14, 10),
                           MakeColor(200, 0, 0)};
  auto random_image = [&](int32_t w, int32_t h) {
    PixelImage image(w, h);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) image.Set(x, y, palette[pick(0, 3)]);
    }
    return image;
  };
  for (int round = 0; round < 600; ++round) {
    const PixelImage search = random_image(pick(1, 40), pick(1, 30));
    const int32_t tw = pick(1, 8), th = pick(1, 8);
    PixelImage templ = random_image(tw, th);
    if (tw <= search.width() && th <= search.height() && pick(0, 2) > 0) {
      // Mostly a cut of the search image with a few pixels changed, so matches happen.
      const int32_t ox = pick(0, search.width() - tw), oy = pick(0, search.height() - th);
      for (int32_t y = 0; y < th; ++y) {
        for (int32_t x = 0; x < tw; ++x) templ.Set(x, y, search.At(ox + x, oy + y));
      }
      for (int n = pick(0, 3); n > 0; --n) templ.Set(pick(0, tw - 1), pick(0, th - 1), palette[pick(0, 3)]);
    }
    const int32_t tolerance = pick(0, 5);
    const int32_t percent = pick(0, 40);
    ASSERT_EQ(MatchTemplate(search, templ, tolerance), ReferenceMatch(search, templ, tolerance, std::nullopt))
        << "round " << round;
    ASSERT_EQ(MatchTemplatePercent(search, templ, tolerance, percent),
              ReferenceMatch(search, templ, tolerance, percent))
        << "round " << round << ", " << percent << "%";
  }
}

// The matcher tests many neighbouring positions at once: wide images give rows of several such
// groups and a ragged last one; flat backgrounds in the template's own colour keep positions
// alive for many pixels; allowances near and past what its counters hold take both paths; and
// regions leaving the image read black.
TEST_P(MatchLanes, AgreesWithTheReferenceOnWideAndFlatImages) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Color flat = MakeColor(0xF0, 0xE8, 0xD0);
  const Color palette[] = {flat, MakeColor(0xF0, 0xE8, 0xC8), MakeColor(0x20, 0x40, 0x60),
                           MakeColor(0, 0, 0)};
  for (int round = 0; round < 150; ++round) {
    const bool noisy = pick(0, 1) == 1;
    PixelImage search(pick(20, 140), pick(10, 50), flat);
    for (int32_t y = 0; y < search.height(); ++y) {
      for (int32_t x = 0; x < search.width(); ++x) {
        if (noisy ? pick(0, 3) == 0 : pick(0, 60) == 0) search.Set(x, y, palette[pick(0, 3)]);
      }
    }
    const int32_t tw = pick(1, 23), th = pick(1, 23);
    PixelImage templ(tw, th, flat);
    for (int n = pick(0, tw * th / 2); n > 0; --n)
      templ.Set(pick(0, tw - 1), pick(0, th - 1), palette[pick(0, 3)]);
    if (tw <= search.width() && th <= search.height() && pick(0, 1)) {
      // Planted once or twice, so the first in raster order must win.
      for (int n = pick(1, 2); n > 0; --n)
        Paste(search, templ, pick(0, search.width() - tw), pick(0, search.height() - th));
    }
    const int32_t tolerance = pick(0, 3) == 0 ? pick(0, 300) : pick(0, 12);
    const int32_t percent = pick(0, 3) == 0 ? pick(40, 100) : pick(0, 20);
    // Now and then a region reaching past the image's edges.
    const Rect rect = pick(0, 4) == 0 ? Rect{-pick(0, 5), -pick(0, 5), search.width() - 1 + pick(0, 5),
                                             search.height() - 1 + pick(0, 5)}
                                      : Rect{0, 0, search.width() - 1, search.height() - 1};
    const ImageView view(search, rect);
    const PixelImage copy = view.Copy();
    ASSERT_EQ(MatchTemplate(view, templ, tolerance), ReferenceMatch(copy, templ, tolerance, std::nullopt))
        << "round " << round << ", tolerance " << tolerance;
    ASSERT_EQ(MatchTemplatePercent(view, templ, tolerance, percent),
              ReferenceMatch(copy, templ, tolerance, percent))
        << "round " << round << ", tolerance " << tolerance << ", " << percent << "%";
  }
}

// The matcher keeps the answers of recent searches. Searches repeat here with one change at a
// time (a pixel of the region or of the template, the region's place, the numbers), each
// compared with the reference, so an answer kept for a search that differs shows.
TEST_P(MatchLanes, RepeatedSearchesFollowEveryChange) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Color palette[] = {MakeColor(10, 10, 10), MakeColor(12, 10, 9), MakeColor(200, 0, 0)};
  PixelImage search(60, 30, palette[0]);
  for (int n = 0; n < 300; ++n) search.Set(pick(0, 59), pick(0, 29), palette[pick(0, 2)]);
  PixelImage templ(6, 5);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 6; ++x) templ.Set(x, y, search.At(20 + x, 10 + y));
  }
  Rect rect{0, 0, 39, 29};
  int32_t tolerance = 1;
  int32_t percent = 10;
  for (int round = 0; round < 400; ++round) {
    switch (pick(0, 5)) {
      case 0:  // the same search again
        break;
      case 1:
        search.Set(pick(0, 59), pick(0, 29), palette[pick(0, 2)]);
        break;
      case 2:
        templ.Set(pick(0, 5), pick(0, 4), palette[pick(0, 2)]);
        break;
      case 3: {  // the same size elsewhere, now and then past the edges
        const int32_t dx = pick(-3, 23);
        rect = {dx, rect.top, dx + 39, rect.bottom};
        break;
      }
      case 4:
        tolerance = pick(0, 3);
        break;
      default:
        percent = pick(0, 30);
        break;
    }
    const ImageView view(search, rect);
    const PixelImage copy = view.Copy();
    ASSERT_EQ(MatchTemplate(view, templ, tolerance), ReferenceMatch(copy, templ, tolerance, std::nullopt))
        << "round " << round;
    ASSERT_EQ(MatchTemplatePercent(view, templ, tolerance, percent),
              ReferenceMatch(copy, templ, tolerance, percent))
        << "round " << round << ", " << percent << "%";
  }
}

TEST(CountPixels, ToleranceTable) {
  const Color want = 0x35C6F6;  // red F6, green C6, blue 35
  struct Case {
    Color pixel;
    int32_t tolerance;
    bool counted;
  };
  const Case cases[] = {
      {MakeColor(0xF6 + 9, 0xC6 - 30, 0x35 + 30), 30, true},
      {MakeColor(0xF6 - 31, 0xC6, 0x35), 30, false},
      {MakeColor(0xF6, 0xC6 + 31, 0x35), 30, false},
      {MakeColor(0xF6, 0xC6, 0x35 - 31), 30, false},
      {want, 0, true},
      {want + 1, 0, false},
      {want, -1, false},
      {0, 300, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountPixels(ImageOf(1, 1, {c.pixel}), want, c.tolerance), c.counted ? 1 : 0)
        << std::hex << c.pixel << " tolerance " << std::dec << c.tolerance;
  }
  EXPECT_EQ(CountPixels(ImageOf(3, 2, {want, 0, want, want, 0, 0}), want, 0), 3);
  EXPECT_EQ(CountPixels(PixelImage(), 0, 255), 0);
}

TEST(ColorBounds, AnchorLimitsTheBox) {
  const Color ink = MakeColor(0x20, 0x40, 0x60);
  PixelImage image(50, 12, kWhite);
  for (const Point p : {Point{5, 5}, Point{12, 6}, Point{40, 7}}) image.Set(p.x, p.y, ink);
  EXPECT_EQ(ColorBounds(image, ink, 0, 10), (Rect{5, 5, 12, 6}));
  EXPECT_EQ(ColorBounds(image, ink, 0, 0), (Rect{5, 5, 40, 7}));
  // The anchor is the first match in raster order, even at the far right.
  image.Set(45, 1, ink);
  EXPECT_EQ(ColorBounds(image, ink, 0, 10), (Rect{40, 1, 45, 7}));
  // The limit is per axis and inclusive: (40, 7) is 5 across and 6 down from the anchor.
  EXPECT_EQ(ColorBounds(image, ink, 0, 6), (Rect{40, 1, 45, 7}));
  EXPECT_EQ(ColorBounds(image, ink, 0, 5), (Rect{45, 1, 45, 1}));
  // Tolerance applies as in every colour test.
  EXPECT_EQ(ColorBounds(image, MakeColor(0x22, 0x40, 0x60), 1, 0), std::nullopt);
  EXPECT_EQ(ColorBounds(image, MakeColor(0x22, 0x40, 0x60), 2, 0), (Rect{5, 1, 45, 7}));
  EXPECT_EQ(ColorBounds(image, MakeColor(1, 2, 3), 0, 0), std::nullopt);
  EXPECT_EQ(ColorBounds(PixelImage(), ink, 0, 0), std::nullopt);
}

// The colour counters pass over sixteen pixels at a time: against the plain loops on random
// images whose rows hold several such groups and a ragged end.
TEST(ColourCounters, AgreeWithThePlainLoopsOnRandomImages) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    const Color want = MakeColor(static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255)),
                                 static_cast<uint8_t>(pick(0, 255)));
    const int32_t tolerance = pick(0, 4) == 0 ? pick(200, 300) : pick(0, 30);
    PixelImage image(pick(1, 70), pick(1, 12));
    for (int32_t y = 0; y < image.height(); ++y) {
      for (int32_t x = 0; x < image.width(); ++x) {
        const auto near = [&](uint8_t c) {
          return static_cast<uint8_t>(std::clamp(c + pick(-35, 35), 0, 255));
        };
        image.Set(x, y,
                  pick(0, 2) ? MakeColor(near(RedOf(want)), near(GreenOf(want)), near(BlueOf(want)))
                             : static_cast<Color>(rng() & 0xFFFFFF));
      }
    }
    const int32_t distance = pick(0, 1) ? 0 : pick(1, 20);
    int32_t count = 0;
    std::optional<Point> anchor;
    Rect box{};
    for (int32_t y = 0; y < image.height(); ++y) {
      for (int32_t x = 0; x < image.width(); ++x) {
        if (!ColorMatches(image.At(x, y), want, tolerance)) continue;
        ++count;
        if (!anchor) {
          anchor = Point{x, y};
          box = {x, y, x, y};
        } else if (distance == 0 ||
                   (std::abs(x - anchor->x) <= distance && std::abs(y - anchor->y) <= distance)) {
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                 std::max(box.bottom, y)};
        }
      }
    }
    ASSERT_EQ(CountPixels(image, want, tolerance), count) << "round " << round;
    const auto bounds = ColorBounds(image, want, tolerance, distance);
    ASSERT_EQ(bounds.has_value(), anchor.has_value()) << "round " << round;
    if (bounds) {
      ASSERT_EQ(*bounds, box) << "round " << round;
    }
  }
}

TEST(RectUtilities, IntegerHalvesTruncateTowardZero) {
  EXPECT_EQ(RectCenter({0, 0, 18, 18}), (Point{9, 9}));
  EXPECT_EQ(RectCenter({10, 20, 10, 20}), (Point{10, 20}));
  EXPECT_EQ(RectCenter({-5, -5, -4, -4}), (Point{-4, -4}));
  // An inverted rectangle: (5 - 10 + 1) / 2 is -2, not -3.
  EXPECT_EQ(RectCenter({10, 10, 5, 5}), (Point{8, 8}));
  EXPECT_EQ(GrowRect({5, 6, 7, 8}, 2), (Rect{3, 4, 9, 10}));
  EXPECT_EQ(GrowRect({5, 6, 7, 8}, -1), (Rect{6, 7, 6, 7}));
  EXPECT_EQ(ShiftRectY(Rect{1, 2, 3, 4}, -3), (Rect{1, -1, 3, 1}));
  EXPECT_EQ(RectAroundPoint(2, {10, 7}), (Rect{8, 5, 12, 9}));
  EXPECT_TRUE(PointInRect({1, 1, 3, 3}, {3, 1}));
  EXPECT_FALSE(PointInRect({1, 1, 3, 3}, {4, 1}));
  EXPECT_FALSE(PointInRect({1, 1, 3, 3}, {0, 3}));
}

}  // namespace
}  // namespace nimbo
