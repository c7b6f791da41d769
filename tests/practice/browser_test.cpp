// The practice game's browser window on the simulated desktop: its windows, resizing, zoom and
// Ctrl+0, and input arriving as the program sends it.
#include <gtest/gtest.h>

#include "gfx/geometry.h"
#include "practice_world.h"

namespace nimbo::practice::testing {
namespace {

void Click(PracticeWorld& world, Point game_point) {
  world.Hover(game_point);
  for (uint32_t flag : {platform::mouse_flags::kLeftDown, platform::mouse_flags::kLeftUp}) {
    platform::MouseEvent e;
    e.flags = flag;
    world.backend.desktop.SendMouse(e);
  }
}

void Keys(PracticeWorld& world, std::initializer_list<platform::KeyEvent> events) {
  world.backend.desktop.SendKeys(std::span(events.begin(), events.size()));
}

TEST(PracticeBrowser, FrameAndPageAreaAsABrowserHasThem) {
  PracticeWorld world;
  sim::Desktop& d = world.backend.desktop;
  EXPECT_EQ(d.ClassName(world.browser.frame(), 99), "Chrome_WidgetWin_1");
  EXPECT_EQ(d.Title(world.browser.frame(), 249), "Crossword Cove - Practice");
  EXPECT_EQ(d.ClassName(world.browser.page(), 99), "Chrome_RenderWidgetHostHWND");
  EXPECT_EQ(d.Parent(world.browser.page()), world.browser.frame());
  const WinRect page = d.WindowRect(world.browser.page()).value();
  EXPECT_EQ(page.width(), kPageWidth);
  EXPECT_EQ(page.height(), kPageHeight);
  EXPECT_EQ(d.ForegroundWindow(), world.browser.frame());
}

TEST(PracticeBrowser, PageAreaFollowsTheWindowAndTheProgramFitsIt) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.rect = {40, 30, 40 + 1000, 30 + 700};
  PracticeWorld world(setup);
  world.game().OpenPuzzle(0);
  sim::Desktop& d = world.backend.desktop;
  WinRect page = d.WindowRect(world.browser.page()).value();
  EXPECT_EQ(page.width(), 1000 - 2 * kChromeBorder);
  EXPECT_EQ(page.height(), 700 - kChromeTop - kChromeBorder);
  // The game keeps its place in a larger page, so the program finds it and fits the window.
  for (int call = 0; call < 12; ++call) world.screen.SearchGameArea();
  page = d.WindowRect(world.browser.page()).value();
  EXPECT_EQ(page.width(), kPageWidth);
  EXPECT_EQ(page.height(), kPageHeight);
  ASSERT_TRUE(world.Locate());
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kPuzzle);
  EXPECT_EQ(world.screen.game.origin, world.Window(kPuzzleOrigin));
}

// Whether the browser has a page child (Chrome on Windows) or draws its page into its own window
// (Chromium and Firefox on X11), the program brings the page area to 848 x 600 within a few scans
// and then leaves the window alone. A window too small for the home icon and the puzzle's frame
// button is fitted from the selection screen, whose frame corner shows in any page.
TEST(PracticeBrowser, TheProgramFitsThePageOfEitherKindOfBrowser) {
  const struct Case {
    PageWindow kind;
    Point window;
    bool puzzle;
    bool fitted = true;
  } cases[] = {
      {PageWindow::kChild, {1000, 700}, true},  // page 984 x 612
      // A page child is fitted once the home icon shows, and a page this small cuts it off.
      {PageWindow::kChild, {796, 608}, false, false},   // page 780 x 520
      {PageWindow::kDrawnInFrame, {1000, 700}, true},   // page 984 x 612
      {PageWindow::kDrawnInFrame, {1000, 700}, false},  // page 984 x 612
      {PageWindow::kDrawnInFrame, {796, 608}, false},   // page 780 x 520
      {PageWindow::kDrawnInFrame, {846, 760}, false},   // page 830 x 672
  };
  for (const Case& c : cases) {
    BrowserSetup setup = PracticeWorld::DefaultSetup();
    setup.page_window = c.kind;
    setup.rect = {40, 30, 40 + c.window.x, 30 + c.window.y};
    PracticeWorld world(setup);
    if (c.puzzle) world.game().OpenPuzzle(0);
    const std::string name = std::string(c.kind == PageWindow::kChild ? "page child" : "drawn in frame") +
                             ", " + std::to_string(c.window.x) + " x " + std::to_string(c.window.y) +
                             (c.puzzle ? ", puzzle" : ", selection");
    sim::Desktop& d = world.backend.desktop;
    int calls = 0;
    auto page = [&] { return world.browser.PageArea(); };
    while (calls < 16 && (page().width() != kPageWidth || page().height() != kPageHeight)) {
      world.screen.SearchGameArea();
      ++calls;
    }
    if (!c.fitted) {
      EXPECT_EQ(page().width(), 780) << name;
      EXPECT_EQ(page().height(), 520) << name;
      EXPECT_EQ(world.ctx.area.ResizedWindow, platform::kNoWindow) << name;
      continue;
    }
    EXPECT_EQ(page().width(), kPageWidth) << name;
    EXPECT_EQ(page().height(), kPageHeight) << name;
    const WinRect fitted = d.WindowRect(world.browser.frame()).value();
    EXPECT_EQ(fitted.left, 40) << name;
    EXPECT_EQ(fitted.top, 30) << name;
    for (int call = 0; call < 8; ++call) world.screen.SearchGameArea();
    EXPECT_EQ(d.WindowRect(world.browser.frame()).value(), fitted) << name << ": sized again";
    ASSERT_TRUE(world.Locate()) << name;
    EXPECT_EQ(world.ctx.area.ResizedWindow, world.browser.frame()) << name;
    EXPECT_EQ(world.screen.game.origin, world.Window(c.puzzle ? kPuzzleOrigin : kSelectionOrigin)) << name;
  }
}

