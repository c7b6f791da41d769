#include <gtest/gtest.h>

#include "image_compare.h"
#include "sim/image_canvas.h"

namespace nimbo::sim {
namespace {

constexpr Color kRed = MakeColor(200, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 100);
constexpr Color kGrey = MakeColor(50, 50, 50);
constexpr Color kWhite = ui::kTransparentWhite;

// Builds an image from rows of letters: r red, b blue, w white, g grey.
PixelImage Picture(std::initializer_list<const char*> rows) {
  const int32_t w = static_cast<int32_t>(std::string_view(*rows.begin()).size());
  PixelImage img(w, static_cast<int32_t>(rows.size()));
  int32_t y = 0;
  for (const char* row : rows) {
    for (int32_t x = 0; x < w; ++x) {
      img.Set(x, y, row[x] == 'r' ? kRed : row[x] == 'b' ? kBlue : row[x] == 'w' ? kWhite : kGrey);
    }
    ++y;
  }
  return img;
}

TEST(ImageCanvas, WhitePixelsAreTransparent) {
  PixelImage target = Picture({"gggg", "gggg", "gggg"});
  ImageCanvas(target).DrawTransparent(Picture({"rw", "wb"}), {1, 1});
  EXPECT_TRUE(test::ImagesEqual(target, Picture({"gggg", "grgg", "ggbg"})));
  // Off the edges nothing is written and nothing breaks.
  ImageCanvas(target).DrawTransparent(Picture({"bb", "bb"}), {3, -1});
  EXPECT_TRUE(test::ImagesEqual(target, Picture({"gggb", "grgg", "ggbg"})));
}

TEST(ImageCanvas, StretchAveragesAndKeepsWhiteTransparent) {
  // Down: each target pixel averages its area without the white pixels; a white centre
  // leaves the target as it was.
  PixelImage target = Picture({"ggg"});
  ImageCanvas(target).StretchTransparent(Picture({"rrbbww", "rbbbww"}), {0, 0}, 3, 1);
  EXPECT_EQ(target.At(0, 0), MakeColor(150, 0, 25));
  EXPECT_EQ(target.At(1, 0), kBlue);
  EXPECT_EQ(target.At(2, 0), kGrey);
  // Up: every picture pixel becomes a block.
  PixelImage big = Picture({"gggg", "gggg"});
  ImageCanvas(big).StretchTransparent(Picture({"rw"}), {0, 0}, 4, 2);
  EXPECT_TRUE(test::ImagesEqual(big, Picture({"rrgg", "rrgg"})));
}

TEST(ImageCanvas, CopyAndFillAreClipped) {
  PixelImage target = Picture({"ggg", "ggg"});
  ImageCanvas canvas(target);
  canvas.Copy(Picture({"rb", "br"}), {1, 0}, {-1, 0}, 3, 3);
  // Source column 1 lands on target column -1 (clipped); column 2 does not exist.
  EXPECT_TRUE(test::ImagesEqual(target, Picture({"ggg", "ggg"})));
  canvas.Copy(Picture({"rb", "br"}), {0, 0}, {1, 1}, 2, 2);
  EXPECT_TRUE(test::ImagesEqual(target, Picture({"ggg", "grb"})));
  canvas.Fill({-5, -5, 2, 1}, kWhite);  // right and bottom are outside the rectangle
  EXPECT_TRUE(test::ImagesEqual(target, Picture({"wwg", "grb"})));
}

TEST(ImageCanvas, TextIsPlacedInItsRectangle) {
  auto ink_bounds = [](const PixelImage& img) {
    Rect r{img.width(), img.height(), -1, -1};
    for (int32_t y = 0; y < img.height(); ++y) {
      for (int32_t x = 0; x < img.width(); ++x) {
        if (img.At(x, y) != kGrey)
          r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
      }
    }
    return r;
  };
  PixelImage left(100, 40, kGrey);
  ImageCanvas(left).DrawText("Games: 3", {9, 5, 60, 20}, ui::Font{}, kRed, ui::TextPlacement::kTopLeft);
  const Rect l = ink_bounds(left);
  EXPECT_EQ(l.left, 9);
  EXPECT_GE(l.top, 5);
  EXPECT_LE(l.top, 7);

  PixelImage centred(100, 40, kGrey);
  ImageCanvas(centred).DrawText("HI", {0, 0, 100, 40}, ui::Font{"Arial", 20, 700}, kRed,
                                ui::TextPlacement::kCentered);
  const Rect c = ink_bounds(centred);
  EXPECT_LE(std::abs((c.left + c.right) - 99), 2);
  EXPECT_LE(std::abs((c.top + c.bottom) - 39), 6);  // descender rows are part of the line
  EXPECT_GE(c.bottom - c.top + 1, 14);              // doubled for a 20-pixel font
}

}  // namespace
}  // namespace nimbo::sim
