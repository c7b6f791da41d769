#include "lint.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "gfx/references.h"
#include "look.h"
#include "screen/detectors.h"
#include "screen/references_used.h"

namespace nimbo::tool {

namespace {

// A picture whose nearest false candidate fails by fewer pixels than this share of its own
// (in percent), beyond the allowance, is marginal: a slight change of the game's look could
// make it match there. On the practice game's screens the overlay words come nearest (BACK TO
// GAME 3.3 and 3.4 %, CONTINUE GAME 1.5 and 2 %, accepted below); every other one keeps over 10 %.
constexpr int32_t kMarginPercent = 3;
// Candidates failing on more than this share of a picture's pixels (in percent) beyond the
// allowance are far from matching; lint does not count them out.
constexpr int32_t kNearPercent = 25;
// A picture whose most common colour covers more than this share (in percent) is plain.
constexpr int32_t kPlainPercent = 90;

// Pictures that lint marginal and are kept so, with the reason.
struct Accepted {
  int id;
  const char* why;
};
constexpr Accepted kAccepted[] = {
    {303, "pure white on purpose: any 19 x 34 area whose channels are all 160 or more is a blank cell"},
    // Measured on the practice game: the nearest candidate is the band slid some 56 pixels along
    // the same words; the click area that follows a hit there still lies on the button.
    {991, "its near candidate lies along the same button's words, where a click still presses it"},
    {992, "its near candidate lies along the same button's words, where a click still presses it"},
};

const char* AcceptedWhy(int id) {
  for (const Accepted& a : kAccepted) {
    if (a.id == id) return a.why;
  }
  return nullptr;
}

// The area around a search's answer where another match is the same thing found again, or
// nullopt when the search's place does not matter (it says whether an element shows anywhere in
// its rectangle, or takes any of several alike: blank cells, selection items). A frame picture a
// pixel or two off moves every place measured from it; a moving button found again inside the
// area its click follows to is the same button.
std::optional<Rect> SamePlace(const ReferenceUse& use, Point found) {
  if (use.area != SearchArea::kFromOrigin) return RectAroundPoint(2, found);
  for (const Detector& d : DetectorTable()) {
    if (d.position == use.position && d.follow && (d.first_ref == use.id || d.second_ref == use.id))
      return RectAt(found, *d.follow);
  }
  return std::nullopt;
}

struct Plainness {
  int distinct = 0;
  int32_t common_percent = 0;
};

Plainness PlainnessOf(const PixelImage& picture) {
  std::map<Color, int32_t> counts;
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) ++counts[picture.At(x, y)];
  }
  int32_t most = 0;
  for (const auto& [color, count] : counts) most = std::max(most, count);
  return {static_cast<int>(counts.size()), most * 100 / std::max(1, picture.width() * picture.height())};
}

std::string PointText(Point p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

}  // namespace

