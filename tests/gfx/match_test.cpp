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

const char* PathName(MatchPath path) {
  switch (path) {
    case MatchPath::kScalar:
      return "Scalar";
    case MatchPath::kSse2:
      return "Sse2";
    case MatchPath::kAvx2:
      return "Avx2";
  }
  return "?";
}

bool Available(MatchPath path) {
  const auto paths = AvailableMatchPaths();
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The differential tests run on each matcher path: the scalar one, sixteen positions at a time
// (the Windows build's widest) and thirty-two; a path the machine lacks is skipped.
class MatchPaths : public testing::TestWithParam<MatchPath> {
 protected:
  void SetUp() override {
    if (!Available(GetParam())) GTEST_SKIP() << PathName(GetParam()) << " is not on this machine";
  }
};
INSTANTIATE_TEST_SUITE_P(Paths, MatchPaths,
                         testing::Values(MatchPath::kScalar, MatchPath::kSse2, MatchPath::kAvx2),
                         [](const testing::TestParamInfo<MatchPath>& info) { return PathName(info.param); });

TEST_P(MatchPaths, AgreesWithTheReferenceOnRandomImages) {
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
    ASSERT_EQ(MatchTemplate(search, templ, tolerance, GetParam()),
              ReferenceMatch(search, templ, tolerance, std::nullopt))
        << "round " << round;
    ASSERT_EQ(MatchTemplatePercent(search, templ, tolerance, percent, GetParam()),
              ReferenceMatch(search, templ, tolerance, percent))
        << "round " << round << ", " << percent << "%";
  }
}

// The matcher tests many neighbouring positions at once: wide images give rows of several such
// groups and a ragged last one; flat backgrounds in the template's own colour keep positions
// alive for many pixels; allowances near and past what its counters hold take both paths; and
// regions leaving the image read black.
TEST_P(MatchPaths, AgreesWithTheReferenceOnWideAndFlatImages) {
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
    ASSERT_EQ(MatchTemplate(view, templ, tolerance, GetParam()),
              ReferenceMatch(copy, templ, tolerance, std::nullopt))
        << "round " << round << ", tolerance " << tolerance;
    ASSERT_EQ(MatchTemplatePercent(view, templ, tolerance, percent, GetParam()),
              ReferenceMatch(copy, templ, tolerance, percent))
        << "round " << round << ", tolerance " << tolerance << ", " << percent << "%";
  }
}

