// A steady-state scan of the puzzle screen (game located, settled, puzzle confirmed: every
// rectangle cut from the one snapshot) against a baseline in the same run: the one copy of
// the browser window that each scan takes.
#include <benchmark/benchmark.h>

#include <map>
#include <random>

#include "app/game_screen.h"
#include "gfx/geometry.h"
#include "gfx/hash.h"
#include "gfx/match.h"
#include "gfx/paint.h"
#include "linux/folder_resources.h"
#include "screen/capture.h"
#include "screen/model.h"
#include "screen/puzzle_id.h"
#include "screen/scan.h"
#include "sim/backend.h"

namespace nimbo {
namespace {

constexpr Point kOrigin{800, 60};
constexpr WinRect kBrowser{100, 50, 1100, 750};

struct Files : platform::Files {
  std::string ProgramFolder() override { return "/prog"; }
  std::string Join(const std::string& f, const std::string& n) override { return f + "/" + n; }
  bool Exists(const std::string& p) override { return data.count(p) != 0; }
  std::optional<std::string> Read(const std::string& p) override {
    const auto it = data.find(p);
    if (it == data.end()) return std::nullopt;
    return it->second;
  }
  bool Write(const std::string&, const std::string&) override { return false; }
  bool Delete(const std::string&) override { return false; }
  bool Move(const std::string&, const std::string&, bool) override { return false; }
  std::map<std::string, std::string> data;
};

PixelImage Noise(std::mt19937& rng, int32_t w, int32_t h) {
  PixelImage p(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      p.Set(x, y,
            MakeColor(static_cast<uint8_t>(90 + rng() % 111), static_cast<uint8_t>(90 + rng() % 111),
                      static_cast<uint8_t>(90 + rng() % 111)));
    }
  }
  return p;
}

// A puzzle screen: the frame picture, a tan board with its highlight and a blank cell, a panel
// of six clue lines of white text, the wooden markers and buttons it may show.
struct PuzzleScene {
  PuzzleScene() : ctx(sim::CreatePlatform(sim, {.resources = &refs, .files = &files})), screen(ctx) {
    std::mt19937 rng(42);
    PixelImage frame(kBrowser.right - kBrowser.left + 1, kBrowser.bottom - kBrowser.top + 1,
                     MakeColor(0x30, 0x50, 0x70));
    const int sizes[][3] = {{157, 19, 19}, {311, 19, 19}, {314, 19, 19}, {988, 23, 23}, {298, 10, 24},
                            {299, 10, 24}, {300, 12, 29}, {301, 12, 29}, {306, 18, 31}, {307, 18, 31}};
    for (const auto& s : sizes) {
      PixelImage picture = Noise(rng, s[1], s[2]);
      if (s[0] == 157)
        Blit(frame, picture, {kOrigin.x - picture.width() / 2, kOrigin.y - picture.height() / 2});
      refs.Add(s[0], std::move(picture));
    }
    refs.Add(303, PixelImage(19, 34, 0xFFFFFF));
    FillRect(frame, BoardRectAt(kOrigin), MakeColor(0xE8, 0xD8, 0xB0));
    FillRect(frame, {400, 200, 440, 222}, 0xFF91CA);
    FillRect(frame, {600, 300, 640, 350}, 0xFFFFFF);
    FillRect(frame, CluePanelRectAt(kOrigin), 0x5B6DFB);
    for (int line = 0; line < 6; ++line) {
      const Rect r = ClueLineRectAt(kOrigin, line);
      for (int32_t y = r.top; y <= r.bottom; ++y) {
        for (int32_t x = r.left; x <= r.right; ++x) {
          if (rng() % 5 == 0) frame.Set(x, y, 0xFFFFFF);
        }
      }
    }
    picture.picture = frame;
    browser = sim.desktop.CreateWindow(
        {.class_name = "Chrome_WidgetWin_1", .title = "Cove", .rect = kBrowser, .client = &picture});
    ctx.questionsLoaded = true;
    ctx.play.AutoPlayOn = true;  // no browser preparation while playing
    // Locate, settle and confirm the puzzle before measuring.
    for (int i = 0; i < 4; ++i) screen.Scan();
    files.data["/prog/mps.txt"] = "Cove:" + PictureKey(screen.frame(), screen.game.origin) + "\n";
    for (int i = 0; i < 2; ++i) screen.Scan();
  }

  sim::SimBackend sim;
  linux_backend::MemoryResources refs;
  Files files;
  Context ctx;
  GameScreen screen;
  sim::PictureClient picture;
  platform::WindowHandle browser = platform::kNoWindow;
};

void BM_ScanPuzzleSteady(benchmark::State& state) {
  PuzzleScene scene;
  if (!scene.ctx.scan.PuzzleKnown || scene.ctx.scan.ClueLines.size() != 6)
    state.SkipWithError("scene not steady");
  for (auto _ : state) benchmark::DoNotOptimize(scene.screen.Scan());
}
BENCHMARK(BM_ScanPuzzleSteady)->Unit(benchmark::kMicrosecond);

// The same scan with every search done afresh, as when each region changed since the last scan:
// the scanner forgets its earlier searches before each (untimed).
void BM_ScanPuzzleSteadyFresh(benchmark::State& state) {
  PuzzleScene scene;
  if (!scene.ctx.scan.PuzzleKnown || scene.ctx.scan.ClueLines.size() != 6)
    state.SkipWithError("scene not steady");
  for (auto _ : state) {
    state.PauseTiming();
    scene.screen.ForgetSearches();
    state.ResumeTiming();
    benchmark::DoNotOptimize(scene.screen.Scan());
  }
}
BENCHMARK(BM_ScanPuzzleSteadyFresh)->Unit(benchmark::kMicrosecond);

// Baseline: the one screen copy of the browser window that every scan starts with, taken into
// the last frame as the scan takes it.
void BM_SnapshotWindow(benchmark::State& state) {
  PuzzleScene scene;
  PixelImage frame;
  for (auto _ : state) {
    SnapshotWindow(*scene.ctx.platform.windows, *scene.ctx.platform.screen, scene.browser, frame);
    benchmark::DoNotOptimize(frame.bytes().data());
  }
}
BENCHMARK(BM_SnapshotWindow)->Unit(benchmark::kMicrosecond);

// The simulated backend's capture of the browser window: /1 into the kept frame, as the scan
// takes it; /0 into a fresh image each time, as every capture was taken before the frame was kept
// (the baseline).
void BM_SimCapture(benchmark::State& state) {
  PuzzleScene scene;
  const bool kept = state.range(0) == 1;
  const Rect rect = WindowRectTakenInclusive(kBrowser);
  PixelImage frame;
  for (auto _ : state) {
    if (kept) {
      scene.ctx.platform.screen->CaptureInto(rect, frame);
    } else {
      frame = scene.ctx.platform.screen->Capture(rect);
    }
    benchmark::DoNotOptimize(frame.bytes().data());
  }
}
BENCHMARK(BM_SimCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbo
