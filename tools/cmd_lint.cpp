// nimbo lint: whether each reference picture can be trusted: how plain it is, whether it
// matches at more than one place in a set of screenshots, and how far the nearest false
// candidate stays from the allowance.
#include <cstdio>
#include <memory>

#include "args.h"
#include "lint.h"
#include "practice_shot.h"

namespace nimbo::tool {
namespace {

int RunLint(const Args& words) {
  const ParsedArgs args(words, {{"refs"}, {"theme"}}, 0, 1000);
  const std::unique_ptr<platform::Resources> refs = ReferencesArg(args);
  const std::vector<NamedShot> shots = ShotsArg(args);
  const LintReport report = Lint(*refs, shots);
  std::fputs(report.text.c_str(), stdout);
  return report.unsafe ? 1 : 0;
}

}  // namespace

NIMBO_COMMAND(lint, "lint", "lint [SHOT...] [--refs DIR] [--theme FILE]",
              "whether each reference picture is safe to search for",
              "For every reference picture: its distinct colours and the share of its most common\n"
              "colour; each of the program's searches for it in each screenshot (every screen of the\n"
              "practice game taken as a scan takes it, unless SHOTs are given), its answer, and the\n"
              "margin: how many more pixels than the allowance fail at the nearest false candidate.\n"
              "A picture is unsafe when it is missing, has the wrong size, matches at a second place\n"
              "where the place matters, or when its margin is below its share; marginal pictures that\n"
              "are accepted say why. Exit 0 when no picture is unsafe, 1 otherwise.\n"
              "  --refs DIR\n"
              "      reference pictures ID.bmp from this folder instead of the built-in ones\n"
              "  --theme FILE\n"
              "      draw the practice game's screens with this theme\n",
              RunLint);

}  // namespace nimbo::tool
