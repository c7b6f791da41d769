// FindBitmapPercent over a quadrant of the game window, the widest search the program makes,
// against the plain reference matcher on the same pixels: on a lightly noisy background and on
// a flat one, where many template pixels pass before one fails. And the same search on each
// path the machine has, against the scalar one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "../tests/gfx/reference_match.h"
#include "gfx/match.h"
#include "linux/folder_resources.h"
#include "screen/capture.h"
#include "screen/match.h"

namespace nimbo {
namespace {

constexpr int kTemplateId = 157;
constexpr Rect kQuadrant{0, 0, 424, 344};  // 425 x 345
constexpr int32_t kTolerance = 25;

// Mostly flat colour with light noise, as game screens are: many template pixels pass before
// one fails, which is the matcher's slow case. The template sits at the last place searched.
enum class Background { kNoise, kFlat };  // kFlat: the same colour without the noise

struct Scene {
  explicit Scene(Background background = Background::kNoise) {
    std::mt19937 rng(1234);
    PixelImage snapshot(850, 690, MakeColor(0xF0, 0xE8, 0xD0));
    for (int32_t y = 0; y < snapshot.height(); ++y) {
      for (int32_t x = 0; x < snapshot.width(); ++x) {
        if (background == Background::kNoise && rng() % 8 == 0)
          snapshot.Set(x, y, MakeColor(0xF0, 0xE8, static_cast<uint8_t>(0xC0 + rng() % 32)));
      }
    }
    PixelImage templ(19, 19);
    for (int32_t y = 0; y < 19; ++y) {
      for (int32_t x = 0; x < 19; ++x) {
        templ.Set(x, y,
                  (x + y) % 5 ? MakeColor(0xF0, 0xE8, 0xD0) : MakeColor(0x20, 0x40, static_cast<uint8_t>(x)));
      }
    }
    for (int32_t y = 0; y < 19; ++y) {
      for (int32_t x = 0; x < 19; ++x)
        snapshot.Set(kQuadrant.right - 18 + x, kQuadrant.bottom - 18 + y, templ.At(x, y));
    }
    refs.Add(kTemplateId, templ);
    frame = std::move(snapshot);
  }

  std::optional<Point> Fast(int32_t percent) {
    return FindBitmapPercent(refs, frame, kTemplateId, kQuadrant, kTolerance, percent);
  }
  // The search itself on one path: the template loaded once, the quadrant read in place.
  std::optional<Point> OnPath(const PixelImage& templ, int32_t percent, MatchPath path) {
    return MatchTemplatePercent(ImageView(frame, kQuadrant), templ, kTolerance, percent, path);
  }
  // The fast matcher on a copy of the quadrant, as the search worked before it read the
  // frame in place: the baseline the in-place search is held against.
  std::optional<Point> CutThenFast(int32_t percent) {
    const auto templ = LoadTemplateBitmap(refs, kTemplateId);
    auto p = MatchTemplatePercent(CropBitmap(frame, kQuadrant), *templ, kTolerance, percent);
    if (p) *p = {p->x + kQuadrant.left, p->y + kQuadrant.top};
    return p;
  }
  // The same job the plain way: load, cut, match, shift.
  std::optional<Point> Reference(int32_t percent) {
    const auto templ = LoadTemplateBitmap(refs, kTemplateId);
    auto p = test::ReferenceMatch(CropBitmap(frame, kQuadrant), *templ, kTolerance, percent);
    if (p) *p = {p->x + kQuadrant.left, p->y + kQuadrant.top};
    return p;
  }

  linux_backend::MemoryResources refs;
  PixelImage frame;
};

template <typename F>
double SecondsPerCall(F&& f, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(f());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

// Arguments: background (0 noise, 1 flat), percent.
void BM_WideSearch(benchmark::State& state) {
  Scene scene(state.range(0) ? Background::kFlat : Background::kNoise);
  const auto percent = static_cast<int32_t>(state.range(1));
  if (scene.Fast(percent) != scene.Reference(percent) || scene.CutThenFast(percent) != scene.Fast(percent)) {
    state.SkipWithError("fast and reference matchers disagree");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(scene.Fast(percent));
  // Timed here as well so one run shows how much the fast matcher gains.
  const double fast = SecondsPerCall([&] { return scene.Fast(percent); }, 5);
  const double cut = SecondsPerCall([&] { return scene.CutThenFast(percent); }, 5);
  const double reference = SecondsPerCall([&] { return scene.Reference(percent); }, 2);
  state.counters["baseline_ms"] = reference * 1e3;
  state.counters["speedup"] = reference / fast;
  // Above 1 when searching the frame in place beats cutting the quadrant out first.
  state.counters["cut_over_view"] = cut / fast;
}
BENCHMARK(BM_WideSearch)->ArgsProduct({{0, 1}, {0, 10, 15}})->Unit(benchmark::kMillisecond);

// Arguments: path (0 scalar, 1 SSE2, 2 AVX2), percent; on the noisy background.
void BM_WideSearchOnPath(benchmark::State& state) {
  const auto path = static_cast<MatchPath>(state.range(0));
  const auto available = AvailableMatchPaths();
  if (std::find(available.begin(), available.end(), path) == available.end()) {
    state.SkipWithError("path not on this machine");
    return;
  }
  Scene scene;
  const auto percent = static_cast<int32_t>(state.range(1));
  const auto templ = LoadTemplateBitmap(scene.refs, kTemplateId);
  const auto on_path = [&] { return scene.OnPath(*templ, percent, path); };
  const auto scalar = [&] { return scene.OnPath(*templ, percent, MatchPath::kScalar); };
  if (on_path() != scalar()) {
    state.SkipWithError("the path and the scalar scan disagree");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(on_path());
  // How many times faster than the scalar scan, timed in the same run.
  state.counters["over_scalar"] = SecondsPerCall(scalar, 10) / SecondsPerCall(on_path, 20);
}
BENCHMARK(BM_WideSearchOnPath)->ArgsProduct({{0, 1, 2}, {0, 10}})->Unit(benchmark::kMillisecond);

void BM_ReferenceMatch(benchmark::State& state) {
  Scene scene;
  const auto percent = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(scene.Reference(percent));
}
BENCHMARK(BM_ReferenceMatch)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbo
