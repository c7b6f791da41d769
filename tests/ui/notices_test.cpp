/*
 * Checks three parts of the notice code: word wrapping measured by an ImageCanvas in kNoticeFont,
 * a NoticeBoard holding at most one text per notice kind, and the band that paints those texts at
 * the bottom of an area. The wrap tests only need the canvas to measure text, so a 10x10 image is
 * enough. The band tests paint onto a kGround image and check every pixel, and the line count from
 * WrapText sets the expected band height.
 */
#include "ui/notices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ui/image_canvas.h"

namespace nimbo::ui {
namespace {

// The ground painted before the notices; the pixel checks below tell it apart from the band and
// text colors.
constexpr Color kGround = MakeColor(9, 9, 9);

using Lines = std::vector<std::string>;

TEST(Notices, WrapBreaksAtBlanksAndInsideWordsTooLongForALine) {
  PixelImage image(10, 10);
  const ui::ImageCanvas canvas(image);
  // Widths come from the same canvas and font that WrapText measures with, so each case's width is
  // exactly the width of the string given.
  const auto width_of = [&](const char* s) { return canvas.TextWidth(s, kNoticeFont); };
  // At width_of("alpha beta g") the g fits but gamma does not, so the break still falls before
  // gamma. Nine a's at the width of four split into 4, 4 and 1.
  const struct {
    const char* text;
    int32_t width;
    Lines lines;
  } cases[] = {
      {"alpha beta", width_of("alpha beta"), {"alpha beta"}},
      {"alpha beta gamma", width_of("alpha beta"), {"alpha beta", "gamma"}},
      {"alpha beta gamma", width_of("alpha beta g"), {"alpha beta", "gamma"}},
      // Blanks at a break, and before and after the text, are dropped.
      {"  alpha    beta  ", width_of("alpha"), {"alpha", "beta"}},
      {"   ", 100, {}},
      // A word wider than a line is cut where the line is full.
      {"at aaaaaaaaa", width_of("aaaa"), {"at", "aaaa", "aaaa", "a"}},
      // However narrow, every line takes a character.
      {"ab c", 0, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapText(canvas, c.text, kNoticeFont, c.width), c.lines) << c.text << " at " << c.width;
  }
}

// Wrapping may drop blanks and nothing else. With blanks removed, the joined lines equal the text,
// every line fits its width, and the address needs more than one line at each width tried.
TEST(Notices, WrappedAddressKeepsEveryCharacterAndFillsItsLines) {
  PixelImage image(10, 10);
  const ui::ImageCanvas canvas(image);
  const std::string text = ServerUnreachableText("https://updates.crosswordnimbo.example");
  for (int32_t width : {60, 90, 140, 214}) {
    const Lines lines = WrapText(canvas, text, kNoticeFont, width);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(canvas.TextWidth(line, kNoticeFont), width) << line;
      joined += line;
    }
    std::string without_blanks = text;
    std::erase(without_blanks, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, without_blanks) << width;
    EXPECT_GT(lines.size(), 1u) << width;
  }
}

// Texts come out in kind order, not in the order they were set: kNoQuestions comes before
// kServerUnreachable though it was set second. Set and Clear return whether the board changed, so
// repeating the same text or clearing an absent kind returns false.
TEST(Notices, BoardKeepsOneTextPerKindInKindOrder) {
  NoticeBoard board;
  EXPECT_TRUE(board.Set(Notice::kServerUnreachable, "server"));
  EXPECT_TRUE(board.Set(Notice::kNoQuestions, "questions"));
  EXPECT_FALSE(board.Set(Notice::kNoQuestions, "questions"));
  EXPECT_EQ(board.Texts(), (Lines{"questions", "server"}));
  EXPECT_TRUE(board.Set(Notice::kServerUnreachable, "other server"));
  EXPECT_TRUE(board.Clear(Notice::kNoQuestions));
  EXPECT_FALSE(board.Clear(Notice::kNoQuestions));
  EXPECT_EQ(board.Texts(), (Lines{"other server"}));
}

// Reads race with writes from another thread. Every read must see either nothing or one whole text
// starting with "server ".
TEST(Notices, BoardTakesNoticesFromAnotherThread) {
  NoticeBoard board;
  std::thread updater([&board] {
    for (int i = 0; i < 1000; ++i) board.Set(Notice::kServerUnreachable, "server " + std::to_string(i % 7));
  });
  for (int i = 0; i < 1000; ++i) {
    const Lines texts = board.Texts();
    ASSERT_LE(texts.size(), 1u);
    if (!texts.empty()) {
      // rfind from position 0 checks only for a prefix.
      EXPECT_EQ(texts[0].rfind("server ", 0), 0u);
    }
  }
  updater.join();
}

TEST(Notices, BandSitsAtTheBottomOfItsAreaAsHighAsItsLines) {
  PixelImage image(220, 180, kGround);
  ui::ImageCanvas canvas(image);
  const WinRect area{4, 0, 200, 170};
  const Lines texts = {std::string(kNoQuestionsText), ServerUnreachableText("http://127.0.0.1:8080")};
  size_t lines = 0;
  // The area is 196 wide (200 minus 4), and each text wraps inside that width less a margin on
  // both sides.
  for (const std::string& text : texts)
    lines += WrapText(canvas, text, kNoticeFont, 196 - 2 * kNoticeMargin).size();
  ASSERT_GE(lines, 3u);

  const WinRect band = NoticeBand(canvas, texts, area);
  // The expected height is the line count times the font's line height, plus a margin above and
  // below. The band spans the area's full width and ends at its bottom, 170.
  const int32_t height = static_cast<int32_t>(lines) * canvas.LineHeight(kNoticeFont) + 2 * kNoticeMargin;
  EXPECT_EQ(band, (WinRect{4, 170 - height, 200, 170}));
  PaintNotices(canvas, texts, area);
  int text_pixels = 0;
  for (int32_t y = 0; y < 180; ++y) {
    for (int32_t x = 0; x < 220; ++x) {
      const Color c = image.At(x, y);
      // Outside the band there is only ground. The band's top row is the edge color and its side
      // margins are plain band color. Inside the margins there is only band or text color, with
      // enough text pixels to show that text was drawn.
      if (x < band.left || x >= band.right || y < band.top || y >= band.bottom) {
        ASSERT_EQ(c, kGround) << x << "," << y;
      } else if (y == band.top) {
        ASSERT_EQ(c, kNoticeEdgeColor) << x << "," << y;
      } else if (x < band.left + kNoticeMargin || x >= band.right - kNoticeMargin) {
        ASSERT_EQ(c, kNoticeBandColor) << x << "," << y;
      } else {
        ASSERT_TRUE(c == kNoticeBandColor || c == kNoticeTextColor) << x << "," << y;
        text_pixels += c == kNoticeTextColor;
      }
    }
  }
  EXPECT_GT(text_pixels, 200);
}

// With no texts the band has zero height, and painting leaves the image unchanged.
TEST(Notices, NoTextsNoBand) {
  PixelImage image(220, 180, kGround);
  ui::ImageCanvas canvas(image);
  EXPECT_EQ(NoticeBand(canvas, {}, {0, 0, 220, 180}).height(), 0);
  PaintNotices(canvas, {}, {0, 0, 220, 180});
  EXPECT_EQ(image, PixelImage(220, 180, kGround));
}

}  // namespace
}  // namespace nimbo::ui
