/*
 * Runs the program's own picture matcher on a snapshot and reports, for each search, the answer,
 * the nearest miss and its per-channel colour differences. Locate fills ScreenReport.searches in
 * ReferenceUses order with the home-strip and window-quarter uses only, and the first accepted
 * window-quarter find sets the layout and origin. ScreenSearches then runs the from-origin uses of
 * that layout measured from that origin. ExplainShot walks the same filtered order to pair each
 * use with its report, so both filters must stay alike. RememberHomeIcon works across several
 * reports at once.
 */
#include "look.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gfx/paint.h"
#include "gfx/resample.h"
#include "screen/areas_read.h"
#include "screen/match.h"

namespace nimbo::tool {

namespace {

std::string RectText(const Rect& r) {
  char text[80];
  // Four 32-bit values take at most 11 characters each, so with the punctuation a line stays well
  // under the 80 bytes.
  std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", r.left, r.top, r.right, r.bottom);
  return text;
}

std::string PointText(Point p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Inverts a candidate's centre into its inclusive rectangle. For example, width 5 at centre x 10
// gives 8..12, and width 4 gives 8..11, so an even size puts the centre right of the middle.
Rect PlaceOf(Point centre, const PixelImage& picture) {
  const int32_t left = centre.x - picture.width() / 2;
  const int32_t top = centre.y - picture.height() / 2;
  return {left, top, left + picture.width() - 1, top + picture.height() - 1};
}

const char* LayoutName(int32_t screen_layout) {
  switch (screen_layout) {
    case layout::kEndOfGame:
      return "the end-of-game screen";
    case layout::kSelection:
      return "the selection screen";
    case layout::kPuzzle:
      return "the puzzle screen";
    case layout::kOverlay:
      return "an overlay";
    default:
      return "no screen";
  }
}

// The scan asks some detectors only in some moments; a screenshot alone cannot tell them.
const char* ConditionOf(int position) {
  switch (position) {
    case 6:
      return " (the scan asks only in auto-play while the selected clue has no known answer)";
    case 12:
      return " (the scan asks only while the board shows neither highlight nor blank cell, after a vote)";
    default:
      return "";
  }
}

// The first anchor entry with this id decides; an id that is no anchor picture is never rejected.
bool RejectedBeside(int id) {
  for (const AnchorPicture& a : kAnchorPictures) {
    if (a.ref == id) return a.reject_beside;
  }
  return false;
}

}  // namespace

// The program's answer comes from FindBitmap or FindBitmapPercent alone. The best candidate is a
// separate scan that only explains a miss, so the two may name different places.
SearchReport ExplainSearch(platform::Resources& resources, const PixelImage& frame, int id, const Rect& rect,
                           int32_t tolerance, int32_t percent, Candidates candidates,
                           int32_t give_up_percent) {
  SearchReport r;
  r.id = id;
  r.rect = rect;
  r.tolerance = tolerance;
  r.percent = percent;
  const auto picture = resources.Bitmap(id);
  // A missing or invalid picture leaves every other field at its default, with picture_loaded
  // false.
  if (!picture || !picture->valid()) return r;
  r.picture_loaded = true;
  r.pixels = picture->width() * picture->height();
  // A negative percent means the exact search, so no failing pixel is allowed.
  r.allowed = percent < 0 ? 0 : AllowedMisses(percent, r.pixels);
  // The rectangle is inclusive: (0, 0, 99, 49) holds pictures up to 100 by 50.
  r.fits = picture->width() <= rect.right - rect.left + 1 && picture->height() <= rect.bottom - rect.top + 1;
  r.found = percent < 0 ? FindBitmap(resources, frame, id, rect, tolerance)
                        : FindBitmapPercent(resources, frame, id, rect, tolerance, percent);
  // kAnswerOnly skips the costly full scan for a best candidate.
  if (candidates == Candidates::kAnswerOnly) return r;
  // Above 100 there is no limit; otherwise, for example, 400 pixels at 51 % gives up at 204
  // misses.
  const int32_t give_up_at = give_up_percent > 100 ? INT32_MAX : r.pixels * give_up_percent / 100;
  if (auto best = BestCandidate(ImageView(frame, rect), *picture, tolerance, nullptr, give_up_at)) {
    // BestCandidate measures inside the view, so its centre is shifted by the rectangle's corner
    // into snapshot coordinates.
    best->centre = {best->centre.x + rect.left, best->centre.y + rect.top};
    r.best = best;
    const Rect place = PlaceOf(best->centre, *picture);
    const ImageView there(frame, place);
    // Takes the largest difference over every pixel, passing ones included, so a small maximum
    // with many misses points to a tight tolerance.
    for (int32_t y = 0; y < picture->height(); ++y) {
      for (int32_t x = 0; x < picture->width(); ++x) {
        const Color a = picture->At(x, y);
        const Color b = there.At(x, y);
        r.largest_difference[0] = std::max(r.largest_difference[0], std::abs(BlueOf(a) - BlueOf(b)));
        r.largest_difference[1] = std::max(r.largest_difference[1], std::abs(GreenOf(a) - GreenOf(b)));
        r.largest_difference[2] = std::max(r.largest_difference[2], std::abs(RedOf(a) - RedOf(b)));
      }
    }
  }
  return r;
}

std::string Describe(const SearchReport& r) {
  std::string text = "picture " + std::to_string(r.id) + " in " + RectText(r.rect) + ", tolerance " +
                     std::to_string(r.tolerance);
  if (r.percent >= 0) {
    text += ", " + std::to_string(r.percent) + " % (" + std::to_string(r.allowed) + " of " +
            std::to_string(r.pixels) + " pixels may fail)";
  } else {
    text += ", every pixel";
  }
  // A missing picture is reported before size, and a picture too large stops before the answer,
  // which could not have been found.
  if (!r.picture_loaded) return text + ": no such picture";
  if (!r.fits) return text + ": the picture is larger than the rectangle";
  text += r.found ? ": found at " + PointText(*r.found) : ": not found";
  if (r.best) {
    text += "; best candidate " + PointText(r.best->centre) + ", " + std::to_string(r.best->misses) +
            " pixels fail (allowance " + std::to_string(r.allowed) + "), largest difference blue " +
            std::to_string(r.largest_difference[0]) + " green " + std::to_string(r.largest_difference[1]) +
            " red " + std::to_string(r.largest_difference[2]);
  }
  return text;
}

// Three panels of the reference's size with one-pixel grey gaps: for w 20, the strip is 62 wide,
// with panels starting at 0, 21 and 42. Without a best candidate only the reference shows, beside
// grey.
PixelImage SideBySide(const PixelImage& reference, const PixelImage& frame, const SearchReport& report,
                      int32_t zoom) {
  const int32_t w = reference.width();
  const int32_t h = reference.height();
  constexpr int32_t kGap = 1;  // in picture pixels, before zooming
  PixelImage strip(3 * w + 2 * kGap, h, MakeColor(128, 128, 128));
  Blit(strip, ImageView(reference), {0, 0});
  if (report.best) {
    // Uses the same placement rule as ExplainSearch, so the middle panel is exactly the area that
    // was compared.
    const ImageView there(frame, PlaceOf(report.best->centre, reference));
    Blit(strip, there, {w + kGap, 0});
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const bool passes = ColorMatches(there.At(x, y), reference.At(x, y), report.tolerance);
        // A passing pixel is shown faint, a failing one red.
        const Color grey = Mix(reference.At(x, y), MakeColor(255, 255, 255), 200);
        strip.Set(2 * (w + kGap) + x, y, passes ? grey : MakeColor(230, 0, 0));
      }
    }
  }
  return Scaled(ImageView(strip), zoom, 1, ScaleFilter::kNearest);
}

