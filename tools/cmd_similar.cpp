// nimbo similar: whether a screen signature is covered by a stored one.
#include <cstdio>

#include "args.h"
#include "screen/clue_lines.h"

namespace nimbo::tool {
namespace {

int RunSimilar(const Args& words) {
  const ParsedArgs args(words, {}, 3, 3);
  const auto& p = args.positional();
  const int32_t percent = ParseInt(p[2], "PERCENT");
  std::printf("%s\n", SignatureSimilar(p[0], p[1], percent) ? "true" : "false");
  return 0;
}

}  // namespace

NIMBO_COMMAND(similar, "similar", "similar STORED SCREEN PERCENT", RunSimilar);

}  // namespace nimbo::tool
