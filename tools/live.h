// The live X11 desktop of the kit's --live commands (capture, learn): the game's window found and
// read there through the platform seam, as crossword-nimbo finds and reads it.
#pragma once

#include <cstdint>
#include <memory>

#include "args.h"
#include "platform/platform.h"
#include "x11/backend.h"

namespace nimbo::tool {

struct LiveDesktop {
  std::unique_ptr<x11::Backend> backend;
  platform::Platform platform;
};
// The display of --display, else $DISPLAY; a UsageError when it cannot be opened.
LiveDesktop OpenLiveDesktop(const ParsedArgs& args);

// While one lives, SIGINT and SIGTERM ask a live session to end (after its work is saved).
class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;
  bool requested() const;
};

// Milliseconds of real time: a live session watches a person, who lives on that clock.
uint32_t WallMs();
void SleepMs(uint32_t ms);

}  // namespace nimbo::tool
