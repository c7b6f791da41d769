// The scanner's memo of recent searches against the plain matcher: an answer kept for a search
// that differs from the one asked shows as a wrong answer.
#include "screen/search_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../gfx/pixel_util.h"
#include "../gfx/reference_match.h"
#include "gfx/hash.h"

namespace nimbo {
namespace {

// Searches repeat with one change at a time (a pixel of the region or of the template, the
// region's place, the numbers), each compared with the reference.
TEST(SearchMemo, RepeatedSearchesFollowEveryChange) {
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
  SearchMemo memo;
  Rect rect{0, 0, 39, 29};
  int32_t tolerance = 1;
  int32_t percent = 10;
  for (int round = 0; round < 400; ++round) {
    switch (pick(0, 6)) {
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
      case 5:
        percent = pick(0, 30);
        break;
      default:  // now and then everything is forgotten
        if (pick(0, 3) == 0) memo.Clear();
        break;
    }
    const ImageView view(search, rect);
    const PixelImage copy = view.Copy();
    ASSERT_EQ(memo.Match(view, templ, tolerance, std::nullopt),
              test::ReferenceMatch(copy, templ, tolerance, std::nullopt))
        << "round " << round;
    ASSERT_EQ(memo.Match(view, templ, tolerance, percent),
              test::ReferenceMatch(copy, templ, tolerance, percent))
        << "round " << round << ", " << percent << "%";
  }
}

// The kept hash must follow a single changed pixel, a moved or resized region and a region
// reaching past the image's edge.
TEST(HashMemo, FollowsEveryChangeOfTheRegion) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  PixelImage image(50, 40, MakeColor(30, 60, 90));
  HashMemo memo;
  Rect rect{5, 5, 24, 19};
  for (int round = 0; round < 300; ++round) {
    switch (pick(0, 4)) {
      case 0:  // the same region again
        break;
      case 1:
        image.Set(pick(0, 49), pick(0, 39), static_cast<Color>(rng() & 0xFFFFFF));
        break;
      case 2: {  // elsewhere, now and then past the edges or inverted
        const int32_t x = pick(-5, 45);
        const int32_t y = pick(-5, 35);
        rect = {x, y, x + pick(-1, 20), y + pick(0, 15)};
        break;
      }
      case 3:
        memo.Clear();
        break;
      default: {  // one pixel of the region itself, where it lies on the image
        const Rect on{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, 49),
                      std::min(rect.bottom, 39)};
        if (on.left > on.right || on.top > on.bottom) break;
        const int32_t x = pick(on.left, on.right);
        const int32_t y = pick(on.top, on.bottom);
        image.Set(x, y, image.At(x, y) ^ 1);
        break;
      }
    }
    const ImageView view(image, rect);
    uint32_t expected = 0;
    HashBitmap(view.Copy(), &expected);
    ASSERT_EQ(memo.Hash(view), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace nimbo
