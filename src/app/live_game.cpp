/*
 * Asks the platform's input service whether the primary button is held.
 */
#include "app/live_game.h"

#include "platform/waits.h"

namespace nimbo::app {

bool LiveGame::IsPrimaryButtonDown() {
  return nimbo::IsPrimaryButtonDown(*ctx_.platform.input);
}

}  // namespace nimbo::app
