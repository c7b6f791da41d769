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

NIMBO_COMMAND(find, "find", "find IMAGE TEMPLATE [--rect L,T,R,B] [--tolerance T] [--percent P]", RunFind);

}  // namespace nimbo::tool
