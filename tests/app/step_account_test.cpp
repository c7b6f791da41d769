// The step account: each step is charged its own time, without the steps inside it; the
// histogram sorts each call by that time; other threads are not counted; the Windows program's
// switch names the file.
#include "app/step_account.h"

#include <gtest/gtest.h>

#include <thread>

namespace nimbo::app {
namespace {

// A real clock the test moves by hand.
struct HandClock {
  int64_t now_us = 1000;
  std::function<int64_t()> Reader() {
    return [this] { return now_us; };
  }
};

TEST(StepAccount, ChargesEachStepItsOwnTime) {
  HandClock clock;
  StepAccount account(clock.Reader());
  // A timer handler (other) runs a scan that captures, then acts, and the action's pause
  // dispatches a nested handler that paints.
  account.Begin(Step::kOther);
  clock.now_us += 5;
  account.Begin(Step::kScan);
  clock.now_us += 100;
  account.Begin(Step::kCapture);
  clock.now_us += 2000;
  account.End();
  clock.now_us += 300;
  account.End();
  account.Begin(Step::kInput);
  clock.now_us += 40;
  account.Begin(Step::kWait);
  clock.now_us += 200000;
  account.Begin(Step::kOther);
  account.Begin(Step::kPaint);
  clock.now_us += 700;
  account.End();
  account.End();
  account.End();
  clock.now_us += 10;
  account.End();
  account.End();

  const struct {
    Step step;
    int64_t calls;
    int64_t total_us;
    int64_t max_us;
  } want[] = {
      {Step::kOther, 2, 5, 5},    {Step::kScan, 1, 400, 400},       {Step::kCapture, 1, 2000, 2000},
      {Step::kInput, 1, 50, 50},  {Step::kWait, 1, 200000, 200000}, {Step::kPaint, 1, 700, 700},
      {Step::kDecision, 0, 0, 0}, {Step::kSearch, 0, 0, 0},
  };
  for (const auto& w : want) {
    const StepTally& t = account.tally(w.step);
    EXPECT_EQ(t.calls, w.calls) << StepName(w.step);
    EXPECT_EQ(t.total_us, w.total_us) << StepName(w.step);
    EXPECT_EQ(t.max_us, w.max_us) << StepName(w.step);
  }
}

TEST(StepAccount, SortsEachCallIntoItsBucket) {
  HandClock clock;
  StepAccount account(clock.Reader());
  // Each bound belongs to the bucket above it.
  const struct {
    int64_t us;
    int bucket;
  } calls[] = {{0, 0},   {9, 0},    {10, 1},     {99, 2},      {100, 3},
               {999, 4}, {1000, 5}, {299999, 9}, {300000, 10}, {5000000, 10}};
  std::array<int64_t, kBucketCount> want{};
  for (const auto& c : calls) {
    account.Begin(Step::kDecision);
    clock.now_us += c.us;
    account.End();
    ++want[static_cast<size_t>(c.bucket)];
  }
  EXPECT_EQ(account.tally(Step::kDecision).buckets, want);
  EXPECT_EQ(account.tally(Step::kDecision).max_us, 5000000);
}

TEST(StepAccount, CountsOnlyTheThreadThatMadeIt) {
  HandClock clock;
  StepAccount account(clock.Reader());
  account.Begin(Step::kScan);
  std::thread other([&] {
    account.Begin(Step::kWait);
    account.End();
    account.End();  // would close the scan if it counted
  });
  other.join();
  clock.now_us += 30;
  account.End();
  EXPECT_EQ(account.tally(Step::kWait).calls, 0);
  EXPECT_EQ(account.tally(Step::kScan).calls, 1);
  EXPECT_EQ(account.tally(Step::kScan).total_us, 30);
}

TEST(StepAccount, ReportGivesEveryStepARowAndTheTimeCovered) {
  HandClock clock;
  StepAccount account(clock.Reader());
  account.Begin(Step::kCapture);
  clock.now_us += 1500;
  account.End();
  clock.now_us += 998500;  // one second covered, 1.5 ms of it busy
  const std::string report = account.Report();
  EXPECT_NE(report.find("capture          1         1.5      1500      1500 |"), std::string::npos) << report;
  EXPECT_NE(report.find("covered 1.0 s of real time; steps other than waits 1.5 ms (0.15 % of it)"),
            std::string::npos)
      << report;
  for (int s = 0; s < kStepCount; ++s) {
    EXPECT_NE(report.find(std::string("\n") + StepName(static_cast<Step>(s)) + " "), std::string::npos)
        << StepName(static_cast<Step>(s));
  }
}

TEST(AccountSwitch, FindsTheFileAfterTheSwitch) {
  const struct {
    const char* command_line;
    std::optional<std::string> file;
  } cases[] = {
      {"", std::nullopt},
      {"--account", std::nullopt},
      {"--account   ", std::nullopt},
      {"--account \"\"", std::nullopt},
      {"--account \"C:\\no end", std::nullopt},
      {"--accounts a.txt", std::nullopt},
      {"x--account a.txt", std::nullopt},
      {"--account a.txt", "a.txt"},
      {"  --account\tZ:\\tmp\\a.txt --other", "Z:\\tmp\\a.txt"},
      {"--other --account \"C:\\Program Files\\acc.txt\" more", "C:\\Program Files\\acc.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountSwitch(c.command_line), c.file) << c.command_line;
}

}  // namespace
}  // namespace nimbo::app
