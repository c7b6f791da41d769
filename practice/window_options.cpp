/*
 * Turns the practice window programs' command line into WindowOptions, and the game's counters
 * into the text a test reads. ParseWindowOptions starts from the struct's defaults and takes an
 * optional leading counters path, then flag and value pairs, stopping at the first bad one with
 * `error` set. CountersText lays out the stats as "name=value" lines, each ended by CRLF.
 */
#include "practice/window_options.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "practice/browser_view.h"
#include "practice/theme.h"

namespace nimbo::practice {

std::optional<WindowOptions> ParseWindowOptions(int argc, const char* const* argv, const std::string& program,
                                                std::string& error) {
  WindowOptions o;
  // The first argument is the counters path only when it does not start with "--": for "c.txt
  // --zoom 150" the path is c.txt and the pairs start at index 2.
  const bool has_counters = argc > 1 && std::string(argv[1]).rfind("--", 0) != 0;
  if (has_counters) o.counters_path = argv[1];
  for (int i = has_counters ? 2 : 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    // A flag with no value after it, as in a lone "--seed", gives the usage text.
    if (i + 1 >= argc) {
      error = "usage: " + program +
              " [COUNTERS_FILE] [--at X,Y] [--zoom PERCENT] [--scale PERCENT] [--seed N] [--theme FILE]";
      return std::nullopt;
    }
    // An --at value that sscanf cannot read as two integers is not taken here; it falls through
    // the chain below and is reported as an unknown option.
    if (flag == "--at" && std::sscanf(argv[i + 1], "%d,%d", &o.x, &o.y) == 2) continue;
    if (flag == "--zoom") {
      // Taken as given, with no range check; atoi yields 0 for text that is not a number.
      o.zoom_percent = std::atoi(argv[i + 1]);
    } else if (flag == "--scale") {
      o.scale_percent = std::atoi(argv[i + 1]);
      // Both bounds are inclusive.
      if (o.scale_percent < kMinScale || o.scale_percent > kMaxScale) {
        error = program + ": --scale takes " + std::to_string(kMinScale) + " to " + std::to_string(kMaxScale);
        return std::nullopt;
      }
    } else if (flag == "--seed") {
      o.game.seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (flag == "--theme") {
      ThemeError theme_error;
      auto theme = LoadTheme(argv[i + 1], &theme_error);
      if (!theme) {
        error = program + ": theme " + theme_error.Text();
        return std::nullopt;
      }
      // The parsed theme is moved into a shared const Theme held by the game options.
      o.game.theme = std::make_shared<const Theme>(std::move(*theme));
    } else {
      error = program + ": unknown option " + flag;
      return std::nullopt;
    }
  }
  return o;
}

std::string CountersText(const GameStats& s) {
  char text[512];
  // The games_started line is filled from s.puzzles_opened.
  std::snprintf(
      text, sizeof(text),
      "puzzles_solved=%d\r\nwords_right=%d\r\nwords_wrong=%d\r\nclicks_on_nothing=%d\r\n"
      "overlays_closed=%d\r\ngames_started=%d\r\nzoom_resets=%d\r\nclicks=%d\r\nletters_typed=%d\r\n",
      s.puzzles_solved, s.words_right, s.words_wrong, s.clicks_on_nothing, s.overlays_closed,
      s.puzzles_opened, s.zoom_resets, s.clicks, s.letters_typed);
  return text;
}

}  // namespace nimbo::practice