LintReport Lint(platform::Resources& refs, const std::vector<NamedShot>& shots) {
  LintReport report;
  // Where each shot's screen is found, with these pictures.
  std::vector<ScreenReport> screens;
  for (const NamedShot& shot : shots)
    screens.push_back(LocateScreen(refs, shot.image, Candidates::kAnswerOnly));
  RememberHomeIcon(screens);

  std::vector<std::string> unsafe;
  std::vector<std::string> accepted;
  for (const ReferenceSize& size : kReferenceSizes) {
    const int id = size.id;
    std::string block = "picture " + std::to_string(id);
    const auto picture = refs.Bitmap(id);
    if (!picture) {
      report.text += block + ": missing\n";
      unsafe.push_back(std::to_string(id) + " is missing");
      continue;
    }
    if (picture->width() != size.width || picture->height() != size.height) {
      report.text += block + ": " + std::to_string(picture->width()) + " x " +
                     std::to_string(picture->height()) + ", the program wants " + std::to_string(size.width) +
                     " x " + std::to_string(size.height) + "\n";
      unsafe.push_back(std::to_string(id) + " has the wrong size");
      continue;
    }
    const Plainness plain = PlainnessOf(*picture);
    const int32_t pixels = size.width * size.height;
    block += " (" + std::to_string(size.width) + " x " + std::to_string(size.height) +
             "): " + std::to_string(plain.distinct) + " colours, the most common " +
             std::to_string(plain.common_percent) + " %";
    std::vector<std::string> problems;
    if (plain.common_percent > kPlainPercent) problems.push_back("plain");

    std::optional<int32_t> margin;  // the smallest, over every search
    std::string margin_where;
    bool far = false;  // some search had no candidate near the allowance
    int found_in = 0;
    for (const ReferenceUse& use : UsesOf(id)) {
      for (size_t s = 0; s < shots.size(); ++s) {
        const PixelImage& frame = shots[s].image;
        if (use.area == SearchArea::kFromOrigin && screens[s].screen_layout != use.screen_layout) continue;
        const Rect rect = SearchRectOf(use, frame.width(), frame.height(), screens[s].origin);
        const SearchReport r =
            ExplainSearch(refs, frame, id, rect, use.tolerance, use.percent, Candidates::kAnswerOnly);
        if (!r.fits) continue;
        std::optional<Rect> near_in_rect;
        if (r.found) {
          ++found_in;
          const auto same = SamePlace(use, *r.found);
          if (!same) continue;
          near_in_rect = Rect{same->left - rect.left, same->top - rect.top, same->right - rect.left,
                              same->bottom - rect.top};
        }
        auto rival =
            BestCandidate(ImageView(frame, rect), *picture, use.tolerance,
                          near_in_rect ? &*near_in_rect : nullptr, r.allowed + pixels * kNearPercent / 100);
        if (!rival) {
          far = true;
          continue;
        }
        rival->centre = {rival->centre.x + rect.left, rival->centre.y + rect.top};
        const int32_t m = rival->misses - r.allowed;
        if (m <= 0) {
          problems.push_back("matches at a second place " + PointText(rival->centre) + " in " +
                             shots[s].name + " (first at " + PointText(*r.found) + ")");
        }
        if (!margin || m < *margin) {
          margin = m;
          margin_where = shots[s].name + " " + PointText(rival->centre);
        }
      }
    }
    block += "; found in " + std::to_string(found_in) + " searches";
    if (!margin && far) {
      block +=
          "; no false candidate within " + std::to_string(kNearPercent) + " % of its pixels of the allowance";
    }
    if (margin) {
      block += "; margin " + std::to_string(*margin) + " pixels (" + margin_where + ")";
      if (*margin > 0 && *margin * 100 < kMarginPercent * pixels)
        problems.push_back("margin " + std::to_string(*margin) + " below " + std::to_string(kMarginPercent) +
                           " % of its pixels");
    }
    report.text += block + "\n";
    if (problems.empty()) continue;
    std::string all;
    for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p;
    if (const char* why = AcceptedWhy(id)) {
      report.text += "  marginal, accepted: " + all + " -- " + why + "\n";
      accepted.push_back(std::to_string(id));
    } else {
      report.text += "  UNSAFE: " + all + "\n";
      unsafe.push_back(std::to_string(id) + ": " + all);
    }
  }
  // Two frame pictures found in one screenshot: the first in search order decides, maybe wrongly.
  for (size_t s = 0; s < shots.size(); ++s) {
    int anchors = 0;
    for (size_t i = 1; i < screens[s].searches.size(); ++i) anchors += screens[s].searches[i].found ? 1 : 0;
    if (anchors > 1) {
      report.text +=
          "UNSAFE: " + std::to_string(anchors) + " frame pictures found in " + shots[s].name + "\n";
      unsafe.push_back("frame pictures in " + shots[s].name);
    }
  }
  report.unsafe = !unsafe.empty();
  report.text += std::to_string(kReferenceSizes.size()) + " pictures, " + std::to_string(shots.size()) +
                 " screenshots: " +
                 (unsafe.empty() ? std::string("none unsafe") : std::to_string(unsafe.size()) + " unsafe") +
                 (accepted.empty() ? "" : ", " + std::to_string(accepted.size()) + " marginal and accepted") +
                 "\n";
  return report;
}

}  // namespace nimbo::tool
