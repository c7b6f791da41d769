// The game-area search on the simulated desktop: the six-step cycle, the steady search, the
// colour test of the end-of-game anchor, the fallback layouts and the browser preparation.
#include <gtest/gtest.h>

#include "app/game_screen.h"
#include "practice/browser_view.h"
#include "screen/browser_frames.h"
#include "world.h"

namespace nimbo::testing {
namespace {

using platform::kNoWindow;
namespace vk = platform::vk;

constexpr Point kPuzzleAnchor{800, 60};  // top-right quarter of a 1000 x 700 window
constexpr Point kEndAnchor{300, 200};    // top-left quarter
constexpr Point kHomeIcon{970, 200};     // right-hand strip

struct Scene {
  World world;
  PixelImage frame = BlankFrame(world);
  GameScreen& screen = world.screen;
  AreaSearchState& area = world.ctx.area;

  void Show() { world.Show(frame); }
  // Runs calls until one succeeds; the number of calls it took.
  int CallsUntilFound(int limit = 6) {
    for (int i = 1; i <= limit; ++i) {
      if (screen.SearchGameArea()) return i;
    }
    return 0;
  }

  // Makes the browser a Chrome window 1000 x 700 at (100, 50) with the home icon showing and
  // a page area of the given size.
  platform::WindowHandle page = kNoWindow;
  void MakePage(int32_t width, int32_t height,
                const std::string& page_class = "Chrome_RenderWidgetHostHWND") {
    world.StampReference(frame, 988, kHomeIcon);
    Show();
    sim::WindowAttributes desc;
    desc.class_name = page_class;
    desc.rect = {110, 120, 110 + width, 120 + height};
    desc.parent = world.browser;
    page = world.backend.desktop.CreateWindow(desc);
  }
  Point WindowSize() {
    const WinRect r = *world.backend.desktop.WindowRect(world.browser);
    return {r.right - r.left, r.bottom - r.top};
  }
};

struct Search : ::testing::Test, Scene {};

TEST_F(Search, SixStepCycleFindsThePuzzleInTheTopRightQuarterOnTheSecondCall) {
  world.StampReference(frame, 157, kPuzzleAnchor);
  Show();
  EXPECT_FALSE(screen.SearchGameArea());
  EXPECT_EQ(area.SearchPhase, 1);
  EXPECT_EQ(screen.game.origin, (Point{0, 0}));
  EXPECT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(area.SearchPhase, 2);
  EXPECT_EQ(screen.game.origin, kPuzzleAnchor);
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kPuzzle);
  EXPECT_EQ(screen.game.ActionRects[5], (Rect{800 + 209, 60 + 264, 800 + 381, 60 + 326}));
  EXPECT_TRUE(screen.IsGameFound());
  // Found: every later call searches the 51 x 51 square around the match.
  EXPECT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(area.SearchPhase, 7);
}

TEST_F(Search, SteadySearchFollowsSmallMovesAndRestartsTheCycleWhenLost) {
  world.StampReference(frame, 157, kPuzzleAnchor);
  Show();
  ASSERT_EQ(CallsUntilFound(), 2);

  frame = BlankFrame(world);
  world.StampReference(frame, 157, {kPuzzleAnchor.x + 16, kPuzzleAnchor.y + 9});
  Show();
  EXPECT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(screen.game.origin, (Point{816, 69}));

  // 17 + 9 pixels further: the picture no longer fits in the square around the last match.
  frame = BlankFrame(world);
  world.StampReference(frame, 157, {816 + 17, 69});
  Show();
  EXPECT_FALSE(screen.SearchGameArea());
  EXPECT_EQ(screen.game.origin, (Point{0, 0}));
  EXPECT_FALSE(area.GameLocated);
  // The cycle starts again at step 1 (no 157 there) and finds it at step 2.
  EXPECT_FALSE(screen.SearchGameArea());
  EXPECT_EQ(area.SearchPhase, 1);
  EXPECT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(screen.game.origin, (Point{833, 69}));
}

TEST_F(Search, EndOfGameAnchorIsRejectedByOrangeBesideIt) {
  struct Case {
    Point orange;
    bool located;
    Color colour = 0x35C6F6;
  };
  // The test area beside (300, 200) is (384, 205, 420, 244); the colour test allows 30.
  for (const Case c :
       {Case{{390, 220}, false}, Case{{421, 220}, true}, Case{{384, 205}, false}, Case{{420, 244}, false},
        Case{{383, 220}, true}, Case{{390, 220}, false, MakeColor(246 - 30, 198 + 30, 53)},
        Case{{390, 220}, true, MakeColor(246, 198, 53 + 31)}}) {
    World w;
    PixelImage f = BlankFrame(w);
    w.StampReference(f, 314, kEndAnchor);
    f.Set(c.orange.x, c.orange.y, c.colour);
    w.Show(f);
    EXPECT_EQ(w.screen.SearchGameArea(), c.located) << c.orange.x << "," << c.orange.y;
    if (c.located) {
      EXPECT_EQ(w.ctx.scan.ScreenLayout, layout::kEndOfGame);
    }
    // The anchor point is kept even when the colour test rejects the match.
    EXPECT_EQ(w.ctx.area.AnchorPoint, kEndAnchor);
  }
}

TEST_F(Search, FramePicturesAreTriedInOrderAndTheFirstWins) {
  // 314 (rejected by orange), then 311, both in the top-left quarter: 311 locates.
  world.StampReference(frame, 314, kEndAnchor);
  frame.Set(400, 220, 0x35C6F6);
  world.StampReference(frame, 311, {200, 150});
  Show();
  ASSERT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kSelection);
  EXPECT_EQ(screen.game.origin, (Point{200, 150}));
}

