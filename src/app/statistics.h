// The games count of status line 2: game ends seen while the program watched.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_port.h"
#include "app/host.h"
#include "screen/model.h"

namespace nimbo::app {

constexpr int kGamesStatusLine = 2;

// "Games: %d".
std::string GamesText(int32_t games);

class GameStatistics {
 public:
  GameStatistics(GamePort& game, Host& host) : game_(game), host_(host) {}

  // Counts a game end (the play-again button, position 46) once; the next one counts only
  // after a scan without a game end while the game was located and in front.
  void UpdateStatistics(const StateString& state);

  int32_t games() const { return games_; }
  bool armed() const { return armed_; }

 private:
  GamePort& game_;
  Host& host_;
  int32_t games_ = 0;
  bool armed_ = true;
};

}  // namespace nimbo::app
