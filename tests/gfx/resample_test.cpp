// Scaling on tiny images with worked values, clipping, and the separable blend against a
// pixel-by-pixel reference on random images and ratios (seed printed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "gfx/resample.h"
#include "image_compare.h"
#include "pixel_util.h"

namespace nimbo {
namespace {

using test::ImageOf;

Color Grey(uint8_t v) {
  return MakeColor(v, v, v);
}

std::vector<Color> Greys(std::initializer_list<int> values) {
  std::vector<Color> out;
  for (int v : values) out.push_back(Grey(static_cast<uint8_t>(v)));
  return out;
}

// One row of greys scaled by num / den: the worked values of each filter, in every row the
// scaling gives.
TEST(Resample, OneRowWorkedValues) {
  struct Case {
    const char* what;
    std::vector<Color> row;
    int32_t num, den;
    ScaleFilter filter;
    std::vector<Color> want;
  };
  const Case cases[] = {
      // Target x shows source x * den / num (rounded down): 0, 0, 1.
      {"nearest 3/2", Greys({0, 90}), 3, 2, ScaleFilter::kNearest, Greys({0, 0, 90})},
      // The middle target pixel covers half of each source pixel.
      {"area 3/2", Greys({0, 90}), 3, 2, ScaleFilter::kArea, Greys({0, 45, 90})},
      // Two source pixels into one: their mean, rounded to the nearest.
      {"area 1/2", Greys({0, 100, 51, 50}), 1, 2, ScaleFilter::kArea, Greys({50, 51})},
      // Centres at -1/4, 1/4, 3/4 and 5/4 of the source: the edge repeats beyond it.
      {"bilinear 2/1", Greys({0, 100}), 2, 1, ScaleFilter::kBilinear, Greys({0, 25, 75, 100})},
      // The same ratio written larger changes nothing.
      {"bilinear 200/100", Greys({0, 100}), 200, 100, ScaleFilter::kBilinear, Greys({0, 25, 75, 100})},
      {"nearest 1/1", Greys({7, 8, 9}), 5, 5, ScaleFilter::kNearest, Greys({7, 8, 9})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelImage source = ImageOf(static_cast<int32_t>(c.row.size()), 1, c.row);
    const PixelImage scaled = Scaled(source, c.num, c.den, c.filter);
    std::vector<Color> rows;
    for (int32_t y = 0; y < scaled.height(); ++y) rows.insert(rows.end(), c.want.begin(), c.want.end());
    EXPECT_TRUE(
        test::ImagesEqual(scaled, ImageOf(static_cast<int32_t>(c.want.size()), scaled.height(), rows)));
  }
}

// The middle pixel of a 2 x 2 chequer at 3/2 takes a quarter of each source pixel.
TEST(Resample, AreaWeighsBothDirections) {
  const PixelImage chequer = ImageOf(2, 2, {Grey(0), Grey(200), Grey(100), Grey(40)});
  const PixelImage scaled = Scaled(chequer, 3, 2, ScaleFilter::kArea);
  ASSERT_EQ(scaled.width(), 3);
  ASSERT_EQ(scaled.height(), 3);
  EXPECT_EQ(scaled.At(1, 1), Grey(85));   // (0 + 200 + 100 + 40) / 4
  EXPECT_EQ(scaled.At(1, 0), Grey(100));  // (0 + 200) / 2
  EXPECT_EQ(scaled.At(2, 2), Grey(40));
}

TEST(Resample, PaintsOnlyInsideTheClipAndTheScaledSource) {
  const PixelImage source = ImageOf(2, 1, {Grey(10), Grey(20)});
  PixelImage target(6, 2, Grey(99));
  // At 2/1 the source covers x 1 to 4 of row 1; the clip leaves out x 1.
  ScaledBlit(target, source, {1, 1}, {2, 0, 5, 1}, 2, 1, ScaleFilter::kNearest);
  const PixelImage want = ImageOf(6, 2,
                                  {Grey(99), Grey(99), Grey(99), Grey(99), Grey(99), Grey(99),  //
                                   Grey(99), Grey(99), Grey(10), Grey(20), Grey(20), Grey(99)});
  EXPECT_TRUE(test::ImagesEqual(target, want));
}

TEST(Resample, ViewOffItsImageReadsBlack) {
  const PixelImage source = ImageOf(1, 1, {Grey(50)});
  const PixelImage want = ImageOf(2, 1, {Grey(0), Grey(50)});
  EXPECT_TRUE(test::ImagesEqual(Scaled(ImageView(source, {-1, 0, 0, 0}), 1, 1, ScaleFilter::kNearest), want));
}

TEST(Resample, RatioThatIsNotPositivePaintsNothing) {
  const PixelImage source = ImageOf(1, 1, {Grey(50)});
  EXPECT_FALSE(Scaled(source, 0, 1, ScaleFilter::kArea).valid());
  EXPECT_FALSE(Scaled(source, 1, -1, ScaleFilter::kArea).valid());
  PixelImage target(2, 2, Grey(7));
  ScaledBlit(target, source, {0, 0}, {0, 0, 1, 1}, -2, 1, ScaleFilter::kNearest);
  EXPECT_EQ(target, PixelImage(2, 2, Grey(7)));
}

// The slow reference: every target pixel blends its source pixels at once, with the weights
// written out from the filters' definitions, in exact rational arithmetic.
struct Weight {
  int32_t source;
  int64_t weight;
};

std::vector<Weight> ReferenceWeights(int32_t t, int32_t length, int64_t num, int64_t den,
                                     ScaleFilter filter) {
  const int64_t g = std::gcd(num, den);
  num /= g;
  den /= g;
  std::vector<Weight> out;
  switch (filter) {
    case ScaleFilter::kArea:
      // Target [t, t + 1) is source [t * den / num, (t + 1) * den / num); times num * den.
      for (int32_t i = 0; i < length; ++i) {
        const int64_t overlap = std::min((t + 1) * den, (i + 1) * num) - std::max(t * den, i * num);
        if (overlap > 0) out.push_back({i, overlap});
      }
      break;
    case ScaleFilter::kBilinear: {
      // Centre (t + 1/2) * den / num - 1/2, in 256ths, rounded down, at least 0.
      const int64_t twice = (2 * t + 1) * den - num;  // times 2 * num
      int64_t at = twice < 0 ? 0 : twice * 256 / (2 * num);
      if (at / 256 >= length - 1) at = int64_t{length - 1} * 256;
      out.push_back({static_cast<int32_t>(at / 256), 256 - at % 256});
      if (at % 256 != 0) out.push_back({static_cast<int32_t>(at / 256 + 1), at % 256});
      break;
    }
    default:
      out.push_back({static_cast<int32_t>(std::min<int64_t>(t * den / num, length - 1)), 1});
      break;
  }
  return out;
}

PixelImage ReferenceScaled(const PixelImage& source, int32_t num, int32_t den, ScaleFilter filter,
                           int32_t width, int32_t height) {
  PixelImage out(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const auto down = ReferenceWeights(y, source.height(), num, den, filter);
    for (int32_t x = 0; x < width; ++x) {
      const auto across = ReferenceWeights(x, source.width(), num, den, filter);
      int64_t sum[3] = {0, 0, 0};
      int64_t total = 0;
      for (const Weight& r : down) {
        for (const Weight& c : across) {
          const Color p = source.At(c.source, r.source);
          const int64_t w = r.weight * c.weight;
          sum[0] += w * RedOf(p);
          sum[1] += w * GreenOf(p);
          sum[2] += w * BlueOf(p);
          total += w;
        }
      }
      const auto channel = [&](int k) { return static_cast<uint8_t>((sum[k] + total / 2) / total); };
      out.Set(x, y, MakeColor(channel(0), channel(1), channel(2)));
    }
  }
  return out;
}

TEST(Resample, SeparableBlendEqualsThePixelByPixelReference) {
  const uint32_t seed = test::FreshSeed();
  std::printf("seed %u (NIMBO_SEED=%u repeats it)\n", seed, seed);
  std::mt19937 rng(seed);
  for (int round = 0; round < 60; ++round) {
    const auto w = static_cast<int32_t>(1 + rng() % 9);
    const auto h = static_cast<int32_t>(1 + rng() % 9);
    PixelImage source(w, h);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x)
        source.Set(
            x, y,
            MakeColor(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())));
    }
    const auto num = static_cast<int32_t>(1 + rng() % 400);
    const auto den = static_cast<int32_t>(1 + rng() % 300);
    for (ScaleFilter filter : {ScaleFilter::kNearest, ScaleFilter::kArea, ScaleFilter::kBilinear}) {
      SCOPED_TRACE(::testing::Message()
                   << "seed " << seed << ", round " << round << ", " << w << " x " << h << " at " << num
                   << "/" << den << ", filter " << static_cast<int>(filter));
      const PixelImage scaled = Scaled(source, num, den, filter);
      ASSERT_TRUE(scaled.valid());
      EXPECT_TRUE(test::ImagesEqual(
          scaled, ReferenceScaled(source, num, den, filter, scaled.width(), scaled.height())));
    }
  }
}

}  // namespace
}  // namespace nimbo