// One search per case, on every path the machine has, against the scalar path: widths around
// the vector lengths (16 and 32 positions), templates at the edges and corners of the region and
// across the edge of the image, allowances on both sides of what the vector counters hold, and
// the tolerances that pass everything or nothing. The colour counters run over the same regions.
// The best candidate explains a search's answer: the fewest failing pixels anywhere, first in
// raster order among equals, and the matcher accepts a position exactly when its count is
// within the allowance. Held to a count of every position through the shared colour test.
TEST(BestCandidate, AgreesWithCountsOfEveryPositionOnRandomImages) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Color palette[] = {MakeColor(10, 10, 10), MakeColor(12, 10, 9), MakeColor(200, 0, 0)};
  auto random_image = [&](int32_t w, int32_t h) {
    PixelImage image(w, h);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) image.Set(x, y, palette[pick(0, 2)]);
    }
    return image;
  };
  for (int round = 0; round < 300; ++round) {
    const PixelImage search = random_image(pick(1, 24), pick(1, 18));
    const int32_t tw = pick(1, 6), th = pick(1, 6);
    const PixelImage templ = random_image(tw, th);
    const int32_t tolerance = pick(0, 3);
    std::optional<Candidate> want;
    std::optional<Candidate> want_outside;
    const Rect except = RectAroundPoint(1, {search.width() / 2, search.height() / 2});
    for (int32_t oy = 0; oy + th <= search.height(); ++oy) {
      for (int32_t ox = 0; ox + tw <= search.width(); ++ox) {
        int32_t misses = 0;
        for (int32_t y = 0; y < th; ++y) {
          for (int32_t x = 0; x < tw; ++x)
            misses += ColorMatches(search.At(ox + x, oy + y), templ.At(x, y), tolerance) ? 0 : 1;
        }
        ASSERT_EQ(CountMisses(search, templ, tolerance, ox, oy), misses) << "round " << round;
        const Point centre{ox + tw / 2, oy + th / 2};
        if (!want || misses < want->misses) want = Candidate{centre, misses};
        if (!PointInRect(except, centre) && (!want_outside || misses < want_outside->misses))
          want_outside = Candidate{centre, misses};
        // One position alone: found exactly when its count is within the allowance.
        const int32_t percent = pick(0, 60);
        const ImageView here(search, {ox, oy, ox + tw - 1, oy + th - 1});
        ASSERT_EQ(MatchTemplatePercent(here, templ, tolerance, percent).has_value(),
                  misses <= AllowedMisses(percent, tw * th))
            << "round " << round;
      }
    }
    const auto got = BestCandidate(search, templ, tolerance);
    ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round;
    if (!got) continue;
    EXPECT_EQ(got->centre, want->centre) << "round " << round;
    EXPECT_EQ(got->misses, want->misses) << "round " << round;
    // Giving up at a count drops exactly the positions that fail that often.
    const int32_t give_up_at = pick(0, tw * th + 1);
    const auto near = BestCandidate(search, templ, tolerance, nullptr, give_up_at);
    ASSERT_EQ(near.has_value(), want->misses < give_up_at) << "round " << round;
    if (near) {
      EXPECT_EQ(near->centre, want->centre) << "round " << round;
    }
    const auto outside = BestCandidate(search, templ, tolerance, &except);
    ASSERT_EQ(outside.has_value(), want_outside.has_value()) << "round " << round;
    if (outside) {
      EXPECT_EQ(outside->centre, want_outside->centre) << "round " << round;
      EXPECT_EQ(outside->misses, want_outside->misses) << "round " << round;
    }
  }
}

TEST(BestCandidate, TemplateThatDoesNotFitHasNone) {
  const PixelImage search = Gradient(4, 4);
  EXPECT_FALSE(BestCandidate(search, Gradient(5, 2), 0));
  EXPECT_EQ(CountMisses(search, Gradient(2, 2), 0, 3, 0), -1);
  // A region leaving the image reads black there, as the searches read it.
  const PixelImage black(2, 2, MakeColor(0, 0, 0));
  const auto best = BestCandidate(ImageView(search, {3, 3, 6, 6}), black, 0);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->misses, 0);
  EXPECT_EQ(best->centre, (Point{2, 1}));  // the first all-black place: view columns 1-2, rows 0-1
}

