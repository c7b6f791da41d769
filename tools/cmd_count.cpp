// nimbo count: how many pixels of a rectangle have roughly a colour.
#include <cstdio>

#include "args.h"
#include "screen/match.h"

namespace nimbo::tool {
namespace {

int RunCount(const Args& words) {
  const ParsedArgs args(words, {kColorOption, {"tolerance"}, {"rect"}}, 1, 1);
  SnapshotWorld world(LoadImageArg(args.positional()[0]));
  const Color color = ParseColor(args.Required("color"));
  const int32_t tolerance = IntOption(args, "tolerance", 0, 0, 255);
  const Rect rect = world.RectOption(args);
  std::printf("%d\n", CountColor(world.frame(), color, rect, tolerance));
  return 0;
}

}  // namespace

NIMBO_COMMAND(count, "count", "count IMAGE --color C [--tolerance T] [--rect L,T,R,B]",
              "how many pixels of a rectangle have roughly a colour",
              "Prints how many pixels of the rectangle are within the tolerance of the colour.\n" +
                  std::string(kImageHelp) + kColorHelp + ToleranceHelp(0) + RectHelp(false),
              RunCount);

}  // namespace nimbo::tool
