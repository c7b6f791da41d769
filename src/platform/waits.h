// The waits and the input-state check that the scan, the executor and the play loop share,
// written once over the platform services so that none of them includes another.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace nimbo {

// Dispatches every pending message of the main window's thread.
void PumpMessages(platform::MessagePump& pump);

// Waits at least `ms` milliseconds, dispatching messages meanwhile; handlers may run
// re-entrantly. A wait of 0 returns at once.
void PumpWait(platform::Clock& clock, platform::MessagePump& pump, uint32_t ms);

// True while the user physically holds the primary mouse button (the right one when the
// buttons are swapped).
bool IsPrimaryButtonDown(platform::Input& input);

}  // namespace nimbo
