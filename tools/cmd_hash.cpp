// nimbo hash: the region hash that picture keys are made of.
#include <cstdio>

#include "args.h"
#include "gfx/hash.h"
#include "gfx/image_view.h"

namespace nimbo::tool {
namespace {

int RunHash(const Args& words) {
  const ParsedArgs args(words, {{"rect"}}, 1, 1);
  SnapshotWorld world(LoadImageArg(args.positional()[0]));
  const Rect rect = world.RectOption(args);
  uint32_t hash = kNoHash;
  HashBitmap(ImageView(world.frame(), rect), &hash);
  std::printf("%s\n", HashKey(hash).c_str());
  return 0;
}

}  // namespace

NIMBO_COMMAND(hash, "hash", "hash IMAGE [--rect L,T,R,B]", "the region hash that picture keys are made of",
              "Prints the hash as 0x%08x, or unknown for the value that means no hash.\n" +
                  std::string(kImageHelp) + RectHelp(false),
              RunHash);

}  // namespace nimbo::tool
