// The virtual clock of the simulated desktop.
#include <chrono>

#include "sim/desktop.h"

namespace nimbo::sim {

namespace {
// Days from 30 December 1899 (the date-time origin) to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kMsPerDay = 86400000.0;
}  // namespace

VirtualClock::VirtualClock(uint32_t start_tick, double start_days)
    : start_tick_(start_tick), start_days_(start_days), owner_(std::this_thread::get_id()) {}

uint32_t VirtualClock::TickCount() {
  return static_cast<uint32_t>(start_tick_ + elapsed_ms_.load());  // wraps modulo 2^32
}

void VirtualClock::Sleep(uint32_t ms) {
  if (OnOwnerThread()) {
    Advance(ms);
  } else if (!worker_sleeper_ || !worker_sleeper_(ms)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

double VirtualClock::LocalTimeDays() {
  return start_days_ + static_cast<double>(elapsed_ms_.load()) / kMsPerDay;
}

int64_t VirtualClock::UnixSeconds() {
  const double start_ms = (start_days_ - kUnixEpochDays) * kMsPerDay;
  return static_cast<int64_t>((start_ms + static_cast<double>(elapsed_ms_.load())) / 1000.0);
}

void VirtualClock::Advance(uint32_t ms) {
  elapsed_ms_.fetch_add(ms);
  if (on_advance) on_advance(TickCount());
}

}  // namespace nimbo::sim