// Each picture's own tolerance and share of pixels allowed off: all pixels exactly
// `tolerance` off still match, one more is a miss; a few pixels short of the share far off
// still match, a few beyond it miss.
TEST(SearchPictures, ToleranceAndPercentOfEach) {
  struct Case {
    int ref;
    Point at;
    int32_t tolerance;
    int32_t percent;
  };
  const Case cases[] = {{314, kEndAnchor, 45, 15},
                        {311, kEndAnchor, 25, 10},
                        {157, kPuzzleAnchor, 60, 10},
                        {988, kHomeIcon, 45, 15}};
  for (const auto& c : cases) {
    const PixelImage ref = World().AddReference(c.ref);
    const int area = ref.width() * ref.height();
    const int share = area * c.percent / 100;
    auto found = [&](const PixelImage& picture) {
      Scene s;
      s.world.AddReference(c.ref);
      Stamp(s.frame, picture, c.at);
      s.Show();
      if (c.ref != 988) return s.CallsUntilFound() != 0;
      s.screen.SearchGameArea();
      return s.area.HomeIconFound;
    };
    EXPECT_TRUE(found(Darker(ref, area, c.tolerance))) << c.ref;
    EXPECT_FALSE(found(Darker(ref, area, c.tolerance + 1))) << c.ref;
    EXPECT_TRUE(found(Darker(ref, share - 2, 80))) << c.ref;
    EXPECT_FALSE(found(Darker(ref, share + 2, 80))) << c.ref;
  }
}

TEST_F(Search, HeldMouseButtonReturnsTheLastResultWithoutANewSnapshot) {
  world.StampReference(frame, 157, kPuzzleAnchor);
  Show();
  ASSERT_EQ(CallsUntilFound(), 2);
  const PixelImage before = screen.frame();
  world.Show(BlankFrame(world));
  world.backend.desktop.SetPhysicalKey(vk::kLButton, true);
  EXPECT_TRUE(screen.SearchGameArea());
  EXPECT_TRUE(screen.frame() == before);
  // Swapped buttons: the right button is the primary one.
  world.backend.desktop.SetSwapButtons(true);
  EXPECT_FALSE(screen.SearchGameArea());
}

TEST_F(Search, NoWindowClearsTheOriginAndAnUnconfirmedPuzzleKey) {
  world.StampReference(frame, 157, kPuzzleAnchor);
  Show();
  ASSERT_EQ(CallsUntilFound(), 2);
  world.ctx.scan.PuzzleKey = "0x12345678";
  world.backend.desktop.SetMinimized(world.browser, true);
  EXPECT_FALSE(screen.SearchGameArea());
  EXPECT_EQ(screen.game.origin, (Point{0, 0}));
  EXPECT_EQ(world.ctx.scan.PuzzleKey, "unknown");
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kPuzzle);  // a failure keeps the layout
}

TEST_F(Search, ZoomResetOnceAfterThreeSecondsInFrontWithAutoPlayOff) {
  Show();
  const platform::WindowHandle other = world.AddWindow("Notepad", {0, 0, 300, 300}, nullptr, "notes");
  world.backend.desktop.SetForegroundWindow(other);
  world.backend.desktop.ClearSent();
  auto keys = [&] { return world.backend.desktop.sent().size(); };

  screen.SearchGameArea();  // the window is new: the change time starts now
  world.backend.clock.Advance(5000);
  screen.SearchGameArea();  // behind another window: waits
  EXPECT_EQ(keys(), 0u);
  world.backend.desktop.SetForegroundWindow(world.browser);
  world.ctx.play.AutoPlayOn = true;
  screen.SearchGameArea();  // auto-play on: waits
  EXPECT_EQ(keys(), 0u);
  EXPECT_TRUE(area.NewWindowPending);
  world.ctx.play.AutoPlayOn = false;
  screen.SearchGameArea();
  ASSERT_EQ(keys(), 4u);
  const auto& sent = world.backend.desktop.sent();
  const std::pair<uint16_t, bool> expected[] = {{0x11, false}, {0x30, false}, {0x30, true}, {0x11, true}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(sent[i].is_key);
    EXPECT_EQ(sent[i].key.vk, expected[i].first);
    EXPECT_EQ(sent[i].key.key_up, expected[i].second);
  }
  for (int i = 0; i < 8; ++i) screen.SearchGameArea();
  EXPECT_EQ(keys(), 4u);
}

TEST_F(Search, ZoomResetWaitsThreeSecondsAndSkipsOtherClasses) {
  world.browser_class = "SomeEditor";
  Show();
  world.backend.desktop.SetForegroundWindow(world.browser);
  world.backend.desktop.ClearSent();
  screen.SearchGameArea();
  world.backend.clock.Advance(2999);
  screen.SearchGameArea();
  EXPECT_TRUE(area.NewWindowPending);
  world.backend.clock.Advance(1);
  screen.SearchGameArea();
  EXPECT_FALSE(area.NewWindowPending);
  EXPECT_TRUE(world.backend.desktop.sent().empty());
}

using Fit = Search;

TEST_F(Fit, PageAreaIsFittedTo848By600) {
  struct Case {
    Point page;
    Point window;
  };
  const Case cases[] = {
      {{848, 600}, {1000, 700}},
      {{850, 600}, {993, 700}},
      {{840, 600}, {1008, 700}},
      {{848, 590}, {995, 710}},
  };
  for (const auto& c : cases) {
    Scene f;
    f.MakePage(c.page.x, c.page.y);
    f.screen.SearchGameArea();  // new window; finds the home icon
    EXPECT_EQ(f.WindowSize(), (Point{1000, 700}));
    f.screen.SearchGameArea();  // the icon was found last time: fit
    EXPECT_EQ(f.WindowSize(), c.window) << c.page.x << " x " << c.page.y;
    EXPECT_EQ(f.area.ResizedWindow, f.world.browser);
  }
}

TEST_F(Fit, NoFitWhileAutoPlayRunsOrWithoutHomeIcon) {
  MakePage(850, 600);
  world.ctx.play.AutoPlayOn = true;
  screen.SearchGameArea();
  screen.SearchGameArea();
  EXPECT_EQ(WindowSize(), (Point{1000, 700}));
  EXPECT_EQ(area.ResizedWindow, kNoWindow);
}

// A page that already has the fitted size counts as fitted while auto-play runs (nothing sized):
// a game first found by the search that started auto-play still has its overlays located.
TEST_F(Fit, APageOfTheFittedSizeCountsAsFittedWhileAutoPlayRuns) {
  MakePage(848, 600);
  world.ctx.play.AutoPlayOn = true;
  screen.SearchGameArea();
  EXPECT_EQ(area.ResizedWindow, kNoWindow);  // the home icon is first seen by this search
  screen.SearchGameArea();
  EXPECT_EQ(area.ResizedWindow, world.browser);
  EXPECT_EQ(WindowSize(), (Point{1000, 700}));
  world.Show(BlankFrame(world));
  ASSERT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kOverlay);
}

TEST_F(Fit, FittedPageFallsBackToTheHomeIconAndKeepsCycling) {
  MakePage(848, 600);
  screen.SearchGameArea();
  ASSERT_TRUE(screen.SearchGameArea());  // fitted (no size change), no frame picture
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kHomePage);
  EXPECT_EQ(screen.game.origin, kHomeIcon);
  const int phase = area.SearchPhase;
  ASSERT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(area.SearchPhase, phase + 1);  // no steady search around a fallback origin

  // The icon covered (an overlay): layout 37 at the place the icon was last seen.
  world.Show(BlankFrame(world));
  ASSERT_TRUE(screen.SearchGameArea());
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kOverlay);
  EXPECT_EQ(screen.game.origin, kHomeIcon);
}

TEST_F(Fit, ResizingClearsTheLocatedGame) {
  world.StampReference(frame, 157, kPuzzleAnchor);
  MakePage(850, 600);
  screen.SearchGameArea();
  ASSERT_TRUE(screen.SearchGameArea());  // found in step 2; the window is fitted first
  EXPECT_EQ(WindowSize(), (Point{993, 700}));
  ASSERT_TRUE(area.GameLocated);
  // Next call sees a new size: no steady search, the cycle goes on from step 3.
  screen.SearchGameArea();
  EXPECT_EQ(area.SearchPhase, 3);
}

// Chromium and Firefox on X11 draw the page into their own window: the page area starts at the
// game's top-left corner, found from the frame picture that located it, and ends inside the client
// area's right and bottom edges by the browser's border beside the page's left edge. Here the
// window manager's frame is 5 pixels on the left and top, the browser's border 15 pixels (the
// page's corner at (20, 80) in the window), and the frame's right and bottom sides are sized so
// that the page has the case's size.
TEST(PageInFrame, PageMeasuredFromTheLocatedGameIsFittedTo848By600) {
  constexpr Point kPageCorner{20, 80};
  constexpr int32_t kBorder = 15;
  const struct Case {
    Point page;
    int anchor;
    Point place;  // the anchor's place on the game's page, as the practice game draws it
    bool auto_play;
    Point window;
    bool fitted;
  } cases[] = {
      {{848, 600}, 157, practice::kPuzzleOrigin, false, {1000, 700}, true},
      {{850, 600}, 157, practice::kPuzzleOrigin, false, {993, 700}, true},
      {{840, 600}, 157, practice::kPuzzleOrigin, false, {1008, 700}, true},
      {{848, 590}, 157, practice::kPuzzleOrigin, false, {995, 710}, true},
      // Too small in both: the home icon and the puzzle's frame button are cut off, but the
      // selection panel's corner in the top-left quarter shows.
      {{780, 520}, 311, practice::kSelectionOrigin, false, {1063, 780}, true},
      // The end-of-game badge moves with the screen's arrangement: it cannot measure the page.
      {{850, 600}, 314, {300, 150}, false, {1000, 700}, false},
      // While auto-play runs nothing is sized; a page of the fitted size counts as fitted.
      {{850, 600}, 157, practice::kPuzzleOrigin, true, {1000, 700}, false},
      {{848, 600}, 157, practice::kPuzzleOrigin, true, {1000, 700}, true},
  };
  for (const Case& c : cases) {
    Scene f;
    f.world.browser_class = "Chromium";
    f.world.browser_frame = {5, 5, 1000 - kPageCorner.x - c.page.x - kBorder,
                             700 - kPageCorner.y - c.page.y - kBorder};
    f.world.StampReference(f.frame, c.anchor, {kPageCorner.x + c.place.x, kPageCorner.y + c.place.y});
    f.Show();
    f.world.ctx.play.AutoPlayOn = c.auto_play;
    const std::string name = std::to_string(c.anchor) + " in " + std::to_string(c.page.x) + " x " +
                             std::to_string(c.page.y) + (c.auto_play ? ", auto-play" : "");
    ASSERT_NE(f.CallsUntilFound(), 0) << name;
    EXPECT_EQ(f.WindowSize(), (Point{1000, 700})) << name;
    f.screen.SearchGameArea();  // the game was located last time: measure and fit
    EXPECT_EQ(f.WindowSize(), c.window) << name;
    EXPECT_EQ(f.area.ResizedWindow, c.fitted ? f.world.browser : kNoWindow) << name;
  }
}

