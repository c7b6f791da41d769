// The play loop's game and engine: the real GameScreen and Engine behind the GamePort seam.
#pragma once

#include "app/context.h"
#include "app/game_port.h"
#include "app/game_screen.h"
#include "engine/decision.h"

namespace nimbo::app {

class LiveGame : public GamePort {
 public:
  LiveGame(Context& ctx, GameScreen& screen, Engine& engine) : ctx_(ctx), screen_(screen), engine_(engine) {}

  bool IsGameWindowFound() override { return screen_.IsGameWindowFound(); }
  bool IsGameFound() override { return screen_.IsGameFound(); }
  bool IsGameInFront() override { return screen_.IsGameInFront(); }
  void BringGameToFront() override { screen_.BringGameToFront(); }
  bool SearchGameArea() override { return screen_.SearchGameArea(); }
  StateString Scan() override { return screen_.Scan(); }
  bool Execute(const std::vector<ActionCode>& actions) override { return screen_.Execute(actions); }
  std::vector<ActionCode> Decide(const StateString& state) override { return engine_.Decide(state); }
  bool IsPrimaryButtonDown() override;
  std::vector<WinRect> AreasRead() override { return screen_.AreasRead(); }

 private:
  Context& ctx_;
  GameScreen& screen_;
  Engine& engine_;
};

}  // namespace nimbo::app