TEST(PracticeBrowser, ZoomedPageIsFoundOnlyAfterTheProgramsCtrlZero) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.zoom_percent = 120;
  PracticeWorld world(setup);
  world.game().OpenPuzzle(0);
  EXPECT_FALSE(world.Locate());
  EXPECT_EQ(world.game().stats().zoom_resets, 0);
  // Three seconds in front with auto-play off: the search resets the zoom once.
  world.backend.clock.Advance(3100);
  world.screen.SearchGameArea();
  EXPECT_EQ(world.browser.zoom_percent(), 100);
  EXPECT_EQ(world.game().stats().zoom_resets, 1);
  ASSERT_TRUE(world.Locate());
  EXPECT_EQ(world.screen.game.origin, world.Window(kPuzzleOrigin));
}

// The desktop does not fill the browser's canvas before it paints, so no pixel may be left
// out: sizes larger, smaller and far smaller than the game, zoomed in and out.
TEST(PracticeBrowser, ViewPaintsEveryPixel) {
  struct Case {
    int32_t width, height;
    int zoom;
    int scale = 100;
  };
  const Case cases[] = {{kFittedWidth, kFittedHeight, 100},
                        {1100, 760, 100},
                        {500, 300, 100},
                        {12, 60, 100},
                        {1100, 760, 70},
                        {500, 300, 150},
                        {kFittedWidth, kFittedHeight, 100, 125},
                        {1100, 760, 70, 150},
                        {12, 60, 100, 175}};
  const Color unpainted = MakeColor(1, 254, 3);
  for (const Case& c : cases) {
    BrowserView view(PracticeWorld::DefaultSetup().game, c.width, c.height, c.zoom, c.scale);
    view.game().OpenPuzzle(0);
    PixelImage canvas(c.width, c.height, unpainted);
    view.Paint(canvas);
    int left = 0;
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) left += canvas.At(x, y) == unpainted ? 1 : 0;
    }
    EXPECT_EQ(left, 0) << c.width << "x" << c.height << " at " << c.zoom << " %, scaled " << c.scale << " %";
  }
}

// Display scaling: the page drawn larger and smoothed, the frame as it was; input reaches the
// game point under the pointer; Ctrl+0 resets the zoom on top of it, not the scaling.
TEST(PracticeBrowser, ScaledPageKeepsItsFrameAndTakesInputWhereItIsDrawn) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.scale_percent = 150;
  PracticeWorld world(setup);
  PracticeWorld plain;
  const PixelImage scaled =
      world.backend.desktop.Capture(PixelRectOf(*world.backend.desktop.WindowRect(world.browser.frame())));
  const PixelImage at_100 =
      plain.backend.desktop.Capture(PixelRectOf(*plain.backend.desktop.WindowRect(plain.browser.frame())));
  // The chrome above the page and the border beside it are the same; the page is not.
  EXPECT_EQ(CropBitmap(scaled, {0, 0, kFittedWidth - 1, kChromeTop - 1}),
            CropBitmap(at_100, {0, 0, kFittedWidth - 1, kChromeTop - 1}));
  EXPECT_EQ(CropBitmap(scaled, {0, kChromeTop, kChromeBorder - 1, kFittedHeight - 1}),
            CropBitmap(at_100, {0, kChromeTop, kChromeBorder - 1, kFittedHeight - 1}));
  const Rect page{kChromeBorder, kChromeTop, kFittedWidth - kChromeBorder - 1,
                  kFittedHeight - kChromeBorder - 1};
  EXPECT_NE(CropBitmap(scaled, page), CropBitmap(at_100, page));
  // A game pixel in the middle of a flat area shows at one and a half times its place.
  const Rect tile = TileRect(4);
  const Point inside{tile.left + 10, tile.top + 10};
  EXPECT_EQ(world.browser.ToWindow(inside),
            (Point{kChromeBorder + inside.x * 3 / 2, kChromeTop + inside.y * 3 / 2}));
  const Point shown = world.browser.ToWindow(inside);
  EXPECT_EQ(scaled.At(shown.x, shown.y),
            at_100.At(plain.browser.ToWindow(inside).x, plain.browser.ToWindow(inside).y));

  Click(world, RectCenter(TileRect(4)));
  EXPECT_EQ(world.game().puzzle_index(), 4);
  Keys(world, {{0x11, false}, {0xBB, false}, {0xBB, true}, {0x30, false}, {0x30, true}, {0x11, true}});
  EXPECT_EQ(world.browser.zoom_percent(), 100);
  EXPECT_EQ(world.browser.scale_percent(), 150);
}

