// The look for a game drawn larger than 100 %, on the practice game under display scaling and
// browser zoom: the scale it is drawn at, on each screen that shows a picture the look knows;
// nothing for the game at 100 % or a page without it; one look every few seconds at most; and
// the program on the simulated desktop saying so on its window while it clicks nothing.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/play_loop.h"
#include "gfx/paint.h"
#include "practice/refs.h"
#include "practice_world.h"
#include "screen/capture.h"
#include "screen/scale_look.h"
#include "sim/play_world.h"
#include "ui/main_window.h"

namespace nimbo::practice::testing {
namespace {

// The window the game is fitted to at 100 %; and a larger one, whose page is wider than the
// game at the smaller scales, so that the home icon at the page's right edge and the puzzle's
// frame button stay in view up to 125 %.
constexpr WinRect kFitted{40, 30, 40 + kFittedWidth, 30 + kFittedHeight};
constexpr WinRect kWide{40, 30, 40 + 1200, 30 + 900};

struct Drawn {
  int scale_percent = 100;
  int zoom_percent = 100;
  WinRect rect = kFitted;
};

// What the look says of `scene` drawn so, as the area search's snapshot shows it.
int32_t LookAt(const char* scene, const Drawn& drawn) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.scale_percent = drawn.scale_percent;
  setup.zoom_percent = drawn.zoom_percent;
  setup.rect = drawn.rect;
  PracticeWorld world(setup);
  EXPECT_TRUE(SetUpScene(world.game(), scene)) << scene;
  world.backend.desktop.Invalidate(world.browser.frame());
  PixelImage frame;
  SnapshotWindow(world.backend.desktop, world.backend.desktop, world.browser.frame(), frame);
  ScaleLook look;
  return look.Look(world.resources, frame);
}

TEST(ScaleLook, SaysTheScaleTheGameIsDrawnAt) {
  const std::vector<int> every(kLookScales.begin(), kLookScales.end());
  const struct {
    const char* scene;
    WinRect rect;
    std::vector<int> scales;
  } cases[] = {
      {"selection", kFitted, every},              // the panel's corner
      {"selection-solved", kFitted, {125, 150}},  // with the tick badges beside it
      {"end-left", kFitted, every},               // the badge, in each arrangement
      {"end-right", kFitted, every},
      {"end-middle", kFitted, every},
      {"end-left", kWide, every},
      {"puzzle", kWide, {110, 125}},  // the frame button
      {"puzzle-playing", kWide, {125}},
      {"loading", kWide, {110, 125}},  // the home icon alone
  };
  for (const auto& c : cases) {
    for (const int scale : c.scales) {
      EXPECT_EQ(LookAt(c.scene, {.scale_percent = scale, .rect = c.rect}), scale)
          << c.scene << " at " << scale << " % in a window " << c.rect.width() << " wide";
    }
  }
}

TEST(ScaleLook, SaysNothingOfTheGameAtOneHundredOrOfAPageWithoutIt) {
  for (const char* scene :
       {"selection", "end-left", "end-middle", "puzzle", "puzzle-playing", "loading", "overlay-continue"}) {
    EXPECT_EQ(LookAt(scene, {}), 0) << scene << " at 100 %";
    EXPECT_EQ(LookAt(scene, {.rect = kWide}), 0) << scene << " at 100 % in a wide window";
  }
  // Screens where no picture the look knows is in view: the loading screen, an overlay over the
  // puzzle, and the puzzle in a window too narrow for its frame button.
  for (const char* scene : {"loading", "overlay-continue", "puzzle"}) {
    for (const int scale : {125, 200}) EXPECT_EQ(LookAt(scene, {.scale_percent = scale}), 0) << scene;
  }

  // A page of something else: coloured noise in blocks of the sizes the scales give.
  std::mt19937 rng(7);
  PixelImage page(kFittedWidth, kFittedHeight);
  for (int32_t y = 0; y < page.height(); y += 3) {
    for (int32_t x = 0; x < page.width(); x += 2) {
      FillRect(
          page, {x, y, x + 1, y + 2},
          MakeColor(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())));
    }
  }
  ScaleLook look;
  linux_backend::FolderResources refs(RefsFolder());
  EXPECT_EQ(look.Look(refs, page), 0);
  // Nor does an empty frame or a program without the pictures see anything.
  EXPECT_EQ(look.Look(refs, PixelImage()), 0);
  linux_backend::MemoryResources none;
  ScaleLook blind;
  EXPECT_EQ(blind.Look(none, page), 0);
}

// The area search looks while the game is not found, then not again for kScaleLookPeriodMs.
TEST(ScaleLook, AreaSearchLooksEveryFewSecondsWhileTheGameIsNotFound) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.scale_percent = 125;
  PracticeWorld world(setup);
  const AreaSearchState& area = world.ctx.area;
  EXPECT_FALSE(world.screen.SearchGameArea());
  EXPECT_EQ(area.GameScalePercent, 125);
  // The game goes to a screen the look cannot see at this scale: the next look says so, and
  // no earlier search looks.
  world.game().OpenPuzzle(0);
  world.backend.desktop.Invalidate(world.browser.frame());
  for (uint32_t ms = 500; ms < kScaleLookPeriodMs; ms += 500) {
    world.backend.clock.Advance(500);
    EXPECT_FALSE(world.screen.SearchGameArea());
    EXPECT_EQ(area.GameScalePercent, 125) << ms << " ms after the first look";
  }
  world.backend.clock.Advance(500);
  EXPECT_FALSE(world.screen.SearchGameArea());
  EXPECT_EQ(area.GameScalePercent, 0);
}

