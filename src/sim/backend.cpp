#include "sim/backend.h"

namespace nimbo::sim {

platform::Platform CreatePlatform(SimBackend& backend, const OutsideServices& outside) {
  platform::Platform p;
  p.windows = &backend.desktop;
  p.screen = &backend.desktop;
  p.input = &backend.desktop;
  p.clock = &backend.clock;
  p.pump = &backend.timers;
  p.timers = &backend.timers;
  p.threads = &backend.threads;
  p.resources = outside.resources;
  p.files = outside.files;
  p.downloader = outside.downloader;
  p.sound = outside.sound;
  return p;
}

}  // namespace nimbo::sim
