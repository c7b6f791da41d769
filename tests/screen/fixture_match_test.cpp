// The template matcher against the plain one on the scan fixtures: the practice game's own
// screens and reference pictures, around the places where the pictures show and in seeded
// regions elsewhere, at the tolerances and allowances the scan uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "../gfx/pixel_util.h"
#include "../gfx/reference_match.h"
#include "gfx/match.h"
#include "linux/embedded_resources.h"
#include "linux/image_file.h"

namespace nimbo {
namespace {

TEST(MatchTemplate, AgreesWithTheReferenceOnTheScanFixtures) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  linux_backend::EmbeddedResources refs;
  const int ids[] = {157, 298, 303, 306, 309, 312, 313, 315, 320, 324, 328, 986, 988, 989};
  const int32_t tolerances[] = {0, 25, 45, 95, 165};
  const int32_t percents[] = {0, 8, 10, 15};
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(NIMBO_SOURCE_DIR "/tests/fixtures/scan")) {
    if (entry.path().extension() != ".png") continue;
    const auto decoded = linux_backend::LoadImageFile(entry.path().string());
    ASSERT_TRUE(decoded.ok()) << entry.path() << ": " << decoded.error;
    const PixelImage& frame = decoded.image;
    for (const int id : ids) {
      SCOPED_TRACE(entry.path().filename().string() + ", reference " + std::to_string(id));
      const auto templ = refs.Bitmap(id);
      ASSERT_TRUE(templ.has_value());
      const int32_t tolerance = tolerances[pick(0, 4)];
      const int32_t percent = percents[pick(0, 3)];
      // Where the picture shows, if it does, and one seeded region of the screen.
      std::vector<Rect> rects;
      if (const auto at = MatchTemplatePercent(frame, *templ, 25, 10)) {
        rects.push_back({at->x - templ->width() - pick(0, 30), at->y - templ->height() - pick(0, 30),
                         at->x + templ->width() + pick(0, 30), at->y + templ->height() + pick(0, 30)});
      }
      const int32_t left = pick(0, frame.width() - 1), top = pick(0, frame.height() - 1);
      rects.push_back({left, top, left + pick(20, 160), top + pick(20, 100)});
      for (const Rect& rect : rects) {
        const ImageView view(frame, rect);
        const PixelImage copy = view.Copy();
        const auto expected = test::ReferenceMatch(copy, *templ, tolerance, percent);
        found += expected.has_value();
        ASSERT_EQ(MatchTemplatePercent(view, *templ, tolerance, percent), expected)
            << "tolerance " << tolerance << ", " << percent << "%, rect " << rect.left << "," << rect.top;
        ASSERT_EQ(MatchTemplate(view, *templ, tolerance),
                  test::ReferenceMatch(copy, *templ, tolerance, std::nullopt))
            << "tolerance " << tolerance << ", rect " << rect.left << "," << rect.top;
      }
    }
  }
  EXPECT_GT(found, 20);  // the pictures are found, not only missed
}

}  // namespace
}  // namespace nimbo