namespace {

// The area search's looks in one snapshot: the home icon in its strip, then the frame pictures in
// order, each in its quarter of the window (the wide search) or all in the square around the
// last anchor (the steady one). The first accepted frame picture decides the screen.
ScreenReport Locate(platform::Resources& resources, const PixelImage& frame,
                    const std::optional<Point>& anchor, Candidates candidates, int32_t give_up_percent) {
  ScreenReport screen;
  const int32_t w = frame.width();
  const int32_t h = frame.height();
  for (const ReferenceUse& use : ReferenceUses()) {
    if (use.area != SearchArea::kHomeStrip && use.area != SearchArea::kWindowQuarter) continue;
    // Only window-quarter uses move to the square around a known anchor; the home icon is always
    // looked for in its strip.
    const Rect rect = use.area == SearchArea::kWindowQuarter && anchor
                          ? RectAroundPoint(kAnchorSearchMargin, *anchor)
                          : SearchRectOf(use, w, h, {0, 0});
    SearchReport r = ExplainSearch(resources, frame, use.id, rect, use.tolerance, use.percent, candidates,
                                   give_up_percent);
    // An end-of-game badge with the reject colour beside it does not count, as in the area search.
    const bool rejected = r.found && RejectedBeside(use.id) &&
                          CountColor(frame, kEndOfGameRejectColor, EndOfGameRejectRectAt(*r.found),
                                     kEndOfGameRejectTolerance) != 0;
    if (rejected) screen.rejected.insert(use.id);
    // Later window-quarter finds are still searched and reported but cannot change a layout
    // already set.
    if (use.area == SearchArea::kWindowQuarter && r.found && !rejected &&
        screen.screen_layout == layout::kNone) {
      screen.screen_layout = use.screen_layout;
      screen.origin = *r.found;
    }
    screen.searches.push_back(std::move(r));
  }
  return screen;
}

}  // namespace

