// The play loop's view of the game and the engine: the GameScreen and Engine operations it
// calls, behind one interface so that the loop can be driven in tests by a scripted game.
// LiveGame (app/live_game.h) forwards to the real objects.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/play_state.h"
#include "gfx/image.h"
#include "screen/model.h"

namespace nimbo::app {

// State position of the end-of-game button that starts another game.
constexpr size_t kPlayAgainPosition = 46;
inline bool ShowsPlayAgain(const StateString& state) {
  return state.size() > kPlayAgainPosition && state[kPlayAgainPosition] == 'X';
}

class GamePort {
 public:
  virtual ~GamePort() = default;
  virtual bool IsGameWindowFound() = 0;
  virtual bool IsGameFound() = 0;
  virtual bool IsGameInFront() = 0;
  virtual void BringGameToFront() = 0;
  virtual bool SearchGameArea() = 0;
  virtual StateString Scan() = 0;
  virtual bool Execute(const std::vector<ActionCode>& actions) = 0;
  virtual std::vector<ActionCode> Decide(const StateString& state) = 0;
  virtual bool IsPrimaryButtonDown() = 0;
  // The screen rectangles the scans read and the executor presses; the program's own window
  // must cover none of them.
  virtual std::vector<WinRect> AreasRead() = 0;
};

}  // namespace nimbo::app
