// nimbo practice: the practice game's reference pictures, data files and screenshots.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "args.h"
#include "gfx/bmp.h"
#include "gfx/geometry.h"
#include "linux/image_file.h"
#include "linux/page_server.h"
#include "practice/browser.h"
#include "practice/data.h"
#include "practice/refs.h"
#include "practice/scenes.h"
#include "practice_shot.h"
#include "sim/backend.h"

namespace nimbo::tool {
namespace {

// Encodes each picture from practice::CutReferences as BMP and writes it as <id>.bmp in the
// folder, which MakeFolder makes when missing; the count printed is the number of pictures
// written.
int Refs(const std::string& dir) {
  const auto folder = MakeFolder(dir);
  const auto refs = practice::CutReferences();
  for (const auto& [id, image] : refs) WriteFile(folder / (std::to_string(id) + ".bmp"), EncodeBmp(image));
  std::printf("wrote %zu reference pictures to %s\n", refs.size(), dir.c_str());
  return 0;
}

int Data(const std::string& dir) {
  const auto puzzles = practice::CollectPuzzleData();
  // The puzzle data are checked before the folder is made, so a refused run makes no folder; the
  // problem text returned by FindDataProblem goes into the usage error as it is.
  if (const auto problem = practice::FindDataProblem(puzzles)) throw UsageError{"refused: " + *problem};
  const auto folder = MakeFolder(dir);
  const practice::DataFiles files = practice::FormatDataFiles(puzzles);
  WriteFile(folder / "questions.txt", files.questions);
  WriteFile(folder / "mps.txt", files.mps);
  WriteFile(folder / practice::kVersionFileName, files.version);
  std::printf("wrote questions.txt, mps.txt and %s to %s\n", practice::kVersionFileName, dir.c_str());
  return 0;
}

// The formats SaveImageFile writes, told by the name's ending.
bool WritableImageName(std::string name) {
  // The name is taken by value and lowercased here, so "Shot.PNG" passes as well as "shot.png"
  // while the caller's string stays as it was.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.ends_with(".png") || name.ends_with(".bmp");
}

int Shot(const std::string& scene, const std::string& out, int scale_percent,
         std::shared_ptr<const practice::Theme> theme, ShotArea area) {
  // The ending is checked before the scene is drawn, so a name SaveImageFile could not write fails
  // at once instead of after the drawing.
  if (!WritableImageName(out))
    throw UsageError{"cannot write '" + out + "': shot writes only .png or .bmp files"};
  const auto shot = PracticeShot(scene, scale_percent, std::move(theme), area);
  // An empty result is taken to mean the scene name is unknown; the error then lists every name
  // practice::SceneNames gives, each after a space.
  if (!shot) {
    std::string names;
    for (const auto& n : practice::SceneNames()) names += " " + n;
    throw UsageError{"unknown screen '" + scene + "'; one of:" + names};
  }
  std::string error;
  if (!linux_backend::SaveImageFile(out, *shot, &error)) throw UsageError{error};
  return 0;
}

// A person's script (nimbo learn) that opens puzzle `index` from the selection screen and types
// every word's answer, each word chosen by a click on its first cell (twice where the first click
// chooses the crossing word). Worked out on a game of its own, as the person would see it.
int Person(int index, const std::string& out) {
  // The index must name one of practice::Puzzles: with five puzzles, 0..4 pass and 5 is refused
  // with "(0..4)".
  if (index < 0 || index >= static_cast<int>(practice::Puzzles().size()))
    throw UsageError{"no puzzle " + std::to_string(index) + " (0.." +
                     std::to_string(practice::Puzzles().size() - 1) + ")"};
  sim::SimBackend backend;
  practice::BrowserSetup setup;
  setup.game = practice::SceneOptions();
  setup.rect = {0, 0, practice::kFittedWidth, practice::kFittedHeight};
  // The browser lives on a backend of its own, sized to the fitted page, so the answers are worked
  // out on a fresh game and not on one the program plays.
  practice::BrowserWindow browser(backend.desktop, setup);
  practice::Game& game = browser.game();
  std::string script = "# Puzzle " + std::to_string(index) + " played by a person: every word typed once.\n";
  // The script records where the person clicks in window coordinates, while the game itself is
  // driven with the page point; both must stay in step for the script to replay what was played
  // here.
  auto click = [&](Point page) {
    const Point at = browser.ToWindow(page);
    script += "click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    game.Click(page);
  };
  // The click on the puzzle's tile opens it, so game.puzzle() is read only after it; the "wait
  // 500" is only for the replay and does not touch this game.
  click(RectCenter(practice::TileRect(index)));
  script += "wait 500\n";
  const practice::Crossword& p = *game.puzzle();
  for (size_t i = 0; i < p.words().size(); ++i) {
    const practice::Word& w = p.words()[i];
    click(practice::CellCentre(p, w.row, w.col));
    // If the first click chose the crossing word, selected_word differs from i and a second click
    // on the same cell switches to word i before its answer is typed.
    if (game.selected_word() != static_cast<int>(i)) click(practice::CellCentre(p, w.row, w.col));
    script += "type " + w.answer + "\n";
    practice::TypeText(game, w.answer);
  }
  WriteFile(out, script);
  std::printf("wrote %s: %zu words of %s\n", out.c_str(), p.words().size(), p.name().c_str());
  return 0;
}

// The flag is volatile and of type sig_atomic_t so the signal handlers below may set it while the
// loop in Serve reads it.
volatile std::sig_atomic_t g_stop_serving = 0;

int Serve(const std::string& dir, int port) {
  if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "practice.wasm"))
    throw UsageError{"no practice page in '" + dir + "': build the practice_web target (em++) first"};
  // The server is held in an optional so that its construction alone sits in the try, and a
  // runtime_error from it reaches the user as a usage error; the server then lives until Serve
  // returns.
  std::optional<linux_backend::PageServer> server;
  try {
    server.emplace(dir, static_cast<uint16_t>(port));
  } catch (const std::runtime_error& e) {
    throw UsageError{e.what()};
  }
  // The handlers capture nothing, so they convert to plain function pointers; after SIGINT or
  // SIGTERM the loop below notices within about 100 ms and Serve returns 0.
  std::signal(SIGINT, [](int) { g_stop_serving = 1; });
  std::signal(SIGTERM, [](int) { g_stop_serving = 1; });
  // The URL is flushed at once, so a process reading standard output through a pipe gets it while
  // the server keeps running.
  std::printf("%s\n", server->url().c_str());
  std::fflush(stdout);
  while (g_stop_serving == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}

int Practice(const Args& words) {
  if (words.empty()) throw UsageError{"missing the job", true};
  const std::string& what = words[0];
  // The job word is dropped, so each job's ParsedArgs sees only its own words and counts
  // positionals from there.
  const Args rest(words.begin() + 1, words.end());
  if (what == "refs" || what == "data") {
    ParsedArgs args(rest, {}, 1, 1);
    return what == "refs" ? Refs(args.positional()[0]) : Data(args.positional()[0]);
  }
  if (what == "shot") {
    ParsedArgs args(rest, {{"scale"}, {"theme"}, {"page", false}}, 2, 2);
    const auto theme = args.Get("theme");
    return Shot(args.positional()[0], args.positional()[1],
                IntOption(args, "scale", 100, practice::kMinScale, practice::kMaxScale),
                theme ? ThemeArg(*theme) : nullptr, args.Has("page") ? ShotArea::kPage : ShotArea::kWindow);
  }
  if (what == "person") {
    ParsedArgs args(rest, {}, 2, 2);
    // ParseInt allows 0..1000 only as a first bound; Person then checks the number against the
    // real count of puzzles.
    return Person(ParseInt(args.positional()[0], "puzzle number", 0, 1000), args.positional()[1]);
  }
  if (what == "serve") {
    ParsedArgs args(rest, {{"port"}, {"dir"}}, 0, 0);
    // Port 0 is passed through unchanged when no --port is given; the URL printed by Serve shows
    // the port actually used.
    return Serve(args.Get("dir").value_or(NIMBO_BINARY_DIR "/web"), IntOption(args, "port", 0, 0, 65535));
  }
  throw UsageError{"unknown practice job '" + what + "': say refs, data, shot, person or serve", true};
}

std::string PracticeHelp() {
  // kScenes is a constant table, ready before any registration runs.
  std::string screens;
  size_t line = 0;  // where the last line of `screens` starts
  for (const auto& name : practice::SceneNames()) {
    if (!screens.empty()) screens += ",";
    // A newline is added when the current line, counted from `line` and including the comma just
    // added, plus the name would pass 90 characters: at 86 characters, a 5-letter name gives 91
    // and starts a new line.
    if (screens.size() - line + name.size() > 90) {
      screens += "\n";
      line = screens.size();
    }
    // Each line, the first included, starts with the six-space indent of the help text; later
    // names on a line are set off by a single space.
    screens += (screens.size() == line ? "      " : " ") + name;
  }
  return "Writes the practice game's pictures and data; DIR is made when missing.\n"
         "  refs DIR\n"
         "      the practice game's reference pictures, ID.bmp by resource id (resources/refs/ holds\n"
         "      them; a test checks they are exactly what this writes)\n"
         "  data DIR\n"
         "      the data files the program downloads: questions.txt, mps.txt and the version file (the\n"
         "      folder scan --data takes)\n"
         "  shot SCREEN OUT [--scale PERCENT] [--theme FILE] [--page]\n"
         "      one screen of the practice game as the program's snapshot sees it, written to OUT, a\n"
         "      PNG or BMP file as its name ends in .png or .bmp; with --scale, as a browser draws it\n"
         "      under that display scaling, 100..300 (default 100): the page larger and smoothed, the\n"
         "      browser's frame as it is; with --theme FILE, drawn with that theme (see the README's\n"
         "      \"When the game changes its look\"); with --page, the page area alone (848 x 600 at\n"
         "      100 %), as the web page's canvas shows it. SCREEN is one of:\n" +
         screens +
         "\n"
         "  person N OUT\n"
         "      a script for nimbo learn: a person opens puzzle N (0 is the first) from the selection\n"
         "      screen and types every word's answer\n"
         "  serve [--port P] [--dir D]\n"
         "      serves the practice game's web page (D, default the build's web/ folder, made by the\n"
         "      practice_web target) on 127.0.0.1, port P (default: a free one), prints its URL and\n"
         "      serves until stopped. URL?screen=SCREEN opens it at one of the screens above, as shot\n"
         "      draws its page area; URL/counters is the game's counters, as the page last posted them\n";
}

}  // namespace

NIMBO_COMMAND(practice, "practice",
              "practice refs DIR | data DIR | shot SCREEN OUT.png [--scale PERCENT] [--theme FILE] [--page] "
              "| person N OUT"
              " | serve [--port P] [--dir D]",
              "the practice game's reference pictures, data files and screenshots", PracticeHelp(), Practice);

}  // namespace nimbo::tool