ScreenReport LocateScreen(platform::Resources& resources, const PixelImage& frame, Candidates candidates,
                          int32_t give_up_percent) {
  return Locate(resources, frame, std::nullopt, candidates, give_up_percent);
}

ScreenReport LocateScreenAround(platform::Resources& resources, const PixelImage& frame, Point anchor,
                                Candidates candidates) {
  // 101 lifts the give-up limit, so the best candidate is always looked for.
  return Locate(resources, frame, anchor, candidates, 101);
}

// Treats the first search of each report as the home icon's. The first report in order that found
// it gives the origin for every report with no layout and no home icon of its own.
void RememberHomeIcon(std::vector<ScreenReport>& screens) {
  std::optional<Point> home;
  for (const ScreenReport& screen : screens) {
    if (!home && screen.searches.front().found) home = screen.searches.front().found;
  }
  if (!home) return;
  for (ScreenReport& screen : screens) {
    if (screen.screen_layout != layout::kNone || screen.searches.front().found) continue;
    screen.screen_layout = layout::kOverlay;
    screen.origin = *home;
  }
}

std::vector<std::pair<ReferenceUse, SearchReport>> ScreenSearches(platform::Resources& resources,
                                                                  const PixelImage& frame,
                                                                  const ScreenReport& screen,
                                                                  int32_t give_up_percent) {
  std::vector<std::pair<ReferenceUse, SearchReport>> out;
  // An unlocated screen has no origin to measure from, so nothing is searched.
  if (screen.screen_layout == layout::kNone) return out;
  for (const ReferenceUse& use : ReferenceUses()) {
    // Only the from-origin uses of the located layout, each with a rectangle placed relative to
    // screen.origin.
    if (use.area != SearchArea::kFromOrigin || use.screen_layout != screen.screen_layout) continue;
    out.emplace_back(use, ExplainSearch(resources, frame, use.id,
                                        SearchRectOf(use, frame.width(), frame.height(), screen.origin),
                                        use.tolerance, use.percent, Candidates::kBest, give_up_percent));
  }
  return out;
}

std::string ExplainShot(platform::Resources& resources, const PixelImage& frame,
                        const std::optional<Point>& anchor) {
  std::string out;
  const ScreenReport screen =
      anchor ? LocateScreenAround(resources, frame, *anchor) : LocateScreen(resources, frame);
  const char* step = anchor ? "steady: " : "locate: ";
  if (anchor) {
    out += "steady: the game was located at " + PointText(*anchor) + "; the frame pictures are searched in " +
           RectText(RectAroundPoint(kAnchorSearchMargin, *anchor)) + " only\n";
  }
  const auto uses = ReferenceUses();
  size_t i = 0;
  // Index i advances only on the same two areas that Locate kept, which keeps lines and reports
  // aligned.
  for (const ReferenceUse& use : uses) {
    if (use.area != SearchArea::kHomeStrip && use.area != SearchArea::kWindowQuarter) continue;
    out += std::string(step) + use.what + ", " + Describe(screen.searches[i++]);
    if (screen.rejected.count(use.id) != 0)
      out += " (refused: the end-of-game reject colour shows beside it)";
    out += "\n";
  }
  // A lost steady search returns before any screen searches, since there is no origin.
  if (screen.screen_layout == layout::kNone && anchor) {
    out += "the steady search loses the game: no frame picture is in the square around " +
           PointText(*anchor) + "; the next steps search the window's quarters again";
    out += screen.searches.front().found ? " (in a window it fitted itself, the program takes the page for "
                                           "the game by its home icon meanwhile)\n"
                                         : "\n";
    return out;
  }
  if (screen.screen_layout == layout::kNone) {
    out += "the game is not located: no frame picture is found";
    out += screen.searches.front().found ? " (with the home icon found, the program takes the page for the "
                                           "game only in a window it fitted "
                                           "itself, and then presses nothing but the overlay's buttons)\n"
                                         : "\n";
    return out;
  }
  out += std::string("located: ") + LayoutName(screen.screen_layout) + ", origin " +
         PointText(screen.origin) + "\n";
  // Uses with a nonzero position get a fires or does-not-fire verdict and, for some positions, the
  // condition under which the scan asks.
  for (const auto& [use, report] : ScreenSearches(resources, frame, screen)) {
    std::string what = use.what;
    if (use.position != 0) what += " " + std::to_string(use.position);
    out += what + ", " + Describe(report);
    if (use.position != 0)
      out += std::string(report.found ? " -> fires" : " -> does not fire") + ConditionOf(use.position);
    out += "\n";
  }
  return out;
}

}  // namespace nimbo::tool
