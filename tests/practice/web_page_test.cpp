// The practice game as a web page, without a browser: the canvas's pixels, the click and key rules
// the page applies to the browser's events, and the zoom it is told about.
#include "practice/web/page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/geometry.h"
#include "image_compare.h"
#include "practice/browser_view.h"
#include "practice/scenes.h"

namespace nimbo::practice {
namespace {

// The canvas's RGBA bytes as an image.
PixelImage ImageOfFrame(const std::vector<uint8_t>& rgba) {
  // Bytes are row-major, four per pixel in R, G, B, A order, with rows kPageWidth pixels wide. For
  // example, pixel (2, 1) starts at byte (kPageWidth + 2) * 4. Every pixel must be fully opaque;
  // only R, G and B are kept.
  PixelImage image(kPageWidth, kPageHeight);
  for (int32_t y = 0; y < kPageHeight; ++y) {
    for (int32_t x = 0; x < kPageWidth; ++x) {
      // The index is widened to size_t before multiplying, so the byte offset is computed in
      // size_t rather than int32_t.
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * kPageWidth + static_cast<size_t>(x)) * 4];
      EXPECT_EQ(p[3], 0xFF) << "at (" << x << ", " << y << ")";
      image.Set(x, y, MakeColor(p[0], p[1], p[2]));
    }
  }
  return image;
}

// The page area of the drawn browser at the screen, as `nimbo practice shot` draws it.
PixelImage ShotPageArea(const std::string& screen) {
  // The whole fitted window is painted at 100 % zoom. Then the pixels of PageArea are copied out,
  // shifted by the area's left and top, so only the page inside the browser is compared.
  BrowserView view(SceneOptions(), kFittedWidth, kFittedHeight, 100);
  EXPECT_TRUE(SetUpScene(view.game(), screen));
  PixelImage window(kFittedWidth, kFittedHeight);
  view.Paint(window);
  const WinRect area = view.PageArea();
  PixelImage page(area.width(), area.height());
  for (int32_t y = 0; y < page.height(); ++y)
    for (int32_t x = 0; x < page.width(); ++x) page.Set(x, y, window.At(area.left + x, area.top + y));
  return page;
}

TEST(WebPage, EveryScreenIsTheShotsPageArea) {
  for (const std::string& screen : SceneNames()) {
    SCOPED_TRACE(screen);
    // AtScreen builds the page directly at the named screen; every scene name must be accepted.
    auto page = WebPage::AtScreen(screen);
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(test::ImagesEqual(ImageOfFrame(page->Frame()), ShotPageArea(screen)));
  }
}

TEST(WebPage, UnknownScreenIsRefused) {
  // An empty name is refused like any unknown one.
  EXPECT_FALSE(WebPage::AtScreen("no-such-screen").has_value());
  EXPECT_FALSE(WebPage::AtScreen("").has_value());
}

