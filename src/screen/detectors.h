// The screen state detectors: one table of what each looks for, and one routine that runs it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/image.h"
#include "platform/platform.h"
#include "screen/model.h"
#include "screen/search_memo.h"

namespace nimbo {

enum class SearchKind : uint8_t { kExact, kPercent };

// One pair of reference pictures looked for in an ActionRects entry. A detector may have
// several rows; they are tried in table order and the first hit decides.
struct Detector {
  int position;    // StateString position (or 51 / 52 for the clue markers)
  int rect_entry;  // the ActionRects entry searched
  int first_ref;
  int second_ref;
  SearchKind kind;
  int32_t percent;  // for kPercent
  int32_t tolerance;
  // On a hit, the entry is moved to these offsets around the found point and the element
  // picture of the position is dropped, so clicks and pictures follow the button.
  std::optional<Rect> follow;
};

std::span<const Detector> DetectorTable();

// A clue-line marker: its rectangle (from the origin) for the upper and the lower half, and its
// two pictures, searched exactly with kMarkerTolerance.
struct MarkerDetector {
  int marker;
  Rect offsets[2];  // upper half, lower half
  int first_ref;
  int second_ref;
};
constexpr int32_t kMarkerTolerance = 85;
std::span<const MarkerDetector> MarkerTable();

// Runs detector `position` on the frame: 'X' when found, '.' otherwise (also for a position
// without a detector). A hit of a following detector moves its entry of `rects` and drops the
// position's picture from scan.ElementImages. The searches go through `memo` where given.
char DetectElement(platform::Resources& resources, const PixelImage& frame, ActionRectTable& rects,
                   ScanResults& scan, int position, SearchMemo* memo = nullptr);

// Clue-line markers: 51 says the lines of this half (0 upper, 1 lower) are drawn 5 pixels
// higher, 52 that they are drawn 5 pixels lower. Stores its rectangle in ActionRects first.
constexpr int kUpperMarker = 51;
constexpr int kLowerMarker = 52;
char DetectClueMarker(platform::Resources& resources, const PixelImage& frame, Point origin,
                      ActionRectTable& rects, int marker, int half, SearchMemo* memo = nullptr);

}  // namespace nimbo
