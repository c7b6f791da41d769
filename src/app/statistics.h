// The games count of status line 2: game ends seen while the program watched.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_port.h"
#include "screen/model.h"
#include "ui/main_window.h"

namespace nimbo::app {

// "Games: %d".
std::string GamesText(int32_t games);

class GameStatistics {
 public:
  GameStatistics(GamePort& game, ui::MainWindow& window) : game_(game), window_(window) {}

  // Counts a game end (the play-again button, position 46) once; the next one counts only
  // after a scan without a game end while the game was located and in front.
  void UpdateStatistics(const StateString& state);

  int32_t games() const { return games_; }
  bool armed() const { return armed_; }

 private:
  GamePort& game_;
  ui::MainWindow& window_;
  int32_t games_ = 0;
  bool armed_ = true;
};

}  // namespace nimbo::app