TEST(WebPage, KeyNamesTheGameTakes) {
  // Only single letters of either case map to their upper-case virtual key, and Backspace to
  // kVkBack. Digits, other named keys, longer or empty names, and '[' and '`', the characters just
  // past 'Z' and just before 'a' in ASCII, map to nothing.
  const struct {
    const char* name;
    std::optional<uint16_t> vk;
  } cases[] = {
      {"a", 'A'},
      {"z", 'Z'},
      {"Q", 'Q'},
      {"Backspace", kVkBack},
      {"1", std::nullopt},
      {"Enter", std::nullopt},
      {"Shift", std::nullopt},
      {"ab", std::nullopt},
      {"", std::nullopt},
      {"[", std::nullopt},
      {"`", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOfKeyName(c.name), c.vk) << "'" << c.name << "'";
}

// A click is a press and a release both on the canvas; the release point decides where.
TEST(WebPage, ClickNeedsPressAndReleaseOnThePage) {
  // on is the first tile's centre. off_right is the first column past the page's width, and
  // off_top is the row just above the page.
  const Rect tile = TileRect(0);
  const Point on{(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2};
  const Point off_right{kPageWidth, on.y};
  const Point off_top{on.x, -1};
  const struct {
    const char* what;
    Point press;
    Point release;
    int clicks;
  } cases[] = {
      {"on the tile", on, on, 1},
      {"pressed off the page", off_right, on, 0},
      {"released off the page", on, off_top, 0},
      {"pressed elsewhere on the page", {2, 2}, on, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto page = WebPage::AtScreen("selection");
    ASSERT_TRUE(page);
    // Frame() is called first so the page starts clean. After that, dirty is set only if the click
    // changed the screen.
    page->Frame();
    page->PrimaryButton(true, c.press);
    page->PrimaryButton(false, c.release);
    EXPECT_EQ(page->game().stats().clicks, c.clicks);
    // A click on the first tile opens its puzzle.
    EXPECT_EQ(page->game().screen(), c.clicks ? ScreenId::kPuzzle : ScreenId::kSelection);
    EXPECT_EQ(page->dirty(), c.clicks == 1);
  }
  // A release with no press before it (the press was on the browser's own frame) is no click.
  auto page = WebPage::AtScreen("selection");
  // A lone release must not count as a click.
  page->PrimaryButton(false, on);
  EXPECT_EQ(page->game().stats().clicks, 0);
}

TEST(WebPage, ClickAndKeysChangeTheCanvasAndTheCounters) {
  auto page = WebPage::AtScreen("puzzle");
  ASSERT_TRUE(page);
  const PixelImage before = ImageOfFrame(page->Frame());
  const Crossword& puzzle = *page->game().puzzle();
  const Word& word = puzzle.words()[0];
  // Clicking the first cell of the first word selects where typed letters go.
  const Point cell = CellCentre(puzzle, word.row, word.col);
  page->PrimaryButton(true, cell);
  page->PrimaryButton(false, cell);
  // "x" types X and Backspace erases it; Shift types nothing. That leaves letters_typed at 2 (x
  // and q) and Q in the cell.
  for (const char* key : {"x", "Shift", "Backspace", "q"}) page->Key(key);
  ASSERT_TRUE(page->dirty());
  // Frame() redraws and clears dirty.
  EXPECT_NE(ImageOfFrame(page->Frame()), before);
  EXPECT_FALSE(page->dirty());
  const std::string counters = page->Counters();
  // Counters is text of "name=value" lines, each ending in a newline.
  EXPECT_NE(counters.find("clicks=1\n"), std::string::npos) << counters;
  EXPECT_NE(counters.find("letters_typed=2\n"), std::string::npos) << counters;
  EXPECT_EQ(page->game().Letter(word.row, word.col), 'Q');
}

TEST(WebPage, ButtonsLightUpUnderThePointerAndGoOutWhenItLeaves) {
  auto page = WebPage::AtScreen("puzzle");
  ASSERT_TRUE(page);
  const PixelImage plain = ImageOfFrame(page->Frame());
  const Rect done = DoneButtonRect();
  page->MouseMove({(done.left + done.right) / 2, (done.top + done.bottom) / 2});
  ASSERT_TRUE(page->dirty());
  const PixelImage lit = ImageOfFrame(page->Frame());
  EXPECT_NE(lit, plain);
  // A pixel just inside the button's corner must change, not only some pixel elsewhere in the
  // frame.
  EXPECT_NE(lit.At(done.left + 2, done.top + 2), plain.At(done.left + 2, done.top + 2));
  // Moving the pointer off the canvas must turn the highlight off, giving back the exact unlit
  // frame.
  page->MouseMove({kPageWidth + 40, 300});  // beside the canvas, still in the browser
  EXPECT_TRUE(test::ImagesEqual(ImageOfFrame(page->Frame()), plain));
}

TEST(WebPage, TimeRedrawsWhenTheScreenChanges) {
  // Default GameOptions, unlike SceneOptions, play the game from the start, so choosing a tile
  // first shows the loading screen.
  WebPage page{GameOptions{}};  // loading screens and all, as the page plays from the start
  page.Tick(1000);
  page.Frame();
  const Rect tile = TileRect(0);
  const Point on{(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2};
  page.PrimaryButton(true, on);
  page.PrimaryButton(false, on);
  ASSERT_EQ(page.game().screen(), ScreenId::kLoading);
  page.Frame();
  // Ten milliseconds later nothing on screen has changed, so there is nothing to redraw.
  page.Tick(1010);
  EXPECT_FALSE(page.dirty());
  // The click came at 1000 ms, so 10 ms past loading_ms after that the puzzle has replaced the
  // loading screen and the page needs a redraw.
  page.Tick(1000 + GameOptions{}.loading_ms + 10);
  EXPECT_EQ(page.game().screen(), ScreenId::kPuzzle);
  EXPECT_TRUE(page.dirty());
}

TEST(WebPage, ComingBackToHundredPercentIsAZoomReset) {
  const struct {
    std::vector<int> zooms;
    int resets;
    int last;
  } cases[] = {
      {{100, 100}, 0, 100},          {{125, 100}, 1, 100}, {{110, 125, 100}, 1, 100},
      {{125, 100, 90, 100}, 2, 100}, {{125}, 0, 125},
  };
  for (const auto& c : cases) {
    WebPage page{SceneOptions()};
    for (int z : c.zooms) page.SetZoom(z);
    EXPECT_EQ(page.game().stats().zoom_resets, c.resets) << c.zooms.size() << " zooms";
    // Counters report the zoom most recently set.
    EXPECT_NE(page.Counters().find("zoom_percent=" + std::to_string(c.last) + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace nimbo::practice
