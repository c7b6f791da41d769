// Window timers and the message pump of the simulated main window.
#include <algorithm>
#include <set>

#include "sim/desktop.h"

namespace nimbo::sim {

namespace {
constexpr uint32_t kMinimumPeriodMs = 10;  // USER_TIMER_MINIMUM
}

WindowTimers::WindowTimers(VirtualClock& clock, DeferredThreads& threads)
    : clock_(clock), threads_(threads), owner_(std::this_thread::get_id()) {}

uint64_t WindowTimers::Now() const {
  return clock_.ElapsedMs();
}

void WindowTimers::SetTimer(int id, uint32_t period_ms) {
  const uint32_t period = std::max(period_ms, kMinimumPeriodMs);
  std::lock_guard lock(mutex_);
  timers_[id] = Timer{period, Now() + period};
}

void WindowTimers::KillTimer(int id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

bool WindowTimers::IsRunning(int id) const {
  std::lock_guard lock(mutex_);
  return timers_.count(id) != 0;
}

std::optional<uint32_t> WindowTimers::PeriodOf(int id) const {
  std::lock_guard lock(mutex_);
  const auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.period;
}

std::optional<uint64_t> WindowTimers::NextDueMs() const {
  std::lock_guard lock(mutex_);
  std::optional<uint64_t> next;
  for (const auto& [id, timer] : timers_) {
    if (!next || timer.due < *next) next = timer.due;
  }
  return next;
}

void WindowTimers::PumpMessages() {
  if (std::this_thread::get_id() != owner_) return;
  threads_.RunPending();
  // Each pass picks the earliest timer that is due now and was not yet dispatched by this
  // call. The live table is read again after every handler, since a handler may kill or
  // re-arm any timer, or pump (and so dispatch) on its own.
  std::set<int> dispatched;
  for (;;) {
    int id = 0;
    {
      std::lock_guard lock(mutex_);
      const uint64_t now = Now();
      const Timer* best = nullptr;
      for (auto& [tid, timer] : timers_) {
        if (timer.due > now || dispatched.count(tid) != 0) continue;
        if (best == nullptr || timer.due < best->due) {  // map order breaks ties by id
          best = &timer;
          id = tid;
        }
      }
      if (best == nullptr) return;
      // Due again one period from now, before the handler runs, so that a pump inside the
      // handler does not see this timer again unless a whole period passes.
      timers_[id].due = now + best->period;
    }
    dispatched.insert(id);
    if (on_timer) on_timer(id);
  }
}

bool WindowTimers::RunNext(uint32_t max_ms) {
  auto due = NextDueMs();
  // A parked worker's wake-up is a message too: the pump there resumes it.
  if (const auto wake = threads_.NextWakeMs(); wake && (!due || *wake < *due)) due = wake;
  if (!due) return false;
  const uint64_t now = Now();
  if (*due > now) clock_.Advance(static_cast<uint32_t>(std::min<uint64_t>(*due - now, max_ms)));
  PumpMessages();
  return true;
}

}  // namespace nimbo::sim
