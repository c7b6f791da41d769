// nimbo capture: the reference pictures cut again from the game as it looks now.
#include <algorithm>
#include <cstdio>

#include "args.h"
#include "gfx/bmp.h"
#include "lint.h"
#include "linux/folder_resources.h"
#include "linux/image_file.h"
#include "live.h"
#include "practice_shot.h"
#include "recut.h"
#include "x11/input_record.h"

namespace nimbo::tool {
namespace {

// How often a live capture looks at the game's window; how much of a still picture must differ
// from every screenshot kept so far to be another screen by itself (more than a selected word and
// its clue line change on the puzzle screen); and how long after a click every new still picture
// is kept, small changes too (a puzzle ticked on the selection screen), until a key is pressed.
constexpr uint32_t kWatchEveryMs = 100;
constexpr int64_t kNewScreenPercent = 3;
constexpr uint32_t kAfterClickMs = 6000;

// How many pixels differ, counted up to `enough`; every one when the sizes differ.
int64_t DifferentPixels(const PixelImage& a, const PixelImage& b, int64_t enough) {
  const int64_t all = int64_t{a.width()} * a.height();
  if (a.width() != b.width() || a.height() != b.height()) return all;
  int64_t different = 0;
  for (int32_t y = 0; y < a.height() && different < enough; ++y) {
    for (int32_t x = 0; x < a.width(); ++x) different += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return different;
}

// The game's window on the X display, watched while a person shows its screens: a picture that
// stays still for two looks is kept when it is a new screen, or is new at all soon after a click.
// Until --screens N are kept, or a signal.
std::vector<NamedShot> WatchScreens(const ParsedArgs& args) {
  const StopSignal stop;
  LiveDesktop desktop = OpenLiveDesktop(args);
  std::string why;
  const auto presses = x11::CreateInputRecorder(args.Get("display").value_or(""), &why);
  if (!presses) throw UsageError{why};
  const int32_t limit = IntOption(args, "screens", 0, 1, 1000);
  const auto shots_dir = args.Get("shots");
  if (shots_dir) MakeFolder(*shots_dir);
  if (limit > 0) {
    std::printf("capturing: show the game's screens in its window; ends after %d screens or on Ctrl+C\n",
                limit);
  } else {
    std::printf("capturing: show the game's screens in its window; Ctrl+C when all have shown\n");
  }
  std::fflush(stdout);
  std::vector<NamedShot> shots;
  PixelImage last;
  bool after_click = false;
  uint32_t clicked_ms = 0;
  while (!stop.requested() && (limit == 0 || static_cast<int32_t>(shots.size()) < limit)) {
    for (const x11::RecordedInput& in : presses->Take()) {
      after_click = in.kind == x11::RecordedInput::Kind::kButtonDown;
      if (after_click) clicked_ms = WallMs();
    }
    if (after_click && WallMs() - clicked_ms > kAfterClickMs) after_click = false;
    PixelImage frame = SnapshotGame(*desktop.platform.windows, *desktop.platform.screen);
    const bool still = frame.valid() && last.valid() && DifferentPixels(frame, last, 1) == 0;
    if (still) {
      const int64_t new_screen =
          after_click
              ? 1
              : std::max<int64_t>(1, int64_t{frame.width()} * frame.height() * kNewScreenPercent / 100);
      bool seen = false;
      for (const NamedShot& shot : shots)
        seen = seen || DifferentPixels(frame, shot.image, new_screen) < new_screen;
      if (!seen) {
        const std::string name = "screen-" + std::to_string(shots.size() + 1);
        std::printf("kept %s (%d x %d)\n", name.c_str(), frame.width(), frame.height());
        std::fflush(stdout);
        if (shots_dir) {
          std::string error;
          if (!linux_backend::SaveImageFile(*shots_dir + "/" + name + ".png", frame, &error))
            throw UsageError{error};
        }
        shots.push_back({name, frame});
      }
    }
    last = std::move(frame);
    SleepMs(kWatchEveryMs);
  }
  if (shots.empty()) throw UsageError{"no screen of the game was seen: is its window on the display?"};
  return shots;
}

int RunCapture(const Args& words) {
  const ParsedArgs args(
      words, {{"out"}, {"refs"}, {"theme"}, {"live", false}, {"screens"}, {"shots"}, {"display"}}, 0, 1000);
  const bool live = args.Has("live");
  if (live && (!args.positional().empty() || args.Has("theme")))
    throw UsageError{"--live reads the game on show: no SHOT, no --theme"};
  if (!live && (args.Has("screens") || args.Has("shots") || args.Has("display")))
    throw UsageError{"--screens, --shots and --display go with --live"};
  const std::string& out = args.Required("out");
  const std::unique_ptr<platform::Resources> current = ReferencesArg(args);
  const std::vector<NamedShot> shots = live ? WatchScreens(args) : ShotsArg(args);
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

NIMBO_COMMAND(capture, "capture",
              "capture [SHOT... | --live [--screens N] [--shots DIR] [--display D]] --out DIR [--refs DIR] "
              "[--theme FILE]",
              "the reference pictures cut again from the game as it looks now",
              "Finds each reference picture in the screenshots as the program searches for it and cuts\n"
              "it again there. Where the program no longer finds a picture, it is cut at its best\n"
              "candidate, when no more than half of its pixels changed there; a picture placed in no\n"
              "screenshot is kept as it was. Then lints the new set against the same screenshots.\n"
              "Exit 0 when the new set lints clean, 1 otherwise.\n"
              "  SHOT...\n"
              "      window snapshots of the game's screens; without them, every screen of the practice\n"
              "      game, taken from the simulated desktop as a scan takes them\n"
              "  --live\n"
              "      instead, the game's window on the X display (a browser showing the game, or the\n"
              "      practice game), found as crossword-nimbo finds it: bring up each of its screens\n"
              "      there (selection, puzzle, end of game, the overlays). A snapshot that stays still is\n"
              "      kept as a screenshot when 3 % of its pixels or more differ from each one kept, or,\n"
              "      up to 6 s after a click and before a key, when it differs at all (show a change\n"
              "      by a click: a puzzle ticked on the selection screen)\n"
              "  --screens N\n"
              "      with --live: end after N screenshots; without it, on SIGINT/SIGTERM (Ctrl+C)\n"
              "  --shots DIR\n"
              "      with --live: also write the screenshots there, screen-N.png, for explain and lint\n"
              "  --display D\n"
              "      with --live: the X display (default $DISPLAY)\n"
              "  --out DIR\n"
              "      where ID.bmp go: a folder for nimbo play --refs or crossword-nimbo --refs, or\n"
              "      resources/refs/, from which the build embeds them\n"
              "  --refs DIR\n"
              "      the pictures used now, ID.bmp, instead of the built-in ones\n"
              "  --theme FILE\n"
              "      draw the practice game with this theme\n",
              RunCapture);

}  // namespace nimbo::tool
