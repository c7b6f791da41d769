/*
 * Charges each nested step only its own real time. Begin pushes an open step; End pops it, adds
 * its whole duration to the parent's inner time, and tallies the rest, so a parent is never
 * charged for its children. Calls from any thread but the owner are ignored. Report prints one row
 * per step with its bucket counts and the share of real time spent outside waits.
 */
#include "app/step_account.h"

#include <algorithm>
#include <cstdio>

namespace nimbo::app {

const char* StepName(Step step) {
  switch (step) {
    case Step::kCapture:
      return "capture";
    case Step::kScan:
      return "scan";
    case Step::kSearch:
      return "search";
    case Step::kDecision:
      return "decision";
    case Step::kInput:
      return "input";
    case Step::kPaint:
      return "paint";
    case Step::kWait:
      return "wait";
    case Step::kOther:
      return "other";
  }
  return "?";
}

StepAccount::StepAccount(std::function<int64_t()> now_us)
    : now_us_(std::move(now_us)), started_us_(now_us_()), owner_(std::this_thread::get_id()) {}

void StepAccount::Begin(Step step) {
  if (!Counted()) return;
  open_.push_back({step, now_us_(), 0});
}

void StepAccount::End() {
  if (!Counted() || open_.empty()) return;
  const Open step = open_.back();
  open_.pop_back();
  // Clamped at zero in case the clock steps back.
  const int64_t elapsed = std::max<int64_t>(now_us_() - step.started_us, 0);
  if (!open_.empty()) open_.back().inner_us += elapsed;
  // Example: a parent of 1200 us with a 700 us child is charged 500 us.
  const int64_t own = std::max<int64_t>(elapsed - step.inner_us, 0);
  StepTally& t = tallies_[static_cast<int>(step.step)];
  ++t.calls;
  t.total_us += own;
  t.max_us = std::max(t.max_us, own);
  // lower_bound of own+1 finds the first bound above own: 30 us goes to index 2, "<100us"; 300000
  // us goes past every bound into index 10, ">=300ms".
  const auto bound = std::lower_bound(kBucketBoundsUs.begin(), kBucketBoundsUs.end(), own + 1);
  ++t.buckets[static_cast<size_t>(bound - kBucketBoundsUs.begin())];
}

namespace {

std::string BucketLabel(int i) {
  const auto text = [](int64_t us) {
    char s[32];
    if (us >= 1000) {
      std::snprintf(s, sizeof s, "%lldms", static_cast<long long>(us / 1000));
    } else {
      std::snprintf(s, sizeof s, "%lldus", static_cast<long long>(us));
    }
    return std::string(s);
  };
  if (i < static_cast<int>(kBucketBoundsUs.size()))
    return "<" + text(kBucketBoundsUs[static_cast<size_t>(i)]);
  return ">=" + text(kBucketBoundsUs.back());
}

}  // namespace

std::string StepAccount::Report() const {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "%-9s %8s %11s %9s %9s |", "step", "calls", "total ms", "mean us",
                "max us");
  out += line;
  for (int i = 0; i < kBucketCount; ++i) {
    std::snprintf(line, sizeof line, " %7s", BucketLabel(i).c_str());
    out += line;
  }
  out += '\n';
  int64_t busy_us = 0;
  for (int s = 0; s < kStepCount; ++s) {
    const StepTally& t = tallies_[static_cast<size_t>(s)];
    // Waits are left out of the busy total but still get their own row.
    if (static_cast<Step>(s) != Step::kWait) busy_us += t.total_us;
    std::snprintf(line, sizeof line, "%-9s %8lld %11.1f %9lld %9lld |", StepName(static_cast<Step>(s)),
                  static_cast<long long>(t.calls), static_cast<double>(t.total_us) / 1000.0,
                  static_cast<long long>(t.calls > 0 ? t.total_us / t.calls : 0),
                  static_cast<long long>(t.max_us));
    out += line;
    for (const int64_t n : t.buckets) {
      std::snprintf(line, sizeof line, " %7lld", static_cast<long long>(n));
      out += line;
    }
    out += '\n';
  }
  const int64_t covered_us = ElapsedUs();
  std::snprintf(
      line, sizeof line, "covered %.1f s of real time; steps other than waits %.1f ms (%.2f %% of it)\n",
      static_cast<double>(covered_us) / 1e6, static_cast<double>(busy_us) / 1000.0,
      covered_us > 0 ? 100.0 * static_cast<double>(busy_us) / static_cast<double>(covered_us) : 0.0);
  out += line;
  return out;
}

// Splits the line on spaces and tabs and acts on the first token equal to "--account". Its value
// ends at the next blank unless quoted: run --account "my log.txt" gives my log.txt. An empty or
// unclosed quote gives nullopt.
std::optional<std::string> AccountSwitch(std::string_view command_line) {
  constexpr std::string_view kSwitch = "--account";
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t at = 0;
  while (at < command_line.size()) {
    while (at < command_line.size() && blank(command_line[at])) ++at;
    size_t end = at;
    while (end < command_line.size() && !blank(command_line[end])) ++end;
    if (command_line.substr(at, end - at) == kSwitch) {
      at = end;
      while (at < command_line.size() && blank(command_line[at])) ++at;
      if (at == command_line.size()) return std::nullopt;
      if (command_line[at] == '"') {
        const size_t close = command_line.find('"', at + 1);
        if (close == std::string_view::npos || close == at + 1) return std::nullopt;
        return std::string(command_line.substr(at + 1, close - at - 1));
      }
      end = at;
      while (end < command_line.size() && !blank(command_line[end])) ++end;
      return std::string(command_line.substr(at, end - at));
    }
    at = end;
  }
  return std::nullopt;
}

}  // namespace nimbo::app
