// What the program's searches for reference pictures find in a window's snapshot, and how close
// they come where they find nothing: the common ground of explain, lint and capture. Every
// answer comes from the program's own matcher.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/match.h"
#include "platform/platform.h"
#include "screen/references_used.h"

namespace nimbo::tool {

// One search of one picture in one rectangle of a snapshot, as the program makes it.
struct SearchReport {
  int id = 0;
  Rect rect{};  // searched, in snapshot coordinates
  int32_t tolerance = 0;
  int32_t percent = -1;  // -1: every pixel must pass
  bool picture_loaded = false;
  bool fits = false;                          // the picture is no larger than the rectangle
  std::optional<Point> found;                 // the program's answer
  std::optional<Candidate> best;              // fewest failing pixels in the rectangle (snapshot coordinates)
  int32_t pixels = 0;                         // of the picture
  int32_t allowed = 0;                        // failing pixels the search lets pass
  int32_t largest_difference[3] = {0, 0, 0};  // blue, green, red at the best candidate
};

// Whether a report looks for the best candidate too, or gives the program's answer alone.
enum class Candidates : uint8_t { kBest, kAnswerOnly };

// A best candidate failing on `give_up_percent` percent of the picture's pixels or more is not
// looked for (101: always looked for).
SearchReport ExplainSearch(platform::Resources& resources, const PixelImage& frame, int id, const Rect& rect,
                           int32_t tolerance, int32_t percent, Candidates candidates = Candidates::kBest,
                           int32_t give_up_percent = 101);
// One line: what was looked for, where, and why it was or was not found.
std::string Describe(const SearchReport& report);

// Reference, the snapshot at the best candidate, and their difference (failing pixels red),
// side by side, each enlarged `zoom` times.
PixelImage SideBySide(const PixelImage& reference, const PixelImage& frame, const SearchReport& report,
                      int32_t zoom);

// The screen a snapshot shows, as the area search decides it, with each search it made.
struct ScreenReport {
  std::vector<SearchReport> searches;  // the home icon, then the anchors in order
  int32_t screen_layout = 0;           // 0: not located by a frame picture
  Point origin{0, 0};
  std::set<int> rejected;  // frame pictures found but refused by the colour beside them
};
// The wide search: each frame picture in its quarter of the window.
ScreenReport LocateScreen(platform::Resources& resources, const PixelImage& frame,
                          Candidates candidates = Candidates::kBest, int32_t give_up_percent = 101);
// The steady search, with the game located at `anchor` by the last step: the frame pictures in
// order in the square around it.
ScreenReport LocateScreenAround(platform::Resources& resources, const PixelImage& frame, Point anchor,
                                Candidates candidates = Candidates::kBest);
// A screenshot where neither a frame picture nor the home icon shows is taken for an overlay,
// measured from where the home icon showed in another screenshot, as the program remembers it.
void RememberHomeIcon(std::vector<ScreenReport>& screens);

// The searches of the located screen after the area search, in the scan's order.
std::vector<std::pair<ReferenceUse, SearchReport>> ScreenSearches(platform::Resources& resources,
                                                                  const PixelImage& frame,
                                                                  const ScreenReport& screen,
                                                                  int32_t give_up_percent = 101);

// Every line of `nimbo explain SHOT`: the wide search, or with `anchor` the steady one.
std::string ExplainShot(platform::Resources& resources, const PixelImage& frame,
                        const std::optional<Point>& anchor = std::nullopt);

}  // namespace nimbo::tool
