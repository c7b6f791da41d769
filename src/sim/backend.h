// The simulated backend in one piece: a virtual clock, a desktop and the main window's timers,
// handed to the core as a platform::Platform.
#pragma once

#include "sim/desktop.h"

namespace nimbo::sim {

struct SimBackend {
  static constexpr int32_t kDefaultWidth = 1280;
  static constexpr int32_t kDefaultHeight = 1024;

  explicit SimBackend(int32_t screen_width = kDefaultWidth, int32_t screen_height = kDefaultHeight)
      : threads(clock), desktop(screen_width, screen_height, clock), timers(clock, threads) {}
  SimBackend(const SimBackend&) = delete;
  SimBackend& operator=(const SimBackend&) = delete;

  VirtualClock clock;  // declared first: the desktop and the timers hold on to it
  DeferredThreads threads;
  Desktop desktop;
  WindowTimers timers;
};

// The services that touch the outside world, which a simulated run takes from its caller; a
// missing one is a service the run must not call.
struct OutsideServices {
  platform::Resources* resources = nullptr;
  platform::Files* files = nullptr;
  platform::Downloader* downloader = nullptr;
  platform::Sound* sound = nullptr;
};

// The platform of a simulated run: windows, screen, input, clock, pump, timers and threads from
// `backend`, the rest from `outside`. Both must outlive every user of the result. A service
// `outside` leaves out gets a stand-in whose every call throws platform::MissingService naming
// it, so a run that needs it says which service its wiring forgot.
platform::Platform CreatePlatform(SimBackend& backend, const OutsideServices& outside = {});

}  // namespace nimbo::sim
