// The game window, its origin and the operations that watch and play it: window discovery,
// the game-area search, the scan and (in input/executor.cpp) the executor.
#pragma once

#include <vector>

#include "app/context.h"
#include "engine/play_state.h"
#include "screen/model.h"

namespace nimbo {

class GameScreen {
 public:
  explicit GameScreen(Context& ctx) : ctx_(ctx) { ActionRects = MakeActionRects(origin); }
  virtual ~GameScreen() = default;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // Window discovery (screen/windows.cpp).
  bool FindGameWindow();
  bool IsGameWindowFound() const { return window != platform::kNoWindow; }
  void BringGameToFront();

  // Game-area search (screen/area_search.cpp).
  bool SearchGameArea();
  bool IsGameFound() const { return IsGameWindowFound() && origin.x != 0 && origin.y != 0; }
  bool IsGameInFront();
  Point GetGameOrigin() const { return origin; }
  void SetActionRects() { ActionRects = MakeActionRects(origin); }

  // The scan (screen/scan.cpp): a new 59-character StateString.
  StateString Scan();

  // The executor (input/executor.cpp); always true.
  bool Execute(const std::vector<ActionCode>& actions);

  Context& context() { return ctx_; }

  platform::WindowHandle window = platform::kNoWindow;
  Point origin{0, 0};
  ActionRectTable ActionRects;

 private:
  Context& ctx_;
};

}  // namespace nimbo
