// Cutting the reference pictures again from screenshots of the game as it looks now, each from
// the place where the program finds it (nimbo capture).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "lint.h"
#include "platform/platform.h"

namespace nimbo::tool {

struct Recut {
  std::map<int, PixelImage> pictures;  // every reference id: cut again, or kept as it was
  std::string text;                    // one line per picture: where it was cut, or why it was kept
};

// `current` holds the pictures the program uses now. Where a search of them finds its picture,
// the picture is cut there; where it does not, at its best candidate when at most half the
// picture's pixels fail there (the look changed, the place did not). A picture placed nowhere is
// kept.
Recut RecutReferences(platform::Resources& current, const std::vector<NamedShot>& shots);

// The game's window snapshot through the platform, as a scan takes it: the source for capture on
// a live desktop. Invalid when no game window shows.
PixelImage SnapshotGame(platform::WindowSystem& windows, platform::ScreenSource& screen);

}  // namespace nimbo::tool
