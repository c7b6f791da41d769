#include "gfx/resample.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/image_view.h"

namespace nimbo {
namespace {

// One source pixel a target pixel takes, with its weight along one axis.
struct Tap {
  int32_t source;
  int32_t weight;
};

// For each target index along one axis (from the scaled source's start): where its taps start
// in `taps`; the last entry closes the list.
struct AxisTaps {
  std::vector<size_t> first;
  std::vector<Tap> taps;
  int32_t Count() const { return static_cast<int32_t>(first.size()) - 1; }
};

// The target pixels a source of `length` pixels reaches along one axis: every one that any
// part of the source covers.
int32_t ScaledLength(int32_t length, int64_t num, int64_t den) {
  return static_cast<int32_t>((int64_t{length} * num + den - 1) / den);
}

int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// On a grid where a target pixel is den units long and a source pixel num units, target pixel t
// covers [t * den, (t + 1) * den) and source pixel i [i * num, (i + 1) * num); each source pixel
// weighs the length it shares with the target pixel.
void AreaTaps(int32_t t, int32_t length, int64_t num, int64_t den, std::vector<Tap>& out) {
  const int64_t begin = int64_t{t} * den;
  const int64_t end = begin + den;
  const int64_t last = std::min<int64_t>((end - 1) / num, length - 1);
  for (int64_t i = begin / num; i <= last; ++i) {
    const int64_t weight = std::min(end, (i + 1) * num) - std::max(begin, i * num);
    out.push_back({static_cast<int32_t>(i), static_cast<int32_t>(weight)});
  }
}

// The target pixel's centre in source coordinates, (t + 1/2) * den / num - 1/2, in 256ths.
void BilinearTaps(int32_t t, int32_t length, int64_t num, int64_t den, std::vector<Tap>& out) {
  const int64_t at = std::max<int64_t>(FloorDiv(((2 * int64_t{t} + 1) * den - num) * 256, 2 * num), 0);
  int64_t i = at >> 8;
  int32_t fraction = static_cast<int32_t>(at & 255);
  if (i >= length - 1) {
    i = length - 1;
    fraction = 0;
  }
  out.push_back({static_cast<int32_t>(i), 256 - fraction});
  if (fraction > 0) out.push_back({static_cast<int32_t>(i + 1), fraction});
}

AxisTaps MakeTaps(int32_t length, int64_t num, int64_t den, ScaleFilter filter) {
  AxisTaps axis;
  const int32_t count = ScaledLength(length, num, den);
  axis.first.reserve(static_cast<size_t>(count) + 1);
  for (int32_t t = 0; t < count; ++t) {
    axis.first.push_back(axis.taps.size());
    switch (filter) {
      case ScaleFilter::kArea:
        AreaTaps(t, length, num, den, axis.taps);
        break;
      case ScaleFilter::kBilinear:
        BilinearTaps(t, length, num, den, axis.taps);
        break;
      case ScaleFilter::kNearest:
      case ScaleFilter::kNone:
        axis.taps.push_back({static_cast<int32_t>(std::min<int64_t>(t * den / num, length - 1)), 1});
        break;
    }
  }
  axis.first.push_back(axis.taps.size());
  return axis;
}

}  // namespace

void ScaledBlit(PixelImage& target, const ImageView& source, Point at, const Rect& clip, int32_t num,
                int32_t den, ScaleFilter filter) {
  if (!target.valid() || !source.valid() || num <= 0 || den <= 0) return;
  if (!source.inside()) {
    ScaledBlit(target, source.Copy(), at, clip, num, den, filter);
    return;
  }
  const int32_t divisor = std::gcd(num, den);
  const int64_t n = num / divisor;
  const int64_t d = den / divisor;
  const Rect extent{at.x, at.y, at.x + ScaledLength(source.width(), n, d) - 1,
                    at.y + ScaledLength(source.height(), n, d) - 1};
  const Rect area = Intersect(Intersect(clip, extent), {0, 0, target.width() - 1, target.height() - 1});
  if (IsEmpty(area)) return;
  const AxisTaps columns = MakeTaps(source.width(), n, d, filter);
  const AxisTaps rows = MakeTaps(source.height(), n, d, filter);
  const auto first_column = static_cast<size_t>(area.left - at.x);
  const auto width = static_cast<size_t>(area.right - area.left + 1);
  const auto first_row = static_cast<size_t>(area.top - at.y);
  const auto last_row = static_cast<size_t>(area.bottom - at.y);
  if (filter == ScaleFilter::kNearest || filter == ScaleFilter::kNone) {
    // One source pixel a target pixel: copied.
    for (int32_t y = area.top; y <= area.bottom; ++y) {
      const uint8_t* row = source.Row(rows.taps[rows.first[static_cast<size_t>(y - at.y)]].source);
      uint8_t* out = target.Row(y) + 3 * static_cast<ptrdiff_t>(area.left);
      for (size_t i = 0; i < width; ++i, out += 3) {
        const uint8_t* p =
            row + 3 * static_cast<ptrdiff_t>(columns.taps[columns.first[first_column + i]].source);
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
      }
    }
    return;
  }
  // Separable: each source row the target rows take is first blended across, into one sum per
  // target column and channel; the target rows then blend those sums down. Integer sums, so
  // the order gives exactly what blending each pixel's taps at once would.
  const int32_t source_top = rows.taps[rows.first[first_row]].source;
  const int32_t source_bottom = rows.taps[rows.first[last_row + 1] - 1].source;
  std::vector<uint32_t> across(3 * width * static_cast<size_t>(source_bottom - source_top + 1));
  std::vector<uint32_t> across_total(width);
  for (size_t i = 0; i < width; ++i) {
    for (size_t c = columns.first[first_column + i]; c < columns.first[first_column + i + 1]; ++c)
      across_total[i] += static_cast<uint32_t>(columns.taps[c].weight);
  }
  for (int32_t sy = source_top; sy <= source_bottom; ++sy) {
    const uint8_t* row = source.Row(sy);
    uint32_t* out = &across[3 * width * static_cast<size_t>(sy - source_top)];
    for (size_t i = 0; i < width; ++i, out += 3) {
      for (size_t c = columns.first[first_column + i]; c < columns.first[first_column + i + 1]; ++c) {
        const auto weight = static_cast<uint32_t>(columns.taps[c].weight);
        const uint8_t* p = row + 3 * static_cast<ptrdiff_t>(columns.taps[c].source);
        for (size_t k = 0; k < 3; ++k) out[k] += weight * p[k];
      }
    }
  }
  for (int32_t y = area.top; y <= area.bottom; ++y) {
    const auto ty = static_cast<size_t>(y - at.y);
    uint8_t* out = target.Row(y) + 3 * static_cast<ptrdiff_t>(area.left);
    int64_t down_total = 0;
    for (size_t r = rows.first[ty]; r < rows.first[ty + 1]; ++r) down_total += rows.taps[r].weight;
    for (size_t i = 0; i < width; ++i, out += 3) {
      int64_t sum[3] = {0, 0, 0};
      for (size_t r = rows.first[ty]; r < rows.first[ty + 1]; ++r) {
        const uint32_t* in = &across[3 * (width * static_cast<size_t>(rows.taps[r].source - source_top) + i)];
        for (size_t k = 0; k < 3; ++k) sum[k] += int64_t{rows.taps[r].weight} * in[k];
      }
      const int64_t total = down_total * across_total[i];
      for (size_t k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((sum[k] + total / 2) / total);
    }
  }
}

PixelImage Scaled(const ImageView& source, int32_t num, int32_t den, ScaleFilter filter) {
  if (!source.valid() || num <= 0 || den <= 0) return {};
  const auto side = [&](int32_t length) {
    return std::max<int32_t>(1, static_cast<int32_t>((int64_t{length} * num + den / 2) / den));
  };
  PixelImage out(side(source.width()), side(source.height()));
  ScaledBlit(out, source, {0, 0}, {0, 0, out.width() - 1, out.height() - 1}, num, den, filter);
  return out;
}

}  // namespace nimbo
