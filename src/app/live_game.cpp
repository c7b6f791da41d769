#include "app/live_game.h"

#include "input/injection.h"

namespace nimbo::app {

bool LiveGame::IsPrimaryButtonDown() {
  return nimbo::IsPrimaryButtonDown(ctx_);
}

}  // namespace nimbo::app
