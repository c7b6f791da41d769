// Screen capture on X11 (run under Xvfb by scripts/bench.sh): the game's 848 x 600 rectangle
// and a 1280 x 800 browser window, read through shared memory (XShmGetImage), through the
// socket (XGetImage), and as the simulated desktop does it, in one run. Each reads into an image
// it reuses, as the scan does.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "sim/backend.h"
#include "x11/backend.h"
#include "x11/window.h"

namespace nimbo {
namespace {

constexpr WinRect kWindow{0, 0, 1280, 800};
constexpr Rect kGameRect{200, 120, 200 + 848 - 1, 120 + 600 - 1};
constexpr Rect kWindowRect{kWindow.left, kWindow.top, kWindow.right - 1, kWindow.bottom - 1};

PixelImage Picture() {
  PixelImage p(kWindow.width(), kWindow.height());
  for (int32_t y = 0; y < p.height(); ++y) {
    for (int32_t x = 0; x < p.width(); ++x)
      p.Set(x, y,
            MakeColor(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y)));
  }
  return p;
}

// A window showing the picture on the display in DISPLAY, made once for the run.
struct XScene {
  XScene() : d(XOpenDisplay(nullptr)) {
    if (d == nullptr) return;
    const Window w = x11::MakeTopLevel(d, {.instance = "nimbo-bench",
                                           .class_name = "NimboBench",
                                           .title = "capture",
                                           .rect = kWindow,
                                           .frame = x11::Frame::kNone});
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    painter.Put(d, w, Picture());
    XSync(d, False);
  }
  Display* d;
  x11::ImagePainter painter;
};

XScene& Scene() {
  static XScene scene;
  return scene;
}

// args: method (0 shared memory, 1 XGetImage), area (0 the game's rectangle, 1 the window)
void BM_CaptureX11(benchmark::State& state) {
  if (Scene().d == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  const auto method = state.range(0) == 0 ? x11::CaptureMethod::kSharedMemory : x11::CaptureMethod::kGetImage;
  const auto screen = x11::CreateScreenSource("", method);
  const Rect rect = state.range(1) == 0 ? kGameRect : kWindowRect;
  PixelImage out;
  screen->CaptureInto(rect, out);
  if (!out.valid()) {
    state.SkipWithError("this capture method is not available here");
    return;
  }
  for (auto _ : state) {
    screen->CaptureInto(rect, out);
    benchmark::DoNotOptimize(out.bytes().data());
  }
}
// Wall time: the X server's share of the work is not this process's CPU time.
BENCHMARK(BM_CaptureX11)->ArgsProduct({{0, 1}, {0, 1}})->UseRealTime()->Unit(benchmark::kMicrosecond);

struct Still : sim::WindowClient {
  void Paint(PixelImage& canvas) override { canvas = picture; }
  bool PaintsEveryPixel() const override { return true; }
  PixelImage picture = Picture();
};

// args: area (0 the game's rectangle, 1 the window)
void BM_CaptureSim(benchmark::State& state) {
  sim::SimBackend sim;
  Still client;
  sim.desktop.CreateWindow(
      {.class_name = "NimboBench", .title = "capture", .rect = kWindow, .client = &client});
  const Rect rect = state.range(0) == 0 ? kGameRect : kWindowRect;
  PixelImage out;
  for (auto _ : state) {
    sim.desktop.CaptureInto(rect, out);
    benchmark::DoNotOptimize(out.bytes().data());
  }
}
BENCHMARK(BM_CaptureSim)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbo
