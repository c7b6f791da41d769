// The waits and the primary-button check over the simulated desktop's services.
#include <gtest/gtest.h>

#include "input/sim_game.h"
#include "platform/waits.h"

namespace nimbo {
namespace {

namespace vk = platform::vk;
using testing_input::SimGameTest;

class WaitsTest : public SimGameTest {};

// With buttons swapped the right button is the primary one, so a held left button no longer
// counts.
TEST_F(WaitsTest, PrimaryButtonFollowsTheSwap) {
  const struct {
    bool swapped;
    int held;
    bool primary_down;
  } cases[] = {
      {false, vk::kLButton, true},
      {false, vk::kRButton, false},
      {true, vk::kRButton, true},
      {true, vk::kLButton, false},
  };
  EXPECT_FALSE(IsPrimaryButtonDown(*ctx.platform.input));
  for (const auto& c : cases) {
    sim.desktop.SetSwapButtons(c.swapped);
    sim.desktop.SetPhysicalKey(c.held, true);
    EXPECT_EQ(IsPrimaryButtonDown(*ctx.platform.input), c.primary_down) << c.swapped << " " << c.held;
    // Each held button is let go again so it cannot affect the next case.
    sim.desktop.SetPhysicalKey(c.held, false);
  }
}

TEST_F(WaitsTest, PumpWaitDispatchesTimers) {
  int fired = 0;
  sim.timers.on_timer = [&](int) { ++fired; };
  sim.timers.SetTimer(3, 10);
  sim.clock.Advance(10);  // the timer is due now

  const uint64_t start = Now();
  // A zero wait returns at once without advancing the clock or dispatching the due timer.
  PumpWait(*ctx.platform.clock, *ctx.platform.pump, 0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Now(), start);

  // A 50 ms wait advances the clock exactly 50 ms and dispatches the 10 ms timer several times
  // while it waits.
  PumpWait(*ctx.platform.clock, *ctx.platform.pump, 50);
  EXPECT_EQ(Now() - start, 50u);
  EXPECT_GE(fired, 4);
}

TEST(PumpWait, SurvivesTheTickCounterWrapping) {
  // The clock starts 16 ms below the 32-bit tick limit, so a 40 ms wait crosses the wrap and must
  // still end after exactly 40 ms.
  sim::VirtualClock clock(0xFFFFFFF0u);
  sim::DeferredThreads threads(clock);
  sim::WindowTimers timers(clock, threads);
  PumpWait(clock, timers, 40);
  EXPECT_EQ(clock.ElapsedMs(), 40u);
}

}  // namespace
}  // namespace nimbo
