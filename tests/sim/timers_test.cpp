#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim/backend.h"

namespace nimbo::sim {
namespace {

// Records every dispatch as (timer id, virtual ms since the clock was made).
class TimersTest : public ::testing::Test {
 protected:
  TimersTest() {
    timers.on_timer = [this](int id) {
      fired.push_back({id, clock.ElapsedMs()});
      auto it = handlers.find(id);
      if (it != handlers.end()) it->second();
    };
  }

  // PumpWait as the program writes it: pump, then sleep 1 ms, until `ms` have passed.
  void PumpWait(uint32_t ms) {
    const uint32_t start = clock.TickCount();
    while (clock.TickCount() - start < ms) {
      timers.PumpMessages();
      clock.Sleep(1);
    }
  }

  using Fired = std::vector<std::pair<int, uint64_t>>;
  VirtualClock clock;
  DeferredThreads threads{clock};
  WindowTimers timers{clock, threads};
  Fired fired;
  std::map<int, std::function<void()>> handlers;
};

TEST_F(TimersTest, RunNextAdvancesToTheNextDueTimer) {
  EXPECT_FALSE(timers.RunNext());
  timers.SetTimer(104, 500);
  timers.SetTimer(105, 301);
  EXPECT_TRUE(timers.RunNext());
  EXPECT_TRUE(timers.RunNext());
  EXPECT_TRUE(timers.RunNext());
  EXPECT_EQ(fired, (Fired{{105, 301}, {104, 500}, {105, 602}}));
  EXPECT_EQ(clock.TickCount(), 1000000u + 602u);

  // A limited step advances without reaching the timer.
  EXPECT_TRUE(timers.RunNext(50));
  EXPECT_EQ(clock.ElapsedMs(), 652u);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimersTest, SettingARunningTimerRestartsIt) {
  timers.SetTimer(1, 100);
  clock.Advance(60);
  timers.SetTimer(1, 100);
  clock.Advance(60);
  timers.PumpMessages();
  EXPECT_TRUE(fired.empty()) << "the first period was restarted";
  timers.SetTimer(1, 30);  // and a new period replaces the old one
  EXPECT_EQ(timers.PeriodOf(1), 30u);
  timers.RunNext();
  EXPECT_EQ(fired, (Fired{{1, 150}}));
}

TEST_F(TimersTest, KilledTimersStayQuietAndTinyPeriodsRunAtTheMinimum) {
  timers.SetTimer(1, 20);
  timers.KillTimer(1);
  timers.KillTimer(99);  // not running: no effect
  EXPECT_FALSE(timers.IsRunning(1));
  EXPECT_FALSE(timers.RunNext());

  timers.SetTimer(2, 0);
  EXPECT_EQ(timers.PeriodOf(2), 10u);
  timers.RunNext();
  EXPECT_EQ(fired, (Fired{{2, 10}}));
}

TEST_F(TimersTest, DueTimersFireOnceEarliestFirstThenById) {
  timers.SetTimer(3, 50);
  timers.SetTimer(2, 50);
  timers.SetTimer(1, 80);
  timers.SetTimer(4, 200);
  clock.Advance(1000);  // far past several periods: still one dispatch each
  timers.PumpMessages();
  EXPECT_EQ(fired, (Fired{{2, 1000}, {3, 1000}, {1, 1000}, {4, 1000}}));
  timers.PumpMessages();
  EXPECT_EQ(fired.size(), 4u) << "a dispatched timer is due a period later";

  // A handler that holds the thread past its own period (a click sleeps without pumping) does
  // not make the same pump dispatch that timer twice.
  fired.clear();
  handlers[2] = [this] { clock.Sleep(120); };
  clock.Advance(100);
  timers.PumpMessages();
  // Timer 4 fell due during the sleep and joins this pump; timer 2 does not come again.
  EXPECT_EQ(fired, (Fired{{2, 1100}, {3, 1220}, {1, 1220}, {4, 1220}}));
}

TEST_F(TimersTest, HandlersThatKillOrRearmOtherTimersAreHonoured) {
  timers.SetTimer(1, 10);
  timers.SetTimer(2, 10);
  timers.SetTimer(3, 10);
  handlers[1] = [this] {
    timers.KillTimer(2);
    timers.SetTimer(3, 500);
  };
  clock.Advance(10);
  timers.PumpMessages();
  EXPECT_EQ(fired, (Fired{{1, 10}}));
  EXPECT_FALSE(timers.IsRunning(2));
  timers.RunNext();  // timer 1 again, at 20
  timers.RunNext();  // timer 1 at 30 ...
  EXPECT_EQ(fired.back(), (std::pair<int, uint64_t>{1, 30}));
  EXPECT_EQ(timers.NextDueMs(), 40u);
}

TEST_F(TimersTest, ReentrantPumpDispatchesOthersButNotTheRunningTimer) {
  // A 500 ms tick whose handler waits 60 ms with PumpWait, with a 20 ms wait timer running.
  timers.SetTimer(104, 500);
  handlers[104] = [this] {
    timers.SetTimer(110, 20);
    PumpWait(60);
    timers.KillTimer(110);
  };
  timers.RunNext();
  // The wait ends at 560 before pumping again, so the third tick of 110 never comes.
  EXPECT_EQ(fired, (Fired{{104, 500}, {110, 520}, {110, 540}}));
  EXPECT_EQ(timers.NextDueMs(), 1000u) << "the tick's next due time counts from its dispatch";
}

TEST_F(TimersTest, AHandlerSeesItsOwnTimerOnlyWhenDueAgain) {
  int depth = 0;
  int max_depth = 0;
  timers.SetTimer(7, 20);
  handlers[7] = [&] {
    ++depth;
    max_depth = std::max(max_depth, depth);
    if (depth == 1) PumpWait(25);  // outlasts one period: the timer fires once inside
    --depth;
  };
  timers.RunNext();
  EXPECT_EQ(fired, (Fired{{7, 20}, {7, 40}}));
  EXPECT_EQ(max_depth, 2);
}

TEST_F(TimersTest, OtherThreadsDispatchNothingAndDoNotMoveTime) {
  timers.SetTimer(1, 10);
  clock.Advance(20);
  uint64_t elapsed_seen = 0;
  std::thread other([&] {
    timers.PumpMessages();
    clock.Sleep(5000);
    elapsed_seen = clock.ElapsedMs();
  });
  other.join();
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(elapsed_seen, 20u);
  timers.PumpMessages();
  EXPECT_EQ(fired, (Fired{{1, 20}}));
}

TEST_F(TimersTest, StartedWorkRunsAtTheNextPumpOnItsOwnThreadBeforeAnyTimer) {
  std::vector<std::string> log;
  std::thread::id worker_id;
  timers.SetTimer(1, 10);
  const auto started = threads.Start([&] {
    worker_id = std::this_thread::get_id();
    log.push_back("work at " + std::to_string(clock.ElapsedMs()));
    // Work started by work runs in the same pump, after it.
    threads.Start([&] { log.push_back("second work"); });
  });
  ASSERT_TRUE(started.has_value());
  EXPECT_FALSE(started->joinable()) << "the backend runs the work itself";
  clock.Advance(30);
  EXPECT_TRUE(log.empty()) << "time passing alone runs nothing";
  handlers[1] = [&] { log.push_back("timer"); };
  timers.PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"work at 30", "second work", "timer"}));
  EXPECT_NE(worker_id, std::this_thread::get_id());
  EXPECT_EQ(clock.ElapsedMs(), 30u) << "the work took no virtual time";
  EXPECT_FALSE(threads.HasPending());

  // Another thread's pump dispatches nothing, and runs no work either.
  threads.Start([&] { log.push_back("late work"); });
  std::thread([&] { timers.PumpMessages(); }).join();
  EXPECT_TRUE(threads.HasPending());
}

TEST_F(TimersTest, ASleepingWorkerWakesAtItsVirtualTimeWhileTimersRun) {
  std::vector<std::pair<std::string, uint64_t>> log;
  threads.Start([&] {
    log.push_back({"start", clock.ElapsedMs()});
    clock.Sleep(25);
    log.push_back({"woke", clock.ElapsedMs()});
    clock.Sleep(100);
    log.push_back({"end", clock.ElapsedMs()});
  });
  timers.SetTimer(1, 40);
  handlers[1] = [&] { log.push_back({"timer", clock.ElapsedMs()}); };
  timers.PumpMessages();
  EXPECT_EQ(threads.NextWakeMs(), 25u);
  while (threads.HasPending()) ASSERT_TRUE(timers.RunNext());
  using Log = std::vector<std::pair<std::string, uint64_t>>;
  EXPECT_EQ(log,
            (Log{{"start", 0}, {"woke", 25}, {"timer", 40}, {"timer", 80}, {"timer", 120}, {"end", 125}}));
}

TEST(DeferredThreads, AParkedWorkerIsUnwoundWhenTheDesktopGoesAway) {
  bool cleaned_up = false;
  bool ran_on = false;
  {
    SimBackend sim;
    sim.threads.Start([&] {
      struct Cleanup {
        bool& flag;
        ~Cleanup() { flag = true; }
      } cleanup{cleaned_up};
      sim.clock.Sleep(1000);
      ran_on = true;
    });
    sim.timers.PumpMessages();
    EXPECT_TRUE(sim.threads.HasPending());
  }
  EXPECT_TRUE(cleaned_up);
  EXPECT_FALSE(ran_on);
}

TEST(VirtualClock, TickCountWrapsAndDatesFollowVirtualTime) {
  VirtualClock clock(0xFFFFFFF0u, 25569.0);  // 1 January 1970, midnight
  EXPECT_EQ(clock.TickCount(), 0xFFFFFFF0u);
  EXPECT_EQ(clock.UnixSeconds(), 0);
  std::vector<uint32_t> heard;
  clock.on_advance = [&](uint32_t now) { heard.push_back(now); };
  clock.Sleep(0x20);
  EXPECT_EQ(clock.TickCount(), 0x10u);
  EXPECT_EQ(clock.TickCount() - 0xFFFFFFF0u, 0x20u) << "unsigned differences survive the wrap";
  EXPECT_EQ(heard, (std::vector<uint32_t>{0x10u}));
  clock.Advance(1500 - 0x20);
  EXPECT_EQ(clock.UnixSeconds(), 1);
  EXPECT_DOUBLE_EQ(clock.LocalTimeDays(), 25569.0 + 1500.0 / 86400000.0);
  clock.Advance(86400000u);
  EXPECT_DOUBLE_EQ(clock.LocalTimeDays(), 25570.0 + 1500.0 / 86400000.0);
}

TEST(SimBackend, PlatformServesFromOneDesktopAndClock) {
  SimBackend sim(800, 600);
  const platform::Platform p = sim::CreatePlatform(sim);
  EXPECT_EQ(p.screen->ScreenWidth(), 800);
  int ticks = 0;
  sim.timers.on_timer = [&](int) { ++ticks; };
  p.timers->SetTimer(1, 100);
  p.clock->Sleep(100);  // the main thread sleeps: virtual time passes
  p.pump->PumpMessages();
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace nimbo::sim
