// nimbo similar: whether a screen signature is covered by a stored one.
#include <cstdio>

#include "args.h"
#include "questions/clue_lines.h"

namespace nimbo::tool {
namespace {

// Takes a stored signature, a screen signature and a whole-number percentage as exactly three
// positional words. It prints whether SignatureSimilar judges the screen signature covered by the
// stored one, the test used when a puzzle's clue lines are looked up. PERCENT is read with
// ParseInt and passed on with no range check here.
int RunSimilar(const Args& words) {
  const ParsedArgs args(words, {}, 3, 3);
  const auto& p = args.positional();
  const int32_t percent = ParseInt(p[2], "PERCENT");
  std::printf("%s\n", SignatureSimilar(p[0], p[1], percent) ? "true" : "false");
  return 0;
}

}  // namespace

NIMBO_COMMAND(similar, "similar", "similar STORED SCREEN PERCENT",
              "whether a screen signature is covered by a stored one",
              "Prints true or false, as the puzzle's clue lines are looked up.\n"
              "  STORED, SCREEN\n"
              "      clue-line signatures as signature prints them: rows ended by ',', each a list of\n"
              "      tokens ended by '-'\n"
              "  PERCENT\n"
              "      a whole number: true when at least PERCENT percent of SCREEN's tokens occur inside\n"
              "      STORED's row of the same order (rows are paired until either runs out). A signature\n"
              "      without a token is never similar\n",
              RunSimilar);

}  // namespace nimbo::tool
