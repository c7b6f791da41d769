/*
 * Counts game ends from scans. armed_ is set by any scan without the play-again screen while the
 * game is in front, and the next game end consumes it, so a play-again screen seen over several
 * scans counts once.
 */
#include "app/statistics.h"

namespace nimbo::app {

std::string GamesText(int32_t games) {
  return "Games: " + std::to_string(games);
}

void GameStatistics::UpdateStatistics(const StateString& state) {
  if (!ShowsPlayAgain(state)) {
    if (game_.IsGameInFront()) armed_ = true;
    return;
  }
  if (!armed_) return;
  armed_ = false;
  ++games_;
  window_.SetStatusText(ui::status_line::kGames, GamesText(games_), true);
}

}  // namespace nimbo::app