TEST(PracticeBrowser, ZoomKeysScaleThePageAndItsInput) {
  PracticeWorld world;
  using platform::KeyEvent;
  Keys(world, {{0x11, false}, {0xBB, false}, {0xBB, true}, {0x11, true}});  // Ctrl and +
  EXPECT_EQ(world.browser.zoom_percent(), 110);
  EXPECT_EQ(world.browser.ToWindow({100, 200}), (Point{kChromeBorder + 110, kChromeTop + 220}));
  Click(world, RectCenter(TileRect(2)));  // lands on the zoomed tile
  EXPECT_EQ(world.game().puzzle_index(), 2);
  Keys(world, {{0x11, false}, {0x30, false}, {0x30, true}, {0x11, true}});
  EXPECT_EQ(world.browser.zoom_percent(), 100);
  EXPECT_EQ(world.game().stats().zoom_resets, 1);
}

TEST(PracticeBrowser, ClicksAndKeysReachTheGame) {
  PracticeWorld world;
  Game& game = world.game();
  Click(world, RectCenter(TileRect(7)));        // Forest, through the loading screen
  EXPECT_EQ(game.screen(), ScreenId::kPuzzle);  // the scene options skip loading
  ASSERT_EQ(game.puzzle_index(), 7);
  Click(world, CellCentre(*game.puzzle(), 0, 0));
  Keys(world, {{'F', false},
               {'F', true},
               {'E', false},
               {'E', true},
               {'R', false},
               {'R', true},
               {'N', false},
               {'N', true}});
  EXPECT_EQ(game.stats().words_right, 1);
  EXPECT_EQ(game.stats().letters_typed, 4);  // key releases type nothing
  // A press on the browser's chrome released on the page is no click.
  const int clicks = game.stats().clicks;
  const auto frame = world.backend.desktop.WindowRect(world.browser.frame()).value();
  world.backend.desktop.SetCursorPos({frame.left + 300, frame.top + 20});
  platform::MouseEvent down;
  down.flags = platform::mouse_flags::kLeftDown;
  world.backend.desktop.SendMouse(down);
  world.Hover(CellCentre(*game.puzzle(), 2, 2));
  platform::MouseEvent up;
  up.flags = platform::mouse_flags::kLeftUp;
  world.backend.desktop.SendMouse(up);
  EXPECT_EQ(game.stats().clicks, clicks);
}

TEST(PracticeBrowser, LoadingScreenGivesWayToThePuzzleAsVirtualTimePasses) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.game.loading_ms = 800;
  PracticeWorld world(setup);
  world.backend.clock.Advance(100);  // the game's clock starts with the first tick
  Click(world, RectCenter(TileRect(1)));
  EXPECT_EQ(world.game().screen(), ScreenId::kLoading);
  world.backend.clock.Advance(900);
  EXPECT_EQ(world.game().screen(), ScreenId::kPuzzle);
  ASSERT_TRUE(world.Locate());
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kPuzzle);
  EXPECT_EQ(world.game().stats().play_ms, 900u);
}

TEST(PracticeBrowser, ClosingOverlayRepaintsAsTimePasses) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.game.leave_ms = 500;
  PracticeWorld world(setup);
  world.game().OpenPuzzle(0);
  ASSERT_TRUE(world.Locate());
  world.game().ShowOverlay(OverlayKind::kContinue);
  ASSERT_TRUE(world.Locate());
  ASSERT_EQ(world.ctx.scan.ScreenLayout, layout::kOverlay);
  Click(world, RectCenter(OverlayButtonRect(OverlayKind::kContinue)));
  world.backend.desktop.Compose();  // the program sees the overlay going away
  world.backend.clock.Advance(600);
  // Nothing but time repaints the window now.
  ASSERT_TRUE(world.Locate(false));
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kPuzzle);
}

}  // namespace
}  // namespace nimbo::practice::testing
