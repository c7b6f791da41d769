#include "screen/scale_look.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "gfx/geometry.h"
#include "gfx/image_view.h"
#include "gfx/match.h"
#include "screen/capture.h"

namespace nimbo {
namespace {

// Where the locator searches a picture at 100 %, which the look widens by the scale.
enum class Place {
  kNone,
  kLeftQuarter,   // the top-left quarter of the window
  kRightQuarter,  // the top-right quarter
  kRightEdge,     // a strip down the window's right edge
};

struct LookedFor {
  int ref;
  Place place;
  // The search in the snapshot brought back to 100 %, which blurs edges and takes every
  // pixel of a scaled area as one: a wider colour tolerance than the locator's, and a share of
  // the picture's pixels that may fail.
  int32_t tolerance;
  int32_t percent;
  // The colour tolerance with which the scaled pictures are laid on the snapshot: wide enough
  // that the scaling's smoothing passes, narrow enough that a picture of the wrong size fails
  // along its edges.
  int32_t fit_tolerance;
};

// The locator's frame pictures and the home icon, in the order they are looked for.
constexpr LookedFor kPictures[] = {
    {311, Place::kLeftQuarter, 45, 10, 45},    // the selection panel's corner
    {314, Place::kLeftQuarter, 80, 15, 80},    // the end-of-game badge
    {157, Place::kRightQuarter, 100, 15, 80},  // the puzzle's frame button
    {988, Place::kRightEdge, 100, 15, 80},     // the site's home icon
};

// The share of a scaled picture's pixels that may fail where it fits best, or the hit was
// something else.
constexpr double kMostMissesInFit = 0.15;

// The home icon's strip at 100 %: its width from the right edge, its top and bottom.
constexpr int32_t kEdgeStripWidth = 60;
constexpr int32_t kEdgeStripTop = 70;
constexpr int32_t kEdgeStripBottom = 375;

int32_t Times(int32_t length, int32_t num, int32_t den) {
  return static_cast<int32_t>(int64_t{length} * num / den);
}
Rect Times(const Rect& r, int32_t num, int32_t den) {
  return {Times(r.left, num, den), Times(r.top, num, den), Times(r.right, num, den),
          Times(r.bottom, num, den)};
}

// Content drawn larger moves away from the page's top-left corner, or from its middle when the
// page centres it, and stays at the right edge when the page keeps it there: each place grows
// away from where it stays.
Rect PlaceAt(Place place, int32_t percent, int32_t w, int32_t h) {
  switch (place) {
    case Place::kLeftQuarter:
      return {0, 0, std::min(w, Times(w / 2, percent, 100)), std::min(h, Times(h / 2, percent, 100))};
    case Place::kRightQuarter:
      return {w / 2, 0, w, std::min(h, Times(h / 2, percent, 100))};
    case Place::kRightEdge:
      return {std::max(0, w - Times(kEdgeStripWidth, percent, 100)), kEdgeStripTop, w,
              std::min(h, Times(kEdgeStripBottom, percent, 100))};
    case Place::kNone:
      break;
  }
  return {};
}

// How well a picture fits the frame at one place: the share of its pixels that fail the colour
// test, then, between places or pictures that fail equally, the mean colour difference, which
// tells a picture a fraction of a pixel too large from one that fits.
struct Fit {
  double misses = 2.0;
  double difference = 0.0;
  bool operator<(const Fit& other) const {
    return misses != other.misses ? misses < other.misses : difference < other.difference;
  }
};

// The fit with the picture's top-left corner at `at`, or nullopt once more than `most_misses`
// pixels failed; pixels off the frame read as black, as in the search.
std::optional<Fit> FitAt(const PixelImage& frame, const PixelImage& picture, Point at, int32_t tolerance,
                         int64_t most_misses) {
  const ImageView under(frame, {at.x, at.y, at.x + picture.width() - 1, at.y + picture.height() - 1});
  ViewRows rows(under);
  int64_t misses = 0;
  int64_t difference = 0;
  for (int32_t y = 0; y < picture.height(); ++y) {
    const uint8_t* a = rows.Row(y);
    const uint8_t* b = picture.Row(y);
    for (int32_t x = 0; x < picture.width(); ++x, a += 3, b += 3) {
      int32_t largest = 0;
      for (size_t k = 0; k < 3; ++k) {
        const int32_t d = std::abs(int32_t{a[k]} - int32_t{b[k]});
        difference += d;
        largest = std::max(largest, d);
      }
      if (largest > tolerance && ++misses > most_misses) return std::nullopt;
    }
  }
  const double pixels = static_cast<double>(picture.width()) * picture.height();
  return Fit{static_cast<double>(misses) / pixels, static_cast<double>(difference) / pixels};
}

// Lays the picture with its centre within `reach` of `centre`; true when a place fits better
// than `best`, which then becomes that fit. Places that fail more pixels than `best` are left
// as soon as they do.
bool FitAround(const PixelImage& frame, const PixelImage& picture, Point centre, int32_t reach,
               int32_t tolerance, Fit& best) {
  const double pixels = static_cast<double>(picture.width()) * picture.height();
  bool better = false;
  for (int32_t dy = -reach; dy <= reach; ++dy) {
    for (int32_t dx = -reach; dx <= reach; ++dx) {
      const Point at{centre.x + dx - picture.width() / 2, centre.y + dy - picture.height() / 2};
      const auto most_misses = static_cast<int64_t>(std::min(best.misses, 1.0) * pixels);
      const std::optional<Fit> fit = FitAt(frame, picture, at, tolerance, most_misses);
      if (fit && *fit < best) {
        best = *fit;
        better = true;
      }
    }
  }
  return better;
}

}  // namespace

bool ScaleLook::MakeVariants(platform::Resources& resources) {
  std::vector<Variant> made;
  for (const LookedFor& p : kPictures) {
    auto picture = LoadTemplateBitmap(resources, p.ref);
    if (!picture) return false;
    for (const int32_t percent : kLookScales) {
      for (const ScaleFilter filter : {ScaleFilter::kNearest, ScaleFilter::kBilinear})
        made.push_back({p.ref, percent, filter, Scaled(*picture, percent, 100, filter)});
    }
    made.insert(made.end() - 2 * static_cast<ptrdiff_t>(kLookScales.size()),
                Variant{p.ref, 100, ScaleFilter::kNone, std::move(*picture)});
  }
  variants_ = std::move(made);
  return true;
}

const PixelImage& ScaleLook::Picture(int ref) const {
  for (const Variant& v : variants_) {
    if (v.ref == ref) return v.picture;
  }
  return variants_.front().picture;
}

int32_t ScaleLook::FittingScale(const PixelImage& frame, int ref, int32_t tolerance, Point centre,
                                int32_t reach) const {
  int32_t best_percent = 100;
  Fit best;
  for (const Variant& v : variants_) {
    // The 100 % picture comes first, so it keeps a tie.
    if (v.ref == ref && FitAround(frame, v.picture, centre, reach, tolerance, best)) best_percent = v.percent;
  }
  return best_percent == 100 || best.misses > kMostMissesInFit ? 0 : best_percent;
}

int32_t ScaleLook::Look(platform::Resources& resources, const PixelImage& frame) {
  if (!frame.valid() || (variants_.empty() && !MakeVariants(resources))) return 0;
  // A page that stays as it was, as most do while nobody touches them, gives the same answer.
  if (frame == last_frame_) return last_answer_;
  last_answer_ = LookAfresh(frame);
  last_frame_ = frame;
  return last_answer_;
}

int32_t ScaleLook::LookAfresh(const PixelImage& frame) const {
  const int32_t w = frame.width() - 1;
  const int32_t h = frame.height() - 1;
  for (const int32_t percent : kLookScales) {
    // The window's top part, where every place lies, brought back from this scale to 100 %:
    // there the pictures are searched as the locator searches them, with few pixels each.
    int32_t bottom = 0;
    for (const LookedFor& p : kPictures) bottom = std::max(bottom, PlaceAt(p.place, percent, w, h).bottom);
    const PixelImage reduced =
        Scaled(ImageView(frame, {0, 0, frame.width() - 1, bottom}), 100, percent, ScaleFilter::kNearest);
    for (const LookedFor& p : kPictures) {
      const Rect place = Times(PlaceAt(p.place, percent, w, h), 100, percent);
      const std::optional<Point> hit =
          MatchTemplatePercent(ImageView(reduced, place), Picture(p.ref), p.tolerance, p.percent);
      if (!hit) continue;
      // The hit says where the picture is; the scale is the one whose picture fits there best,
      // and the 100 % picture fitting best means the game is not drawn larger after all.
      // The first position within the allowance may lie a pixel or two off the best one there,
      // which the scale makes a few more here.
      const Point centre{Times(place.left + hit->x, percent, 100), Times(place.top + hit->y, percent, 100)};
      return FittingScale(frame, p.ref, p.fit_tolerance, centre, 2 + percent / 33);
    }
  }
  return 0;
}

}  // namespace nimbo