TEST(MatchPathTable, EveryPathGivesTheScalarAnswers) {
  enum Found { kAtCopy, kFirstPosition, kNowhere };
  struct Case {
    const char* name;
    int32_t image_width, image_height;
    Rect region;  // in the image; may leave it
    int32_t templ_width, templ_height;
    Point copy;       // top-left corner of the template's copy in the region
    int32_t spoiled;  // pixels of the copy changed
    int32_t tolerance;
    std::optional<int32_t> percent;
    Found found;
  };
  const Case cases[] = {
      {"one pixel", 1, 1, {0, 0, 0, 0}, 1, 1, {0, 0}, 0, 0, {}, kAtCopy},
      {"width 15, right edge", 15, 4, {0, 0, 14, 3}, 3, 2, {12, 1}, 0, 0, {}, kAtCopy},
      {"width 16, last column", 16, 3, {0, 0, 15, 2}, 1, 1, {15, 2}, 0, 0, {}, kAtCopy},
      {"width 17, last position", 17, 5, {0, 0, 16, 4}, 2, 3, {15, 2}, 0, 0, {}, kAtCopy},
      {"width 32, last position", 32, 4, {0, 0, 31, 3}, 1, 1, {31, 3}, 0, 0, {}, kAtCopy},
      {"width 33, right edge", 33, 6, {0, 0, 32, 5}, 5, 5, {28, 1}, 0, 30, {}, kAtCopy},
      {"width 47, last position", 47, 9, {0, 0, 46, 8}, 4, 3, {43, 6}, 0, 0, 10, kAtCopy},
      {"width 64, last position", 64, 3, {0, 0, 63, 2}, 2, 2, {62, 1}, 0, 0, 25, kAtCopy},
      {"width 65, template of 17", 65, 7, {0, 0, 64, 6}, 17, 2, {48, 5}, 0, 2, {}, kAtCopy},
      {"width 97, template of 33", 97, 5, {0, 0, 96, 4}, 33, 3, {64, 2}, 0, 0, {}, kAtCopy},
      {"as wide as the region", 31, 6, {0, 0, 30, 5}, 31, 2, {0, 4}, 0, 0, {}, kAtCopy},
      {"as large as the region", 19, 19, {0, 0, 18, 18}, 19, 19, {0, 0}, 0, 0, 15, kAtCopy},
      {"only a spoiled copy", 40, 8, {0, 0, 39, 7}, 3, 3, {20, 4}, 1, 0, {}, kNowhere},
      {"odd region inside the image", 50, 20, {7, 3, 37, 16}, 5, 4, {26, 10}, 0, 0, {}, kAtCopy},
      // Regions that leave the image, with the copy across its edge.
      {"past the right edge", 30, 10, {10, 2, 41, 9}, 6, 4, {17, 3}, 0, 0, {}, kAtCopy},
      {"before the left and top edges", 20, 12, {-5, -3, 14, 8}, 4, 4, {3, 1}, 0, 0, 10, kAtCopy},
      {"past the bottom edge", 21, 9, {0, 4, 20, 12}, 3, 2, {18, 4}, 0, 0, {}, kAtCopy},
      // Allowances: 10 % of 99 pixels is 9; 86 % of 289 is 248, which the vector counters hold,
      // and 87 % is 251, which they do not.
      {"9 spoiled, 9 allowed", 97, 5, {0, 0, 96, 4}, 33, 3, {40, 1}, 9, 0, 10, kAtCopy},
      {"10 spoiled, 9 allowed", 97, 5, {0, 0, 96, 4}, 33, 3, {40, 1}, 10, 0, 10, kNowhere},
      {"248 spoiled, 248 allowed", 40, 20, {0, 0, 39, 19}, 17, 17, {20, 2}, 248, 0, 86, kAtCopy},
      {"249 spoiled, 248 allowed", 40, 20, {0, 0, 39, 19}, 17, 17, {20, 2}, 249, 0, 86, kNowhere},
      {"251 spoiled, 251 allowed", 40, 20, {0, 0, 39, 19}, 17, 17, {20, 2}, 251, 0, 87, kAtCopy},
      {"252 spoiled, 251 allowed", 40, 20, {0, 0, 39, 19}, 17, 17, {20, 2}, 252, 0, 87, kNowhere},
      // Tolerances that pass every pixel or none.
      {"tolerance 300", 23, 5, {0, 0, 22, 4}, 3, 3, {10, 1}, 0, 300, {}, kFirstPosition},
      {"tolerance -1", 23, 5, {0, 0, 22, 4}, 3, 3, {10, 1}, 0, -1, 50, kNowhere},
      {"tolerance -1, all allowed", 23, 5, {0, 0, 22, 4}, 3, 3, {10, 1}, 0, -1, 100, kFirstPosition},
  };
  std::mt19937 rng(7);
  auto channel = [&rng](int lo, int hi) {
    return static_cast<uint8_t>(std::uniform_int_distribution<int>(lo, hi)(rng));
  };
  // The background's channels stay below 101 and the template's above 139, so that within the
  // tolerances used here only the copy matches.
  auto background = [&] { return MakeColor(channel(0, 100), channel(0, 100), channel(0, 100)); };
  auto ink = [&] { return MakeColor(channel(140, 255), channel(140, 255), channel(140, 255)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The region is drawn whole, then what lies outside the image is made black, as the view
    // reads it; the template is cut from the drawing, so a copy across the edge is black there.
    const int32_t width = c.region.right - c.region.left + 1, height = c.region.bottom - c.region.top + 1;
    PixelImage drawing(width, height);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) drawing.Set(x, y, background());
    }
    PixelImage templ(c.templ_width, c.templ_height);
    for (int32_t y = 0; y < templ.height(); ++y) {
      for (int32_t x = 0; x < templ.width(); ++x) templ.Set(x, y, ink());
    }
    Paste(drawing, templ, c.copy.x, c.copy.y);
    PixelImage image(c.image_width, c.image_height, MakeColor(0x10, 0x20, 0x30));
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const int32_t ix = c.region.left + x, iy = c.region.top + y;
        if (image.Contains(ix, iy)) {
          image.Set(ix, iy, drawing.At(x, y));
        } else {
          drawing.Set(x, y, 0);
        }
      }
    }
    for (int32_t y = 0; y < templ.height(); ++y) {
      for (int32_t x = 0; x < templ.width(); ++x) templ.Set(x, y, drawing.At(c.copy.x + x, c.copy.y + y));
    }
    // Spoiled in the image, in raster order over the copy.
    for (int32_t i = 0; i < c.spoiled; ++i) {
      const int32_t ix = c.region.left + c.copy.x + i % templ.width();
      const int32_t iy = c.region.top + c.copy.y + i / templ.width();
      ASSERT_TRUE(image.Contains(ix, iy)) << "spoil only pixels inside the image";
      image.Set(ix, iy, background());
    }
    const ImageView view(image, c.region);
    const auto search = [&](MatchPath path) {
      return c.percent ? MatchTemplatePercent(view, templ, c.tolerance, *c.percent, path)
                       : MatchTemplate(view, templ, c.tolerance, path);
    };
    const auto scalar = search(MatchPath::kScalar);
    const Point centre{templ.width() / 2, templ.height() / 2};
    const std::optional<Point> expected = c.found == kAtCopy
                                              ? std::optional(Point{c.copy.x + centre.x, c.copy.y + centre.y})
                                          : c.found == kFirstPosition ? std::optional(centre)
                                                                      : std::nullopt;
    ASSERT_EQ(scalar, expected) << "the scalar path";
    const Color color = templ.At(0, 0);
    const int32_t tolerance = std::max(c.tolerance, 0);
    for (const MatchPath path : AvailableMatchPaths()) {
      EXPECT_EQ(search(path), scalar) << PathName(path);
      EXPECT_EQ(CountPixels(view, color, tolerance, path),
                CountPixels(view, color, tolerance, MatchPath::kScalar))
          << PathName(path);
      for (const int32_t distance : {0, 5}) {
        EXPECT_EQ(ColorBounds(view, color, tolerance, distance, path),
                  ColorBounds(view, color, tolerance, distance, MatchPath::kScalar))
            << PathName(path) << ", distance " << distance;
      }
    }
  }
}

// The native build on x86-64 carries the vector kernels; a build that lost them would pass
// every other test, only slowly.
TEST(MatchPathTable, TheBuildHasTheVectorKernelsTheProcessorRuns) {
  EXPECT_EQ(AvailableMatchPaths().front(), MatchPath::kScalar);
  EXPECT_EQ(AvailableMatchPaths().back(), BestMatchPath());
#if defined(__x86_64__)
  EXPECT_GE(BestMatchPath(), MatchPath::kSse2) << "no NIMBO_MATCH_SSE2 from the build";
  EXPECT_EQ(BestMatchPath() == MatchPath::kAvx2, __builtin_cpu_supports("avx2") != 0)
      << "NIMBO_MATCH_AVX2 from the build, or the processor check";
#endif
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
TEST_P(MatchPaths, ColourCountersAgreeWithThePlainLoopsOnRandomImages) {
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
    ASSERT_EQ(CountPixels(image, want, tolerance, GetParam()), count) << "round " << round;
    const auto bounds = ColorBounds(image, want, tolerance, distance, GetParam());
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
