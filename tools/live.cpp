/*
 * Opens the X11 desktop that a live command works on and turns SIGINT and SIGTERM into a flag that
 * a session polls while a StopSignal lives. It also gives a millisecond clock and a sleep.
 */
#include "live.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace nimbo::tool {

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStop(int) {
  g_stop = 1;
}

}  // namespace

LiveDesktop OpenLiveDesktop(const ParsedArgs& args) {
  x11::BackendOptions options;
  options.display = args.Get("display").value_or("");
  LiveDesktop desktop;
  desktop.backend = x11::CreatePlatform(options);
  if (!desktop.backend) {
    const char* env = std::getenv("DISPLAY");
    throw UsageError{"cannot open the X display '" +
                     (options.display.empty() && env != nullptr ? env : options.display) + "'"};
  }
  desktop.platform = desktop.backend->platform();
  return desktop;
}

StopSignal::StopSignal() {
  // Cleared so that a stop asked of an earlier StopSignal does not end a new session at once.
  g_stop = 0;
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
}

StopSignal::~StopSignal() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

bool StopSignal::requested() const {
  return g_stop != 0;
}

uint32_t WallMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Truncated to 32 bits, so the clock wraps about every 49.7 days. Unsigned subtraction of two
  // close readings still gives their difference.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace nimbo::tool
