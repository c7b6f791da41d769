// Every search the program makes for a reference picture: which picture, on which screen, in
// which area, with which tolerance and allowance. The searches themselves read their numbers from
// here, and the maintainer's tools (explain, lint, capture) ask the same questions of a picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/image.h"
#include "screen/model.h"

namespace nimbo {

// The frame pictures that locate the game, in search order; the first accepted hit decides the
// origin and which screen shows. The wide search looks for each in an upper quarter of the window.
struct AnchorPicture {
  int ref;
  int32_t screen_layout;
  int32_t tolerance;
  int32_t percent;
  bool left_quarter;   // searched in the window's upper left quarter, else its upper right one
  bool reject_beside;  // refused when the end-of-game reject colour shows beside the hit
  // Where the picture's centre lies on the game's page (the game's top-left corner is (0, 0));
  // none for the end-of-game badge, which each arrangement of that screen places elsewhere.
  std::optional<Point> place_on_page;
};
inline constexpr AnchorPicture kAnchorPictures[] = {
    {314, layout::kEndOfGame, 45, 15, true, true, std::nullopt},
    {311, layout::kSelection, 25, 10, true, false, Point{120, 110}},
    {157, layout::kPuzzle, 60, 10, false, false, Point{790, 30}},
};

// The place on the page of the frame picture that locates the screen `layout`; none for a screen
// whose picture moves, or that no frame picture locates.
constexpr std::optional<Point> AnchorPlaceOnPage(int32_t screen_layout) {
  for (const AnchorPicture& a : kAnchorPictures) {
    if (a.screen_layout == screen_layout) return a.place_on_page;
  }
  return std::nullopt;
}

// The end-of-game anchor is rejected when this colour shows beside it (EndOfGameRejectRectAt).
inline constexpr Color kEndOfGameRejectColor = 0x35C6F6;
inline constexpr int32_t kEndOfGameRejectTolerance = 30;

// The site's home icon, looked for in a strip along the window's top edge.
inline constexpr int kHomeIconRef = 988;
inline constexpr int32_t kHomeIconTolerance = 45;
inline constexpr int32_t kHomeIconPercent = 15;

// The puzzle and selection screens' own searches.
inline constexpr int kWhiteCellRef = 303;
inline constexpr int32_t kWhiteCellTolerance = 95;
inline constexpr int kPaleItemRef = 312;
inline constexpr int32_t kPaleItemTolerance = 85;
inline constexpr int32_t kPaleItemPercent = 8;
inline constexpr int kTickedItemRef = 313;
inline constexpr int32_t kTickedItemTolerance = 165;

// Where a search looks.
enum class SearchArea : uint8_t {
  kNone,
  kWindowQuarter,  // an anchor: an upper quarter of the window (left_quarter says which)
  kHomeStrip,      // the strip along the window's top edge
  kFromOrigin,     // `offsets` from the game origin
};

// One search for one picture. A picture searched in several places has several uses.
struct ReferenceUse {
  int id = 0;
  const char* what = "";      // what the picture shows
  int32_t screen_layout = 0;  // the screen it is searched on (layout value)
  int position = 0;           // the StateString position it decides, or 0
  SearchArea area = SearchArea::kNone;
  bool left_quarter = false;  // for kWindowQuarter
  Rect offsets{};             // for kFromOrigin
  int32_t tolerance = 0;
  int32_t percent = -1;  // -1: every pixel must pass
};

// Every use, in the order a scan of each screen makes them: anchors and the home icon first.
std::vector<ReferenceUse> ReferenceUses();
// The uses of one picture; empty for a picture the program never searches.
std::vector<ReferenceUse> UsesOf(int id);

// The rectangle a use searches in a window of `window_width` x `window_height` with the game at
// `origin` (for kFromOrigin), in window coordinates.
Rect SearchRectOf(const ReferenceUse& use, int32_t window_width, int32_t window_height, Point origin);

}  // namespace nimbo
