// Where the program's real time goes: every step of a run (capture, scan, decision, paint,
// input, waits) counted, summed and sorted into a small histogram of durations, written on
// request. Steps nest (a scan captures, an action waits and the wait dispatches a timer), so each
// step is charged its own time only, without the steps inside it: the rows add up to the time
// the window's thread was busy or waiting.
//
// The account reads a real clock the caller passes in and nothing else: it never touches the
// program's platform clock, so a run on the virtual clock plays the same with or without it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nimbo::app {

enum class Step {
  kCapture,   // the screen copied into the scan's frame (and the cursor preview)
  kScan,      // the scan, its capture excluded
  kSearch,    // window discovery and the game-area search run by the loop outside a scan
  kDecision,  // the engine's Decide
  kInput,     // the executor's actions, their waits excluded
  kPaint,     // the main window and the hint display painted
  kWait,      // waiting and dispatching in PumpWait (what the handlers it dispatches do is theirs)
  kOther,     // the rest of the timer and button handlers: statistics, status lines, timers
};
constexpr int kStepCount = 8;
const char* StepName(Step step);

// Upper bounds of the histogram's buckets, in microseconds; the last bucket holds the rest.
constexpr std::array<int64_t, 10> kBucketBoundsUs = {10,   30,    100,   300,    1000,
                                                     3000, 10000, 30000, 100000, 300000};
constexpr int kBucketCount = static_cast<int>(kBucketBoundsUs.size()) + 1;

struct StepTally {
  int64_t calls = 0;
  int64_t total_us = 0;
  int64_t max_us = 0;
  std::array<int64_t, kBucketCount> buckets{};
};

class StepAccount {
 public:
  // `now_us`: a monotonic real clock in microseconds. Only the thread that makes the account is
  // counted: the solver and updater threads share the services it watches.
  explicit StepAccount(std::function<int64_t()> now_us);
  StepAccount(const StepAccount&) = delete;
  StepAccount& operator=(const StepAccount&) = delete;

  void Begin(Step step);
  // Ends the step begun last.
  void End();

  const StepTally& tally(Step step) const { return tallies_[static_cast<int>(step)]; }
  // Real time since the account was made.
  int64_t ElapsedUs() const { return now_us_() - started_us_; }

  // One line a step: calls, total, mean and longest, then the histogram; and the time covered.
  std::string Report() const;

 private:
  struct Open {
    Step step;
    int64_t started_us;
    int64_t inner_us;  // time of the steps begun inside this one
  };
  bool Counted() const { return std::this_thread::get_id() == owner_; }

  std::function<int64_t()> now_us_;
  int64_t started_us_;
  std::thread::id owner_;
  std::vector<Open> open_;
  std::array<StepTally, kStepCount> tallies_{};
};

// Counts one step for the life of the scope; does nothing without an account.
class StepScope {
 public:
  StepScope(StepAccount* account, Step step) : account_(account) {
    if (account_ != nullptr) account_->Begin(step);
  }
  ~StepScope() {
    if (account_ != nullptr) account_->End();
  }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  StepAccount* account_;
};

// The file named by the Windows program's "--account FILE" switch in its command line, where the
// account is written when the program closes; FILE may be quoted. Nullopt without the switch or
// without a file after it.
std::optional<std::string> AccountSwitch(std::string_view command_line);

}  // namespace nimbo::app
