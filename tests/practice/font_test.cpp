// The bitmap font the game's clues (and the program's own labels) are drawn with.
#include <gtest/gtest.h>

#include <string>

#include "ui/bitmap_font.h"

namespace nimbo::ui {
namespace {

constexpr Color kInk = 0xFFFFFF;

// The bounding box of the ink in `image`, or left > right when there is none.
Rect InkBox(const PixelImage& image) {
  Rect box{image.width(), image.height(), -1, -1};
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      if (image.At(x, y) != kInk) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box;
}

TEST(BitmapFont, EveryGlyphStaysInItsCellOfNineRows) {
  for (int c = 32; c < 127; ++c) {
    const std::string text(1, static_cast<char>(c));
    PixelImage image(20, 20);
    const int32_t end = DrawText(image, 2, 3, text, kInk);
    EXPECT_EQ(end, 2 + TextWidth(text)) << text;
    const Rect box = InkBox(image);
    if (c == ' ') {
      EXPECT_GT(box.left, box.right);
      continue;
    }
    EXPECT_GE(box.left, 2) << text;
    EXPECT_LT(box.right, 2 + TextWidth(text)) << text;
    EXPECT_GE(box.top, 3) << text;
    EXPECT_LT(box.bottom, 3 + kFontHeight) << text;
  }
  // Capitals sit on the baseline; descenders go below it.
  PixelImage image(20, 20);
  DrawText(image, 0, 0, "g", kInk);
  EXPECT_GE(InkBox(image).bottom, kFontAscent);
}

TEST(BitmapFont, WidthsAndScale) {
  struct Case {
    const char* text;
    int32_t scale;
    int32_t width;
  };
  for (const Case& c : {Case{"", 1, 0}, Case{"A", 1, 5}, Case{"AB", 1, 11}, Case{"AB", 2, 22},
                        Case{"i", 1, 1}, Case{"A", 0, 0}}) {
    EXPECT_EQ(TextWidth(c.text, c.scale), c.width) << c.text << " x" << c.scale;
  }
  PixelImage image(40, 30);
  DrawText(image, 0, 0, "T", kInk, 3);
  EXPECT_EQ(InkBox(image), (Rect{0, 0, 14, 20}));  // the T's bar and stem, three times larger
}

TEST(BitmapFont, CharactersOutsidePrintableAsciiDrawAsQuestionMarks) {
  PixelImage a(20, 12);
  PixelImage b(20, 12);
  DrawText(a, 0, 0, "\x7f\xe9", kInk);
  DrawText(b, 0, 0, "??", kInk);
  EXPECT_EQ(a, b);
}

TEST(BitmapFont, TextPartlyOffTheImageIsClipped) {
  PixelImage small(6, 5);
  DrawText(small, -3, -2, "WW", kInk, 2);
  PixelImage whole(40, 30);
  DrawText(whole, 7, 8, "WW", kInk, 2);
  for (int32_t y = 0; y < small.height(); ++y) {
    for (int32_t x = 0; x < small.width(); ++x)
      EXPECT_EQ(small.At(x, y), whole.At(x + 10, y + 10)) << x << "," << y;
  }
  EXPECT_LE(InkBox(small).left, InkBox(small).right);  // something shows
}

}  // namespace
}  // namespace nimbo::ui
