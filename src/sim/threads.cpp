// Worker threads of the simulated desktop, taking turns with the owner thread.
#include <algorithm>

#include "sim/desktop.h"

namespace nimbo::sim {

namespace {
// Unwinds a parked worker when the desktop goes away.
struct WorkCancelled {};
}  // namespace

// One deferred body and its turn state, all guarded by mutex_; wake_ms is the virtual time a
// sleeping worker wants its next turn.
struct DeferredThreads::Work {
  std::function<void()> body;
  std::thread thread;
  bool started = false;
  bool has_turn = false;
  bool done = false;
  bool cancelled = false;
  uint64_t wake_ms = 0;
};

namespace {
// Set on each worker thread; null elsewhere, which is how SleepWorker tells workers apart.
thread_local DeferredThreads::Work* current_work = nullptr;
}  // namespace

DeferredThreads::DeferredThreads(VirtualClock& clock) : clock_(clock) {
  clock_.set_worker_sleeper([this](uint32_t ms) { return SleepWorker(ms); });
}

DeferredThreads::~DeferredThreads() {
  clock_.set_worker_sleeper(nullptr);
  std::unique_lock lock(mutex_);
  for (auto& work : work_) {
    if (!work->started || work->done) continue;
    // Each started, unfinished worker is woken with cancelled set, so its SleepWorker throws and
    // unwinds the body; unstarted work never runs.
    work->cancelled = true;
    GiveTurn(*work, lock);
  }
  lock.unlock();
  for (auto& work : work_) {
    if (work->thread.joinable()) work->thread.join();
  }
}

std::optional<std::thread> DeferredThreads::Start(std::function<void()> body) {
  auto work = std::make_unique<Work>();
  work->body = std::move(body);
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
  return std::thread();
}

void DeferredThreads::GiveTurn(Work& work, std::unique_lock<std::mutex>& lock) {
  work.has_turn = true;
  if (!work.started) {
    work.started = true;
    // A real thread, so that what the work shares with the window's thread is published as it
    // must be on Windows.
    work.thread = std::thread([this, &work] {
      current_work = &work;
      {
        std::unique_lock own(mutex_);
        turn_.wait(own, [&work] { return work.has_turn; });
      }
      try {
        work.body();
      } catch (const WorkCancelled&) {
      }
      std::lock_guard own(mutex_);
      work.done = true;
      work.has_turn = false;
      turn_.notify_all();
    });
  }
  turn_.notify_all();
  // Strict handoff: the caller blocks until the worker sleeps or finishes, so at most one side
  // runs at a time.
  turn_.wait(lock, [&work] { return !work.has_turn; });
}

void DeferredThreads::RunPending() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const uint64_t now = clock_.ElapsedMs();
    const auto ready = std::find_if(work_.begin(), work_.end(), [now](const std::unique_ptr<Work>& w) {
      // Unstarted work is ready at once; started work is ready once its wake time has come.
      return !w->done && (!w->started || w->wake_ms <= now);
    });
    if (ready == work_.end()) return;
    Work& work = **ready;
    GiveTurn(work, lock);
    if (work.done) {
      std::thread finished = std::move(work.thread);
      // Searched again by pointer because GiveTurn released the lock, and Start may have grown
      // work_ meanwhile, invalidating ready.
      work_.erase(std::find_if(work_.begin(), work_.end(),
                               [&work](const std::unique_ptr<Work>& w) { return w.get() == &work; }));
      lock.unlock();
      finished.join();
      lock.lock();
    }
  }
}

std::optional<uint64_t> DeferredThreads::NextWakeMs() const {
  std::lock_guard lock(mutex_);
  std::optional<uint64_t> next;
  for (const auto& w : work_) {
    // Only started work has a wake time.
    if (w->started && !w->done && (!next || w->wake_ms < *next)) next = w->wake_ms;
  }
  return next;
}

bool DeferredThreads::HasPending() const {
  std::lock_guard lock(mutex_);
  return !work_.empty();
}

bool DeferredThreads::SleepWorker(uint32_t ms) {
  Work* work = current_work;
  // Not a worker thread: returns false without waiting.
  if (work == nullptr) return false;
  std::unique_lock lock(mutex_);
  work->wake_ms = clock_.ElapsedMs() + ms;
  work->has_turn = false;
  turn_.notify_all();
  turn_.wait(lock, [work] { return work->has_turn; });
  if (work->cancelled) throw WorkCancelled{};
  return true;
}

}  // namespace nimbo::sim
