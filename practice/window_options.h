// What the practice game's window programs (NimboPractice.exe and nimbo-practice on X11) take
// on their command line, and the counters file they keep for the tests.
#pragma once

#include <optional>
#include <string>

#include "practice/game.h"

namespace nimbo::practice {

struct WindowOptions {
  std::string counters_path;  // empty: no counters file
  // Crossword Nimbo's window opens at the screen's top-left corner, 233 pixels wide at most:
  // the practice window opens beside it, so that both can be watched.
  int x = 250;
  int y = 30;
  int zoom_percent = 100;
  int scale_percent = 100;
  GameOptions game;
};

// Parses [COUNTERS_FILE] [--at X,Y] [--zoom PERCENT] [--scale PERCENT] [--seed N] [--theme FILE];
// nullopt with `error` set (the usage or the fault, naming `program`) when the arguments are wrong.
std::optional<WindowOptions> ParseWindowOptions(int argc, const char* const* argv, const std::string& program,
                                                std::string& error);

// What a test reads, one "name=value" line each (CRLF, as the Windows program writes it).
std::string CountersText(const GameStats& s);

}  // namespace nimbo::practice
