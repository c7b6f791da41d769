// nimbo find: where a template picture shows in an image, as the detectors search for it.
#include <cstdio>

#include "args.h"
#include "screen/match.h"

namespace nimbo::tool {
namespace {

int RunFind(const Args& words) {
  const ParsedArgs args(words, {{"rect"}, {"tolerance"}, {"percent"}}, 2, 2);
  SnapshotWorld world(LoadImageArg(args.positional()[0]));
  constexpr int kTemplateId = 1;
  world.AddReference(kTemplateId, LoadImageArg(args.positional()[1]));
  const Rect rect = world.RectOption(args);
  const int32_t tolerance = IntOption(args, "tolerance", 0, 0, 255);
  const auto found = args.Has("percent")
                         ? FindBitmapPercent(world.resources(), world.frame(), kTemplateId, rect, tolerance,
                                             IntOption(args, "percent", 0, 0, 100))
                         : FindBitmap(world.resources(), world.frame(), kTemplateId, rect, tolerance);
  if (found) {
    std::printf("%d %d\n", found->x, found->y);
  } else {
    std::printf("not found\n");
  }
  return 0;
}

}  // namespace

NIMBO_COMMAND(find, "find", "find IMAGE TEMPLATE [--rect L,T,R,B] [--tolerance T] [--percent P]",
              "where a template picture shows in an image, as the detectors search for it",
              "Prints the centre \"X Y\" of the first match in reading order (top row first, left to\n"
              "right), in image coordinates, or not found.\n" +
                  std::string(kImageHelp) +
                  std::string("  TEMPLATE\n"
                              "      the picture searched for, a BMP or PNG file\n") +
                  RectHelp(false) + ToleranceHelp(0) +
                  "  --percent P\n"
                  "      let up to P percent of the template's pixels (0..100, rounded down) differ by more\n"
                  "      than the tolerance; without it every pixel must pass\n",
              RunFind);

}  // namespace nimbo::tool
