// nimbo practice: the practice game's reference pictures, data files and screenshots.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "args.h"
#include "gfx/bmp.h"
#include "linux/image_file.h"
#include "practice/browser.h"
#include "practice/data.h"
#include "practice/refs.h"
#include "practice/scenes.h"
#include "sim/backend.h"

namespace nimbo::tool {
namespace {

int Refs(const std::string& dir) {
  const auto folder = MakeFolder(dir);
  const auto refs = practice::CutReferences();
  for (const auto& [id, image] : refs) WriteFile(folder / (std::to_string(id) + ".bmp"), EncodeBmp(image));
  std::printf("wrote %zu reference pictures to %s\n", refs.size(), dir.c_str());
  return 0;
}

int Data(const std::string& dir) {
  const auto puzzles = practice::CollectPuzzleData();
  if (const auto problem = practice::FindDataProblem(puzzles)) throw UsageError{"refused: " + *problem};
  const auto folder = MakeFolder(dir);
  const practice::DataFiles files = practice::FormatDataFiles(puzzles);
  WriteFile(folder / "questions.txt", files.questions);
  WriteFile(folder / "mps.txt", files.mps);
  WriteFile(folder / practice::kVersionFileName, files.version);
  std::printf("wrote questions.txt, mps.txt and %s to %s\n", practice::kVersionFileName, dir.c_str());
  return 0;
}

int Shot(const std::string& scene, const std::string& out) {
  sim::SimBackend backend;
  practice::BrowserSetup setup;
  setup.game = practice::SceneOptions();
  setup.rect = {0, 0, practice::kFittedWidth, practice::kFittedHeight};
  practice::BrowserWindow browser(backend.desktop, setup);
  if (!practice::SetUpScene(browser.game(), scene)) {
    std::string names;
    for (const auto& n : practice::SceneNames()) names += " " + n;
    throw UsageError{"unknown screen '" + scene + "'; one of:" + names};
  }
  // The window as the program's snapshot sees it, chrome and all.
  backend.desktop.Invalidate(browser.frame());
  const PixelImage shot =
      backend.desktop.Capture({0, 0, practice::kFittedWidth - 1, practice::kFittedHeight - 1});
  std::string error;
  if (!linux_backend::SaveImageFile(out, shot, &error)) throw UsageError{error};
  return 0;
}

int Practice(const Args& words) {
  if (words.empty()) throw UsageError{"say refs DIR, data DIR or shot SCREEN OUT.png"};
  const std::string& what = words[0];
  const Args rest(words.begin() + 1, words.end());
  if (what == "refs" || what == "data") {
    ParsedArgs args(rest, {}, 1, 1);
    return what == "refs" ? Refs(args.positional()[0]) : Data(args.positional()[0]);
  }
  if (what == "shot") {
    ParsedArgs args(rest, {}, 2, 2);
    return Shot(args.positional()[0], args.positional()[1]);
  }
  throw UsageError{"unknown practice job '" + what + "': say refs, data or shot"};
}

}  // namespace

NIMBO_COMMAND(practice, "practice", "practice refs DIR | data DIR | shot SCREEN OUT.png", Practice);

}  // namespace nimbo::tool
