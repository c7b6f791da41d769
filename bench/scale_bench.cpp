// The steady "searching" scan while the game is not found, with and without the look for a game
// drawn at another scale, in one run: the monitor tick's game-area search on a practice page
// drawn at 150 %, every 500 ms of virtual time (the look then runs at one search in ten), and with
// the clock held (the look ran once and is not due again). Two pages: the selection screen, whose
// panel corner the look finds, and the loading screen, where it finds nothing and searches every
// scale in full; each still, and changing a little between searches, as a live page does, so that
// no answer of an earlier search or look can be kept.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/context.h"
#include "app/game_screen.h"
#include "gfx/paint.h"
#include "linux/folder_resources.h"
#include "practice/browser_view.h"
#include "practice/scenes.h"
#include "screen/capture.h"
#include "screen/scale_look.h"
#include "sim/backend.h"

namespace nimbo {
namespace {

constexpr uint32_t kMonitorTickMs = 500;
constexpr int kScalePercent = 150;

const char* SceneOf(int64_t index) {
  return index == 0 ? "selection" : "loading";
}

// The practice game's browser drawn at 150 %, shown as a picture whose row 100 changes colour
// at every tick when it is `changing`.
struct SearchingWorld {
  SearchingWorld(const char* scene, bool changing)
      : changing(changing),
        refs(std::string(NIMBO_SOURCE_DIR) + "/resources/refs"),
        ctx(sim::CreatePlatform(sim, {.resources = &refs})),
        screen(ctx) {
    practice::BrowserView view(practice::SceneOptions(), practice::kFittedWidth, practice::kFittedHeight, 100,
                               kScalePercent);
    practice::SetUpScene(view.game(), scene);
    picture.picture = PixelImage(view.width(), view.height());
    view.Paint(picture.picture);
    window = sim.desktop.CreateWindow({.class_name = practice::kFrameClass,
                                       .title = practice::kWindowTitle,
                                       .rect = {40, 30, 40 + view.width(), 30 + view.height()},
                                       .client = &picture});
    sim.desktop.SetForegroundWindow(window);
  }

  // The page's ticker moves on, and the monitor tick searches.
  bool Tick(uint32_t advance_ms) {
    ++ticks;
    if (changing) {
      FillRect(picture.picture, {0, 100, picture.picture.width() - 1, 100},
               MakeColor(static_cast<uint8_t>(ticks), static_cast<uint8_t>(ticks >> 8), 0x40));
    }
    sim.desktop.Invalidate(window);
    sim.clock.Advance(advance_ms);
    return screen.SearchGameArea();
  }

  bool changing;
  sim::SimBackend sim;
  linux_backend::FolderResources refs;
  Context ctx;
  GameScreen screen;
  sim::PictureClient picture;
  platform::WindowHandle window = platform::kNoWindow;
  uint32_t ticks = 0;
};

void Run(benchmark::State& state, uint32_t advance_ms) {
  SearchingWorld world(SceneOf(state.range(0)), state.range(1) != 0);
  // The first search looks; the scale it sees tells whether the page is the one meant.
  world.Tick(0);
  const int32_t want = state.range(0) == 0 ? kScalePercent : 0;
  if (world.ctx.area.GameScalePercent != want || world.ctx.area.GameLocated)
    state.SkipWithError("the page is not what the look should see");
  for (auto _ : state) benchmark::DoNotOptimize(world.Tick(advance_ms));
  state.SetLabel(std::string(SceneOf(state.range(0))) + (state.range(1) != 0 ? ", changing" : ", still"));
}

// Baseline: the searching scan with the look not due.
void BM_SearchingWithoutLook(benchmark::State& state) {
  Run(state, 0);
}
BENCHMARK(BM_SearchingWithoutLook)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The monitor tick's pace: the look runs at one search in kScaleLookPeriodMs / 500.
void BM_SearchingWithLook(benchmark::State& state) {
  Run(state, kMonitorTickMs);
}
BENCHMARK(BM_SearchingWithLook)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The look at every search: what one look costs on top of a search.
void BM_SearchingLookEveryTime(benchmark::State& state) {
  Run(state, kScaleLookPeriodMs);
}
BENCHMARK(BM_SearchingLookEveryTime)->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbo
