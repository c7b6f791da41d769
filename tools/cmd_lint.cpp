// nimbo lint: whether each reference picture can be trusted: how plain it is, whether it
// matches at more than one place in a set of screenshots, and how far the nearest false
// candidate stays from the allowance.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "args.h"
#include "gfx/references.h"
#include "linux/embedded_resources.h"
#include "linux/folder_resources.h"
#include "lint.h"
#include "practice/scenes.h"
#include "practice_shot.h"

namespace nimbo::tool {
namespace {

int RunLint(const Args& words) {
  const ParsedArgs args(words, {{"refs"}, {"theme"}}, 0, 1000);
  std::unique_ptr<platform::Resources> refs;
  if (const auto dir = args.Get("refs")) {
    if (!std::filesystem::is_directory(*dir)) throw UsageError{"no folder " + *dir};
    refs = std::make_unique<linux_backend::FolderResources>(*dir);
  } else {
    refs = std::make_unique<linux_backend::EmbeddedResources>();
  }
  std::vector<NamedShot> shots;
  for (const auto& path : args.positional()) shots.push_back({path, LoadImageArg(path)});
  if (shots.empty()) {
    const auto theme = args.Get("theme");
    const auto look = theme ? ThemeArg(*theme) : nullptr;
    for (const auto& scene : practice::SceneNames()) shots.push_back({scene, *PracticeShot(scene, 100, look)});
  }
  const LintReport report = Lint(*refs, shots);
  std::fputs(report.text.c_str(), stdout);
  return report.unsafe ? 1 : 0;
}

}  // namespace

NIMBO_COMMAND(lint, "lint", "lint [SHOT...] [--refs DIR] [--theme FILE]",
              "whether each reference picture is safe to search for",
              "For every reference picture: its distinct colours and the share of its most common\n"
              "colour; each of the program's searches for it in each screenshot (the practice game's\n"
              "screens as nimbo practice shot draws them, unless SHOTs are given), its answer, and the\n"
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
