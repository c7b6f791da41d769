/*
 * Helpers over the platform services: a wait that keeps dispatching messages until the tick
 * counter shows enough time has passed, and a check of the primary button that honours swapped
 * buttons.
 */
#include "platform/waits.h"

namespace nimbo {

void PumpMessages(platform::MessagePump& pump) {
  pump.PumpMessages();
}

void PumpWait(platform::Clock& clock, platform::MessagePump& pump, uint32_t ms) {
  const uint32_t start = clock.TickCount();
  // Unsigned difference: correct across the tick counter's wrap.
  for (;;) {
    const uint32_t elapsed = clock.TickCount() - start;
    if (elapsed >= ms) return;
    PumpMessages(pump);
    // Waits no longer than the time still left, so a message that arrives early cuts the wait
    // short.
    pump.WaitForMessages(clock, ms - elapsed);
  }
}

bool IsPrimaryButtonDown(platform::Input& input) {
  const int button = input.ButtonsSwapped() ? platform::vk::kRButton : platform::vk::kLButton;
  return (input.AsyncKeyState(button) & 0x8000) != 0;
}

}  // namespace nimbo
