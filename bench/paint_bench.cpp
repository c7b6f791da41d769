// The painter against the copies of fill and copy it replaced, kept here as they were so that
// each runs beside its replacement in the same run: the practice game's fill (a row filled by
// doubling, the other rows copied), the simulated desktop's (the first row pixel by pixel), the
// image canvas's (a row made in a buffer), the picture window's copy (pixel by pixel), and the
// bitmap font's cells, which stay plotted pixel by pixel because the painter is slower there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/paint.h"

namespace nimbo {
namespace {

constexpr Color kColor = MakeColor(30, 60, 140);

void OldPracticeFill(PixelImage& image, const Rect& rect, Color color) {
  const int32_t left = std::max(rect.left, 0);
  const int32_t right = std::min(rect.right, image.width() - 1);
  const int32_t top = std::max(rect.top, 0);
  const int32_t bottom = std::min(rect.bottom, image.height() - 1);
  if (left > right || top > bottom) return;
  image.Set(left, top, color);
  uint8_t* first = image.Row(top) + 3 * static_cast<size_t>(left);
  const size_t bytes = 3 * static_cast<size_t>(right - left + 1);
  for (size_t filled = 3; filled < bytes;) {
    const size_t n = std::min(filled, bytes - filled);
    std::memcpy(first + filled, first, n);
    filled += n;
  }
  for (int32_t y = top + 1; y <= bottom; ++y)
    std::memcpy(image.Row(y) + 3 * static_cast<size_t>(left), first, bytes);
}

void OldDesktopFill(PixelImage& image, const WinRect& area, Color color) {
  uint8_t* first = image.Row(area.top) + 3 * static_cast<size_t>(area.left);
  for (int32_t x = area.left; x < area.right; ++x) image.Set(x, area.top, color);
  for (int32_t y = area.top + 1; y < area.bottom; ++y)
    std::memcpy(image.Row(y) + 3 * static_cast<size_t>(area.left), first,
                3 * static_cast<size_t>(area.right - area.left));
}

void OldCanvasFill(PixelImage& image, const WinRect& rect, Color color) {
  const int32_t left = std::max(rect.left, 0);
  const int32_t top = std::max(rect.top, 0);
  const int32_t right = std::min(rect.right, image.width());
  const int32_t bottom = std::min(rect.bottom, image.height());
  if (right <= left || bottom <= top) return;
  std::vector<uint8_t> row(3 * static_cast<size_t>(right - left));
  for (size_t i = 0; i < row.size(); i += 3) {
    row[i] = BlueOf(color);
    row[i + 1] = GreenOf(color);
    row[i + 2] = RedOf(color);
  }
  for (int32_t y = top; y < bottom; ++y) {
    std::memcpy(&image.bytes()[image.Offset(left, y)], row.data(), row.size());
  }
}

enum class Path { kPainter, kOldPractice, kOldDesktop, kOldCanvas };

// From a one-pixel column (1 x 20) to a window's background (1000 x 700), by the path of the
// first argument.
void BM_Fill(benchmark::State& state) {
  const auto path = static_cast<Path>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = std::max(20, w * 7 / 10);
  PixelImage image(1024, 768);
  const WinRect area{3, 5, 3 + w, 5 + h};
  for (auto _ : state) {
    switch (path) {
      case Path::kPainter:
        FillRect(image, PixelRectOf(area), kColor);
        break;
      case Path::kOldPractice:
        OldPracticeFill(image, PixelRectOf(area), kColor);
        break;
      case Path::kOldDesktop:
        OldDesktopFill(image, area, kColor);
        break;
      case Path::kOldCanvas:
        OldCanvasFill(image, area, kColor);
        break;
    }
    benchmark::DoNotOptimize(image.bytes().data());
  }
}
BENCHMARK(BM_Fill)->ArgsProduct({{0, 1, 2, 3}, {1, 4, 16, 60, 1000}})->ArgNames({"path", "width"});

// The picture window's paint: a whole 1000 x 700 picture onto its canvas.
void BM_CopyPicture(benchmark::State& state) {
  const bool painter = state.range(0) == 0;
  const PixelImage picture(1000, 700, kColor);
  PixelImage canvas(1000, 700);
  for (auto _ : state) {
    if (painter) {
      Blit(canvas, picture, {0, 0});
    } else {
      for (int32_t y = 0; y < picture.height(); ++y) {
        for (int32_t x = 0; x < picture.width(); ++x) canvas.Set(x, y, picture.At(x, y));
      }
    }
    benchmark::DoNotOptimize(canvas.bytes().data());
  }
}
BENCHMARK(BM_CopyPicture)->Arg(0)->Arg(1)->ArgName("old")->Unit(benchmark::kMicrosecond);

// A line of text's cells, scale 1 and 2: squares of `scale` pixels, some off the image's edge.
void BM_GlyphCells(benchmark::State& state) {
  const bool painter = state.range(0) == 0;
  const int32_t scale = static_cast<int32_t>(state.range(1));
  PixelImage image(400, 40);
  for (auto _ : state) {
    for (int32_t cell = 0; cell < 600; ++cell) {
      const Point at{(cell * 7) % 410 - 5, (cell * 3) % 40};
      if (painter) {
        FillRect(image, {at.x, at.y, at.x + scale - 1, at.y + scale - 1}, kColor);
      } else {
        for (int32_t dy = 0; dy < scale; ++dy) {
          for (int32_t dx = 0; dx < scale; ++dx) {
            if (image.Contains(at.x + dx, at.y + dy)) image.Set(at.x + dx, at.y + dy, kColor);
          }
        }
      }
    }
    benchmark::DoNotOptimize(image.bytes().data());
  }
}
BENCHMARK(BM_GlyphCells)->ArgsProduct({{0, 1}, {1, 2}})->ArgNames({"old", "scale"});

}  // namespace
}  // namespace nimbo