TEST(ScaleLook, GameFoundOrWindowGoneSaysNoScale) {
  BrowserSetup setup = PracticeWorld::DefaultSetup();
  setup.zoom_percent = 150;
  PracticeWorld world(setup);
  EXPECT_FALSE(world.screen.SearchGameArea());
  EXPECT_EQ(world.ctx.area.GameScalePercent, 150);
  // The zoom reset once the browser was in front a while: the game is found at 100 %.
  world.backend.clock.Advance(3100);
  ASSERT_TRUE(world.Locate());
  EXPECT_EQ(world.ctx.area.GameScalePercent, 0);

  BrowserSetup scaled = PracticeWorld::DefaultSetup();
  scaled.scale_percent = 150;
  PracticeWorld other(scaled);
  EXPECT_FALSE(other.screen.SearchGameArea());
  EXPECT_EQ(other.ctx.area.GameScalePercent, 150);
  other.backend.desktop.DestroyWindow(other.browser.frame());
  EXPECT_FALSE(other.screen.SearchGameArea());
  EXPECT_EQ(other.ctx.area.GameScalePercent, 0);
}

class Silence : public platform::Sound {
 public:
  void PlayAsync(const std::string&) override {}
};

// The program started on the simulated desktop beside the practice game, which the user has in
// front. Its folder has no data files, as a first start without the network.
struct ProgramBeside {
  explicit ProgramBeside(const Drawn& drawn)
      : world({.browser =
                   [drawn](sim::Desktop& desktop) {
                     BrowserSetup setup = PracticeWorld::DefaultSetup();
                     setup.scale_percent = drawn.scale_percent;
                     setup.zoom_percent = drawn.zoom_percent;
                     return std::make_unique<BrowserWindow>(desktop, setup);
                   },
               .program_at = Point{1000, 100},
               .outside = {.files = &files, .sound = &silence}}) {
    for (auto& [id, picture] : CutReferences()) world.resources.Add(id, std::move(picture));
    updater = world.program.Start();
    // The program came to the front as it started (always on top); the user clicks the game.
    world.sim.desktop.SetForegroundWindow(world.browser<BrowserWindow>().frame());
  }
  ~ProgramBeside() {
    if (updater.joinable()) updater.join();
  }
  const std::string& Line(int line) { return world.program.window().StatusText(line); }
  std::string Notice() { return world.program.window().notices().Text(ui::Notice::kGameScale); }
  const GameStats& game() { return world.browser<BrowserWindow>().game().stats(); }

  nimbo::testing::MemoryFiles files;
  Silence silence;
  sim::PlayWorld world;
  std::thread updater;
};

TEST(ScaleLook, ProgramSaysTheScaleWithinTenSecondsAndClicksNothing) {
  for (const int scale : {125, 150}) {
    SCOPED_TRACE(::testing::Message() << "display scaling " << scale << " %");
    ProgramBeside p({.scale_percent = scale});
    uint64_t said_at = 0;
    while (p.Notice().empty() && p.world.sim.clock.ElapsedMs() < 10000) {
      p.world.RunFor(100);
      said_at = p.world.sim.clock.ElapsedMs();
    }
    EXPECT_EQ(p.Notice(),
              "display scaling or browser zoom is " + std::to_string(scale) + " %: set both to 100 %");
    EXPECT_LE(said_at, 10000u);
    // The user presses AutoPlay, again and again: the program plays nothing and keeps saying so.
    for (int press = 0; press < 5; ++press) {
      p.world.ClickControl(ui::control::kAutoPlay);
      p.world.RunFor(4000);
    }
    EXPECT_FALSE(p.world.ctx.play.AutoPlayOn);
    EXPECT_EQ(p.game().clicks, 0);
    // Status line 0 keeps its own texts; the notice has a line of its own.
    EXPECT_TRUE(p.Line(ui::status_line::kMain) == "Searching for game area" ||
                p.Line(ui::status_line::kMain) == "searching for game area")
        << p.Line(ui::status_line::kMain);
    EXPECT_EQ(p.Notice(), ui::GameScaleNotice(scale));
  }
}

// At 100 % there is nothing to say; a zoom is reset and what was said goes.
TEST(ScaleLook, ProgramSaysNothingOnceTheGameIsAtOneHundred) {
  for (const Drawn& drawn : {Drawn{}, Drawn{.zoom_percent = 125}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << drawn.zoom_percent << " %");
    ProgramBeside p(drawn);
    p.world.RunFor(10000);
    EXPECT_EQ(p.Line(ui::status_line::kMain), "Monitoring game...");
    EXPECT_EQ(p.Notice(), "");
  }
}

}  // namespace
}  // namespace nimbo::practice::testing
