// The executor: carries out the engine's action list with synthetic input on the game, through
// the GameWindow the scan located.
#pragma once

#include <vector>

#include "engine/play_state.h"
#include "input/injection.h"
#include "screen/model.h"
#include "settings/settings.h"

namespace nimbo {

class Executor {
 public:
  // The references are the program's state and outlive the executor.
  Executor(InputServices io, const GameWindow& game, PlayState& play, const Settings& settings,
           const ScanResults& scan)
      : io_(io), game_(game), play_(play), settings_(settings), scan_(scan) {}

  // Plays the codes in order until one ends the list; always true.
  bool Execute(const std::vector<ActionCode>& actions);

 private:
  InputServices io_;
  const GameWindow& game_;
  PlayState& play_;
  const Settings& settings_;
  const ScanResults& scan_;
};

}  // namespace nimbo