// The browsers of both systems by their frame's class (Windows class or X11 WM_CLASS): which get
// the zoom reset, which have a page child the fit measures, and which are taken as the game page
// once the home icon shows (fitted, or drawing the page into their own window on X11).
TEST(BrowserPreparation, EachFrameClassGetsItsZoomResetAndPageFit) {
  const struct {
    const char* frame_class;
    const char* page_class;
    bool zoom_reset;
    bool page_fit;
    bool game_page;
  } cases[] = {
      {"Chrome_WidgetWin_1", "Chrome_RenderWidgetHostHWND", true, true, true},
      {"MozillaWindowClass", "Chrome_RenderWidgetHostHWND", true, false, false},
      // A page drawn into the window is measured from the game, which does not show here.
      {"Chromium", "Chrome_RenderWidgetHostHWND", true, false, false},
      {"firefox-esr", "", true, false, false},
      {"NimboPractice", "NimboPracticePage", true, true, true},
      // Another frame's page child is not this frame's page.
      {"NimboPractice", "Chrome_RenderWidgetHostHWND", true, false, false},
      {"SomeEditor", "Chrome_RenderWidgetHostHWND", false, false, false},
  };
  for (const auto& c : cases) {
    Scene f;
    f.world.browser_class = c.frame_class;
    f.MakePage(850, 600, c.page_class);
    f.world.backend.desktop.SetForegroundWindow(f.world.browser);
    f.world.backend.desktop.ClearSent();
    f.screen.SearchGameArea();  // new window; finds the home icon
    f.screen.SearchGameArea();  // the icon was found last time: fit, where there is a page child
    EXPECT_EQ(f.WindowSize(), c.page_fit ? (Point{993, 700}) : (Point{1000, 700})) << c.frame_class;
    EXPECT_EQ(f.area.ResizedWindow, c.game_page ? f.world.browser : kNoWindow) << c.frame_class;
    f.world.backend.clock.Advance(3000);
    f.screen.SearchGameArea();
    EXPECT_EQ(f.world.backend.desktop.sent().size(), c.zoom_reset ? 4u : 0u) << c.frame_class;
  }
}

// The practice game owns its class names; the program's table must know them.
TEST(BrowserPreparation, ThePracticeWindowsClassesAreInTheTable) {
  const struct {
    const char* frame;
    const char* page;
  } windows[] = {{practice::kFrameClass, practice::kPageClass},
                 {practice::kX11FrameClass, practice::kX11PageClass}};
  for (const auto& w : windows) {
    const BrowserFrame* frame = BrowserFrameOf(w.frame);
    ASSERT_NE(frame, nullptr) << w.frame;
    EXPECT_EQ(frame->page_class, w.page);
  }
}

TEST_F(Search, GameInFrontNeedsTheOriginAndTheForeground) {
  world.StampReference(frame, 157, kPuzzleAnchor);
  Show();
  ASSERT_EQ(CallsUntilFound(), 2);
  world.backend.desktop.SetForegroundWindow(world.browser);
  EXPECT_TRUE(screen.IsGameInFront());
  const platform::WindowHandle other = world.AddWindow("Notepad", {0, 0, 300, 300}, nullptr, "notes");
  world.backend.desktop.SetForegroundWindow(other);
  EXPECT_FALSE(screen.IsGameInFront());
}

}  // namespace
}  // namespace nimbo::testing
