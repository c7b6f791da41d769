// nimbo capture: the reference pictures cut again from the game as it looks now.
#include <cstdio>

#include "args.h"
#include "gfx/bmp.h"
#include "lint.h"
#include "linux/folder_resources.h"
#include "practice_shot.h"
#include "recut.h"

namespace nimbo::tool {
namespace {

int RunCapture(const Args& words) {
  const ParsedArgs args(words, {{"out"}, {"refs"}, {"theme"}}, 0, 1000);
  const std::string& out = args.Required("out");
  const std::unique_ptr<platform::Resources> current = ReferencesArg(args);
  const std::vector<NamedShot> shots = ShotsArg(args);
  const Recut recut = RecutReferences(*current, shots);
  const auto folder = MakeFolder(out);
  for (const auto& [id, picture] : recut.pictures)
    WriteFile(folder / (std::to_string(id) + ".bmp"), EncodeBmp(picture));
  std::fputs(recut.text.c_str(), stdout);
  std::printf("wrote %zu pictures to %s; lint:\n", recut.pictures.size(), out.c_str());
  linux_backend::FolderResources written(out);
  const LintReport lint = Lint(written, shots);
  std::fputs(lint.text.c_str(), stdout);
  return lint.unsafe ? 1 : 0;
}

}  // namespace

NIMBO_COMMAND(capture, "capture", "capture [SHOT...] --out DIR [--refs DIR] [--theme FILE]",
              "the reference pictures cut again from the game as it looks now",
              "Finds each reference picture in the screenshots as the program searches for it and cuts\n"
              "it again there. Where the program no longer finds a picture, it is cut at its best\n"
              "candidate, when no more than half of its pixels changed there; a picture placed in no\n"
              "screenshot is kept as it was. Then lints the new set against the same screenshots.\n"
              "Exit 0 when the new set lints clean, 1 otherwise.\n"
              "  SHOT...\n"
              "      window snapshots of the game's screens; without them, every screen of the practice\n"
              "      game, taken from the simulated desktop as a scan takes them\n"
              "  --out DIR\n"
              "      where ID.bmp go: a folder for nimbo play --refs, or resources/refs/, from which the\n"
              "      build embeds them\n"
              "  --refs DIR\n"
              "      the pictures used now, ID.bmp, instead of the built-in ones\n"
              "  --theme FILE\n"
              "      draw the practice game with this theme\n",
              RunCapture);

}  // namespace nimbo::tool
