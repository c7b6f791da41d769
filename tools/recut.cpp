#include "recut.h"

#include <algorithm>
#include <set>

#include "gfx/references.h"
#include "look.h"
#include "screen/capture.h"
#include "screen/detectors.h"
#include "screen/windows.h"

namespace nimbo::tool {

namespace {

Rect PlaceOf(Point centre, int32_t width, int32_t height) {
  const int32_t left = centre.x - width / 2;
  const int32_t top = centre.y - height / 2;
  return {left, top, left + width - 1, top + height - 1};
}

// Where a search places its picture: the program's answer, else a best candidate that fails on
// at most half of the picture.
constexpr int32_t kPlacedPercent = 50;
std::optional<Candidate> Placed(const SearchReport& r) {
  if (r.found) return Candidate{*r.found, 0};
  if (r.best && r.best->misses * 100 <= r.pixels * kPlacedPercent) return r.best;
  return std::nullopt;
}

// A screen the program no longer finds by its frame pictures is told by the frame picture that
// comes nearest, among those found in no screenshot (whose look has changed).
void PlaceScreen(ScreenReport& screen, const std::set<int>& anchors_found) {
  if (screen.screen_layout != layout::kNone) return;
  size_t i = 1;  // the anchors follow the home icon
  std::optional<double> nearest;
  for (const AnchorPicture& anchor : kAnchorPictures) {
    const SearchReport& r = screen.searches[i++];
    if (anchors_found.count(anchor.ref) != 0) continue;
    const auto placed = Placed(r);
    if (!placed) continue;
    const double share = static_cast<double>(placed->misses) / r.pixels;
    if (!nearest || share < *nearest) {
      nearest = share;
      screen.screen_layout = anchor.screen_layout;
      screen.origin = placed->centre;
    }
  }
  // The home icon of a screen so told, placed the same way when it is found nowhere; it gives
  // the overlays their origin.
  SearchReport& home = screen.searches.front();
  if (screen.screen_layout != layout::kNone && !home.found && anchors_found.count(kHomeIconRef) == 0) {
    if (const auto placed = Placed(home)) home.found = placed->centre;
  }
}

// The other look of an element (its mouse-over twin, or the plain look of a twin); 0 for none.
int TwinOf(int id) {
  for (const Detector& d : DetectorTable()) {
    if (d.first_ref == id) return d.second_ref;
    if (d.second_ref == id) return d.first_ref;
  }
  for (const MarkerDetector& m : MarkerTable()) {
    if (m.first_ref == id) return m.second_ref;
    if (m.second_ref == id) return m.first_ref;
  }
  return 0;
}

struct Cut {
  PixelImage picture;
  int32_t misses = 0;  // of the old picture there
  std::string where;
};

}  // namespace

Recut RecutReferences(platform::Resources& current, const std::vector<NamedShot>& shots) {
  std::vector<ScreenReport> screens;
  std::set<int> anchors_found;
  for (const NamedShot& shot : shots) {
    screens.push_back(LocateScreen(current, shot.image, Candidates::kBest, kPlacedPercent + 1));
    for (const SearchReport& r : screens.back().searches) {
      if (r.found) anchors_found.insert(r.id);
    }
  }
  for (ScreenReport& screen : screens) PlaceScreen(screen, anchors_found);
  RememberHomeIcon(screens);

  std::map<int, Cut> cuts;
  auto offer = [&](int id, const SearchReport& r, const NamedShot& shot) {
    const auto placed = Placed(r);
    if (!placed) return;
    const auto size = ReferenceSizeOf(id);
    if (!size) return;
    const auto it = cuts.find(id);
    if (it != cuts.end() && it->second.misses <= placed->misses) return;
    cuts[id] = {
        CropBitmap(shot.image, PlaceOf(placed->centre, size->x, size->y)), placed->misses,
        shot.name + " at (" + std::to_string(placed->centre.x) + ", " + std::to_string(placed->centre.y) +
            ")" +
            (r.found ? "" : ", where " + std::to_string(placed->misses) + " of its pixels had changed")};
  };
  std::vector<std::vector<std::pair<ReferenceUse, SearchReport>>> searches;
  std::set<int> found_anywhere;
  for (size_t s = 0; s < shots.size(); ++s) {
    searches.push_back(ScreenSearches(current, shots[s].image, screens[s], kPlacedPercent + 1));
    for (const auto& [use, report] : searches.back()) {
      if (report.found) found_anywhere.insert(use.id);
    }
  }
  for (size_t s = 0; s < shots.size(); ++s) {
    const ScreenReport& screen = screens[s];
    // The home icon everywhere; a frame picture only where it decides the screen.
    offer(kHomeIconRef, screen.searches.front(), shots[s]);
    size_t i = 1;
    for (const AnchorPicture& anchor : kAnchorPictures) {
      const SearchReport& r = screen.searches[i++];
      if (anchor.screen_layout != screen.screen_layout) continue;
      offer(anchor.ref, r, shots[s]);
    }
    for (const auto& [use, report] : searches[s]) {
      // An element found as it is in either of its looks somewhere has kept its look; one that
      // is not found here is absent or shows its other look, and is not cut from here.
      if (!report.found && (found_anywhere.count(use.id) != 0 || found_anywhere.count(TwinOf(use.id)) != 0))
        continue;
      offer(use.id, report, shots[s]);
    }
  }

  Recut out;
  for (const ReferenceSize& size : kReferenceSizes) {
    const auto it = cuts.find(size.id);
    if (it != cuts.end()) {
      out.text += "picture " + std::to_string(size.id) + ": cut from " + it->second.where + "\n";
      out.pictures[size.id] = std::move(it->second.picture);
    } else if (auto old = current.Bitmap(size.id)) {
      out.text += "picture " + std::to_string(size.id) + ": kept, placed in none of the screenshots\n";
      out.pictures[size.id] = std::move(*old);
    } else {
      out.text += "picture " + std::to_string(size.id) + ": missing, placed in none of the screenshots\n";
    }
  }
  return out;
}

PixelImage SnapshotGame(platform::WindowSystem& windows, platform::ScreenSource& screen) {
  platform::WindowHandle remembered = platform::kNoWindow;
  GameWindow game;
  PixelImage frame;
  if (!FindGameWindow(windows, platform::kNoWindow, remembered, game)) return frame;
  SnapshotWindow(windows, screen, game.handle, frame);
  return frame;
}

}  // namespace nimbo::tool
