// The play loop's game and engine: the real GameScreen and Engine behind the GamePort seam.
#pragma once

#include "app/context.h"
#include "app/game_port.h"
#include "app/game_screen.h"
#include "app/step_account.h"
#include "engine/decision.h"

namespace nimbo::app {

class LiveGame : public GamePort {
 public:
  // With an `account`, the scans, searches, decisions and actions are counted in it.
  LiveGame(Context& ctx, GameScreen& screen, Engine& engine, StepAccount* account = nullptr)
      : ctx_(ctx), screen_(screen), engine_(engine), account_(account) {}

  bool IsGameWindowFound() override { return screen_.IsGameWindowFound(); }
  bool IsGameFound() override { return screen_.IsGameFound(); }
  bool IsGameInFront() override { return screen_.IsGameInFront(); }
  void BringGameToFront() override { screen_.BringGameToFront(); }
  bool SearchGameArea() override {
    StepScope step(account_, Step::kSearch);
    return screen_.SearchGameArea();
  }
  StateString Scan() override {
    StepScope step(account_, Step::kScan);
    return screen_.Scan();
  }
  bool Execute(const std::vector<ActionCode>& actions) override {
    StepScope step(account_, Step::kInput);
    return screen_.Execute(actions);
  }
  std::vector<ActionCode> Decide(const StateString& state) override {
    StepScope step(account_, Step::kDecision);
    return engine_.Decide(state);
  }
  bool IsPrimaryButtonDown() override;
  std::vector<WinRect> AreasRead() override { return screen_.AreasRead(); }

 private:
  Context& ctx_;
  GameScreen& screen_;
  Engine& engine_;
  StepAccount* account_;
};

}  // namespace nimbo::app
