// Where the program's window goes to hide nothing of the game: worked cases, and the nearest
// place checked against a search of every place on small random desktops.
#include "ui/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gfx/pixel_util.h"

namespace nimbo::ui {
namespace {

// The work area most cases use, 1280 by 1024 from the origin. As At shows, a WinRect holds left,
// top, right and bottom.
constexpr WinRect kScreen{0, 0, 1280, 1024};

// Builds the rectangle whose top-left corner is p. Right and bottom are p plus the size, so
// At({900, 40}, 227, 328) gives {900, 40, 1127, 368}, the window of the first cases.
WinRect At(Point p, int32_t w, int32_t h) {
  return {p.x, p.y, p.x + w, p.y + h};
}

// Each expected place is the window's new top-left corner, or nullopt when the work area has no
// clear place. For example, in "over the left part" the window is 227 wide and 328 tall. Going
// left would need x = 40 - 227 = -187, which is off the work area. Going down, 720 + 328 = 1048
// passes 1024, and going up is blocked too. So only x = 900 to the right is left. In the same way,
// "out to the left" gives 700 - 227 = 473.
TEST(ClearPlace, WorkedCases) {
  const struct {
    const char* name;
    WinRect window;
    WinRect work_area;
    std::vector<WinRect> keep_clear;
    std::optional<Point> place;
  } cases[] = {
      {"clear already stays", {900, 40, 1127, 368}, kScreen, {{40, 30, 900, 720}}, Point{900, 40}},
      {"clear and half off the screen stays",
       {-100, 40, 127, 368},
       kScreen,
       {{200, 30, 900, 720}},
       Point{-100, 40}},
      {"nothing to keep clear", {100, 100, 327, 428}, kScreen, {}, Point{100, 100}},
      {"an empty rectangle covers nothing",
       {100, 100, 327, 428},
       kScreen,
       {{200, 200, 200, 300}},
       Point{100, 100}},
      {"edges touching is not covering", {900, 40, 1127, 368}, kScreen, {{40, 30, 900, 720}}, Point{900, 40}},
      {"over the right part: out to the right",
       {800, 100, 1027, 428},
       kScreen,
       {{40, 30, 900, 720}},
       Point{900, 100}},
      {"over the left part, no room left: out to the right",
       {60, 100, 287, 428},
       kScreen,
       {{40, 30, 900, 720}},
       Point{900, 100}},
      {"over the bottom: down", {400, 600, 627, 800}, kScreen, {{40, 30, 900, 720}}, Point{400, 720}},
      {"down does not fit: out to the right",
       {400, 600, 627, 928},
       kScreen,
       {{40, 30, 900, 720}},
       Point{900, 600}},
      {"the game at the right: out to the left",
       {900, 100, 1127, 428},
       kScreen,
       {{700, 0, 1280, 1024}},
       Point{473, 100}},
      {"two areas: between them",
       {300, 100, 400, 200},
       kScreen,
       {{0, 0, 350, 1024}, {500, 0, 1280, 1024}},
       Point{350, 100}},
      {"a narrow gap that does not fit: round the end",
       {300, 100, 400, 200},
       {0, 0, 1280, 600},
       {{0, 0, 350, 500}, {420, 0, 1280, 500}},
       Point{300, 500}},
      {"the work area's bottom keeps it from going down",
       {300, 100, 527, 428},
       {0, 0, 1100, 800},
       {{100, 0, 800, 500}},
       Point{800, 100}},
      {"on a second screen the work area is there",
       {1300, 100, 1527, 428},
       {1280, 0, 2560, 1024},
       {{1200, 0, 1500, 1024}},
       Point{1500, 100}},
      {"the game fills the screen: nowhere",
       {100, 100, 327, 428},
       kScreen,
       {{0, 0, 1280, 900}},
       std::nullopt},
      {"a window larger than its screen", {0, 0, 227, 328}, {0, 0, 200, 300}, {{0, 0, 10, 10}}, std::nullopt},
  };
  // The case name goes into the failure message, so a failing row can be told from the others.
  for (const auto& c : cases) {
    EXPECT_EQ(ClearPlace(c.window, c.work_area, c.keep_clear), c.place) << c.name;
  }
}

// Every place of the window in the work area in reading order, the first of the nearest free
// ones kept: the obviously right answer.
std::optional<Point> NearestByTrying(const WinRect& window, const WinRect& work,
                                     const std::vector<WinRect>& keep) {
  // A window that nothing covers keeps its place before the work area is looked at, so a window
  // partly off the work area also stays.
  if (!Covers(window, keep)) return Point{window.left, window.top};
  std::optional<Point> best;
  // This is read only once best holds a place.
  int64_t best_distance = 0;
  // y and x cover every top-left corner that keeps the whole window inside work. When the window
  // is larger than work, both ranges are empty and best stays nullopt.
  for (int32_t y = work.top; y + window.height() <= work.bottom; ++y) {
    for (int32_t x = work.left; x + window.width() <= work.right; ++x) {
      if (Covers(At({x, y}, window.width(), window.height()), keep)) continue;
      // The distance is kept squared, in 64 bits, so squaring a difference cannot overflow.
      // Leaving out the root keeps the order of the distances.
      const int64_t dx = x - window.left, dy = y - window.top;
      const int64_t d = dx * dx + dy * dy;
      // The strict comparison keeps the first place found among equally near ones. Rows go top to
      // bottom and columns left to right, so the upper and then the leftmost tie wins.
      if (!best || d < best_distance) {
        best = Point{x, y};
        best_distance = d;
      }
    }
  }
  return best;
}

TEST(ClearPlace, IsTheNearestFreePlace) {
  const uint32_t seed = test::FreshSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (NIMBO_SEED repeats it)");
  std::mt19937 rng(seed);
  auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  // The work area is small so the search stays cheap. Even the narrowest window, 4 by 4, has only
  // 45 by 33 corners to try.
  const WinRect work{0, 0, 48, 36};
  for (int round = 0; round < 300; ++round) {
    const int32_t w = between(4, 14), h = between(4, 12);
    // Corners may start up to 4 outside the work area, so some windows begin partly off it and
    // exercise the stay-put case.
    const WinRect window = At({between(-4, 44), between(-4, 32)}, w, h);
    std::vector<WinRect> keep;
    for (int n = between(1, 4); n > 0; --n) {
      // Keep-clear rectangles may reach past the work area on every side.
      const Point a{between(-6, 50), between(-6, 38)};
      keep.push_back(At(a, between(1, 30), between(1, 24)));
    }
    // ASSERT ends the test at the first mismatch, so the round shown with the traced seed pins
    // down the failing desktop.
    ASSERT_EQ(ClearPlace(window, work, keep), NearestByTrying(window, work, keep)) << "round " << round;
  }
}

}  // namespace
}  // namespace nimbo::ui
