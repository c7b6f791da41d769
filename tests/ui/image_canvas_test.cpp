#include <gtest/gtest.h>

#include <random>

#include "gfx/pixel_util.h"
#include "image_compare.h"
#include "ui/image_canvas.h"

namespace nimbo::ui {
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
  // Up by 3/2: the middle row's box is the white top pixel while its centre is the red one
  // (this divided by zero); it shows the centre.
  PixelImage column = Picture({"g", "g", "g"});
  ImageCanvas(column).StretchTransparent(Picture({"w", "r"}), {0, 0}, 1, 3);
  EXPECT_TRUE(test::ImagesEqual(column, Picture({"g", "r", "r"})));
  // Drawn again with only that centre changed: the middle row follows it.
  ImageCanvas(column).StretchTransparent(Picture({"w", "b"}), {0, 0}, 1, 3);
  EXPECT_TRUE(test::ImagesEqual(column, Picture({"g", "b", "b"})));
}

// The stretch pixel by pixel: the reference for the kept, row by row one.
void LiteralStretch(PixelImage& target, const PixelImage& picture, Point at, int32_t width, int32_t height) {
  const int64_t pw = picture.width();
  const int64_t ph = picture.height();
  for (int32_t ty = 0; ty < height; ++ty) {
    const int32_t y0 = static_cast<int32_t>(ty * ph / height);
    const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>((ty + 1) * ph / height));
    const int32_t cy = static_cast<int32_t>((2 * ty + 1) * ph / (2 * height));
    for (int32_t tx = 0; tx < width; ++tx) {
      const int32_t x0 = static_cast<int32_t>(tx * pw / width);
      const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>((tx + 1) * pw / width));
      const int32_t cx = static_cast<int32_t>((2 * tx + 1) * pw / (2 * width));
      if (picture.At(cx, cy) == kWhite) continue;
      uint32_t red = 0, green = 0, blue = 0, count = 0;
      for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
          const Color c = picture.At(x, y);
          if (c == kWhite) continue;
          red += RedOf(c);
          green += GreenOf(c);
          blue += BlueOf(c);
          ++count;
        }
      }
      const Color shown =
          count == 0 ? picture.At(cx, cy)
                     : MakeColor(static_cast<uint8_t>(red / count), static_cast<uint8_t>(green / count),
                                 static_cast<uint8_t>(blue / count));
      if (target.Contains(at.x + tx, at.y + ty)) target.Set(at.x + tx, at.y + ty, shown);
    }
  }
}

TEST(ImageCanvas, StretchMatchesThePixelByPixelStretch) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  struct Case {
    int32_t picture_w, picture_h, width, height;
    Point at;
  };
  // The board picture shrunk into the display, enlarged, kept, odd ratios, and placed partly
  // off the target.
  const Case cases[] = {{612, 430, 210, 150, {5, 7}}, {40, 25, 210, 150, {0, 0}},
                        {210, 150, 210, 150, {0, 0}}, {97, 61, 13, 58, {-4, 3}},
                        {1, 1, 3, 2, {219, 159}},     {333, 7, 100, 20, {200, -10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.picture_w) + "x" + std::to_string(c.picture_h) + " to " +
                 std::to_string(c.width) + "x" + std::to_string(c.height));
    PixelImage picture(c.picture_w, c.picture_h);
    for (int32_t y = 0; y < c.picture_h; ++y) {
      for (int32_t x = 0; x < c.picture_w; ++x) {
        // About a third white, in runs, as the board's empty squares are.
        const bool white = (rng() % 3 == 0) || (x / 9 + y / 7) % 4 == 0;
        picture.Set(x, y, white ? kWhite : static_cast<Color>(rng() & 0xFFFFFF));
      }
    }
    auto check = [&](Point at) {
      PixelImage expected(220, 160, kGrey);
      PixelImage actual = expected;
      LiteralStretch(expected, picture, at, c.width, c.height);
      ImageCanvas(actual).StretchTransparent(picture, at, c.width, c.height);
      EXPECT_TRUE(test::ImagesEqual(actual, expected));
    };
    check(c.at);
    // The same picture again elsewhere (the kept stretch), then with one pixel changed, then
    // with a few pixels changed in rows far apart, some turned white.
    check({c.at.x + 1, c.at.y});
    picture.Set(c.picture_w / 2, c.picture_h / 2, picture.At(c.picture_w / 2, c.picture_h / 2) ^ 0x0F0F0F);
    check(c.at);
    for (int i = 0; i < 5; ++i) {
      const auto x = static_cast<int32_t>(rng() % static_cast<uint32_t>(c.picture_w));
      const auto y = static_cast<int32_t>(rng() % static_cast<uint32_t>(c.picture_h));
      picture.Set(x, y, i % 2 == 0 ? kWhite : static_cast<Color>(rng() & 0xFFFFFF));
    }
    check(c.at);
  }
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
}  // namespace nimbo::ui
