// The soak's verdict on its periods, and the peak-memory reading it rests on.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/soak.h"

namespace nimbo::tool {
namespace {

constexpr int64_t kBase = 60000;

TEST(Soak, VerdictOnThePeriodsSoFar) {
  const struct {
    const char* name;
    std::vector<SoakPeriod> periods;
    const char* trouble;  // a part of the reason, or "" for sound
  } cases[] = {
      {"steady play", {{2, 30, 0, kBase + 9000}, {3, 31, 0, kBase}, {2, 29, 0, kBase + 100}}, ""},
      {"start-up peak above the steady state", {{1, 20, 0, kBase * 2}, {3, 30, 0, kBase}}, ""},
      {"a word typed wrong", {{2, 30, 0, kBase}, {2, 30, 1, kBase}}, "1 words typed wrong"},
      {"a period without a word or a puzzle", {{2, 30, 0, kBase}, {0, 0, 0, kBase}}, "stuck"},
      {"words but no puzzle solved yet", {{0, 12, 0, kBase}}, ""},
      {"growth within the tolerance",
       {{2, 30, 0, kBase}, {2, 30, 0, kBase}, {2, 30, 0, kBase + kSoakMemoryToleranceKb}},
       ""},
      {"growth past the tolerance",
       {{2, 30, 0, kBase}, {2, 30, 0, kBase}, {2, 30, 0, kBase + kSoakMemoryToleranceKb + 1}},
       "peak memory grew"},
  };
  for (const auto& c : cases) {
    const std::string got = SoakTrouble(c.periods);
    if (std::string(c.trouble).empty()) {
      EXPECT_EQ(got, "") << c.name;
    } else {
      EXPECT_NE(got.find(c.trouble), std::string::npos) << c.name << ": " << got;
    }
  }
}

TEST(Soak, PeakMemoryFollowsEachPeriod) {
  PeakMemory memory;
  if (!memory.resettable()) GTEST_SKIP() << "the kernel does not let the peak be reset here";
  const int64_t quiet = memory.Take();
  ASSERT_GT(quiet, 0);
  constexpr size_t kBytes = 64u << 20;
  {
    // Straight from the kernel and back: a sanitizer's allocator would keep a freed block resident.
    void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 1, kBytes);  // resident only once touched
    EXPECT_EQ(static_cast<volatile char*>(block)[kBytes - 1], 1);
    munmap(block, kBytes);
  }
  // Gone again before the period ends, the block still counts in its peak...
  EXPECT_GE(memory.Take(), quiet + 60 * 1024) << "the period with 64 MiB touched";
  // ...and not in the next period's.
  EXPECT_LT(memory.Take(), quiet + 32 * 1024);
}

}  // namespace
}  // namespace nimbo::tool
