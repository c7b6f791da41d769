// nimbo play --soak: what a long run measures in each period of virtual time, and when it has
// gone wrong.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace nimbo::tool {

// How far a period's peak memory may rise above the second period's peak. The first period
// holds start-up (the data files downloaded and parsed), so the second is the steady state's
// baseline. A leak of a scan frame per step or of every input event sent passes this within a
// virtual hour or two.
constexpr int64_t kSoakMemoryToleranceKb = 4 * 1024;

struct SoakPeriod {
  int puzzles_solved = 0;  // in this period
  int words_right = 0;     // in this period
  int words_wrong = 0;     // in this period
  int64_t peak_kb = 0;     // peak resident memory within the period
};

// Empty when the periods so far are sound; otherwise why not, for the last period.
inline std::string SoakTrouble(const std::vector<SoakPeriod>& periods) {
  if (periods.empty()) return "";
  const SoakPeriod& last = periods.back();
  if (last.words_wrong > 0) return std::to_string(last.words_wrong) + " words typed wrong";
  if (last.puzzles_solved == 0 && last.words_right == 0) return "no word typed and no puzzle solved: stuck";
  if (periods.size() >= 3 && last.peak_kb > periods[1].peak_kb + kSoakMemoryToleranceKb) {
    return "peak memory grew from " + std::to_string(periods[1].peak_kb) + " kB to " +
           std::to_string(last.peak_kb) + " kB";
  }
  return "";
}

// The process's peak resident memory period by period. The kernel keeps the peak (VmHWM) and
// lets a process reset it to the current size (5 written to clear_refs); where that is not
// allowed, the size at the end of the period stands in for the peak.
class PeakMemory {
 public:
  PeakMemory() { resettable_ = Reset(); }
  bool resettable() const { return resettable_; }

  // The peak since the last call, in kB (0 when unreadable), and starts the next period.
  int64_t Take() {
    const int64_t kb = Status(resettable_ ? "VmHWM:" : "VmRSS:");
    if (resettable_) Reset();
    return kb;
  }

 private:
  static bool Reset() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
  }
  static int64_t Status(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
      if (word == field) {
        int64_t kb = 0;
        in >> kb;
        return kb;
      }
    }
    return 0;
  }
  bool resettable_ = false;
};

}  // namespace nimbo::tool
