// nimbo bounds: the box around the pixels of a colour, limited to those near the first one.
#include <cstdio>

#include "args.h"
#include "screen/match.h"

namespace nimbo::tool {
namespace {

int RunBounds(const Args& words) {
  const ParsedArgs args(words, {kColorOption, {"tolerance"}, {"distance"}, {"rect"}}, 1, 1);
  SnapshotWorld world(LoadImageArg(args.positional()[0]));
  const Color color = ParseColor(args.Required("color"));
  const int32_t tolerance = IntOption(args, "tolerance", 0, 0, 255);
  const int32_t distance = ParseInt(args.Required("distance"), "--distance", 0);
  const Rect rect = world.RectOption(args);
  const auto box = FindColorBounds(world.frame(), color, rect, tolerance, distance);
  if (box) {
    std::printf("%d %d %d %d\n", box->left, box->top, box->right, box->bottom);
  } else {
    std::printf("not found\n");
  }
  return 0;
}

}  // namespace

NIMBO_COMMAND(bounds, "bounds", "bounds IMAGE --color C [--tolerance T] --distance D [--rect L,T,R,B]",
              "the box around the pixels of a colour near the first one",
              "Prints the box as \"L T R B\", inclusive, in image coordinates (pasted back as\n"
              "--rect \"L T R B\" it is read as L,T,R,B), or not found.\n" +
                  std::string(kImageHelp) + kColorHelp + ToleranceHelp(0) +
                  "  --distance D\n"
                  "      the first pixel of the colour in reading order (top row first, left to right)\n"
                  "      anchors the box; a later one widens it only when it lies at most D pixels from\n"
                  "      the anchor both across and up or down. 0 puts no limit\n" +
                  RectHelp(false),
              RunBounds);

}  // namespace nimbo::tool
