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

  // Windows, screen, input, clock, pump, timers and threads come from this backend; the services that
  // touch the outside world are the caller's (and must outlive the returned value's users).
  platform::Platform platform(platform::Resources* resources, platform::Files* files,
                              platform::Downloader* downloader, platform::Sound* sound) {
    platform::Platform p;
    p.windows = &desktop;
    p.screen = &desktop;
    p.input = &desktop;
    p.clock = &clock;
    p.pump = &timers;
    p.timers = &timers;
    p.resources = resources;
    p.files = files;
    p.downloader = downloader;
    p.sound = sound;
    p.threads = &threads;
    return p;
  }

  VirtualClock clock;  // declared first: the desktop and the timers hold on to it
  DeferredThreads threads;
  Desktop desktop;
  WindowTimers timers;
};

}  // namespace nimbo::sim
