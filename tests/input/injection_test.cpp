/*
 * Checks the input injection helpers against a simulated desktop whose game window sits at (50,
 * 20) with a 1400 x 1000 client and records every button and key it receives, stamped with
 * virtual-clock times. Clicks are checked for the exact sequence of mouse events sent, the hold
 * between press and release, the settle after release, and refusing a window that is gone. Typed
 * text is checked for which characters become keys, the pause after each key, and dropping keys
 * once the window is not in front. RandomIndex is checked for a count of one, for mirrored calls
 * within a second, and for its message on counts outside 1 to 30000.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "input/injection.h"
#include "input/sim_game.h"
#include "screen/windows.h"

namespace nimbo {
namespace {

namespace mf = platform::mouse_flags;
namespace vk = platform::vk;
using testing_input::SimGameTest;

class InjectionTest : public SimGameTest {};

// The cases fit pixel * 65535 / (size - 1) truncated toward zero, with the divisor kept at least
// 1. For example, 959 of 1920 gives 62848065 / 1919 = 32750.4, so 32750, and -3 gives -102.45, so
// -102, while size 1 divides by 1.
TEST(AbsoluteCoordinate, TruncatesTheScaledPixel) {
  const struct {
    int32_t pixel, size, expected;
  } cases[] = {
      {959, 1920, 32750}, {0, 1920, 0},     {1919, 1920, 65535},
      {500, 1080, 30368}, {-3, 1920, -102}, {7, 1, 65535 * 7},  // a one-pixel display does not divide by zero
  };
  for (const auto& c : cases)
    EXPECT_EQ(AbsoluteCoordinate(c.pixel, c.size), c.expected) << c.pixel << "/" << c.size;
}

TEST_F(InjectionTest, WindowPoints) {
  // The window's origin (50, 20) is added, so (30, 40) lands at (80, 60).
  EXPECT_EQ(WindowToScreen(*ctx.platform.windows, window, {30, 40}), (Point{80, 60}));
  // Both edges count as inside: 0 and the full width 1400 or height 1000 pass, and one step beyond
  // either fails.
  const struct {
    int32_t x, y;
    bool inside;
  } cases[] = {
      {0, 0, true}, {1400, 1000, true}, {-1, 0, false}, {0, -1, false}, {1401, 0, false}, {0, 1001, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointInWindow(*ctx.platform.windows, window, c.x, c.y), c.inside) << c.x << "," << c.y;
  // A destroyed handle reports no point inside, not even its old origin.
  sim.desktop.DestroyWindow(other);
  EXPECT_FALSE(PointInWindow(*ctx.platform.windows, other, 0, 0));
}

TEST_F(InjectionTest, ClickIsMovePressHoldReleaseSettleMoveBack) {
  const uint64_t start = Now();
  // Four mouse events are sent: an absolute move to the screen point, a press, a release, and a
  // move back to where the user's cursor was parked.
  EXPECT_TRUE(ClickAt(io(), window, 30, 40));

  const auto& sent = sim.desktop.sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].mouse.flags, mf::kMove | mf::kAbsolute);
  EXPECT_EQ(sent[0].cursor, (Point{80, 60}));
  EXPECT_EQ(sent[1].mouse.flags, mf::kLeftDown);
  EXPECT_EQ(sent[2].mouse.flags, mf::kLeftUp);
  EXPECT_EQ(sent[3].mouse.flags, mf::kMove | mf::kAbsolute);
  EXPECT_EQ(sent[3].cursor, kUserCursor);
  for (const auto& e : sent) EXPECT_FALSE(e.is_key);

  ASSERT_EQ(game.buttons.size(), 2u);
  EXPECT_EQ(game.buttons[0].at, (Point{30, 40}));
  // The hold is read from the game's own timestamps; the press comes at the start time and the
  // call returns 20 ms after the release.
  const uint64_t hold = game.buttons[1].ms - game.buttons[0].ms;
  EXPECT_GE(hold, 8u);
  EXPECT_LE(hold, 15u);
  EXPECT_EQ(game.buttons[0].ms, start);
  EXPECT_EQ(Now() - game.buttons[1].ms, 20u);
}

TEST_F(InjectionTest, ClickHoldVariesOverEightValues) {
  std::set<uint64_t> holds;
  // Two hundred clicks are enough to see all eight holds from 8 to 15 ms and nothing outside them.
  for (int i = 0; i < 200; ++i) {
    game.buttons.clear();
    ClickAt(io(), window, 10, 10);
    ASSERT_EQ(game.buttons.size(), 2u);
    holds.insert(game.buttons[1].ms - game.buttons[0].ms);
  }
  EXPECT_EQ(holds, (std::set<uint64_t>{8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(InjectionTest, SwappedButtonsUseTheRightButton) {
  // With buttons swapped the right button is the primary one, so the click must send right down
  // and right up.
  sim.desktop.SetSwapButtons(true);
  ClickAt(io(), window, 30, 40);
  const auto& sent = sim.desktop.sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1].mouse.flags, mf::kRightDown);
  EXPECT_EQ(sent[2].mouse.flags, mf::kRightUp);
}

TEST_F(InjectionTest, GoneWindowIsNotClicked) {
  sim.desktop.DestroyWindow(other);
  // A copy advanced twice predicts the generator: together the two refused calls take exactly two
  // draws even though nothing is sent.
  Random expected = ctx.random.generator;
  expected.Next();
  expected.Next();
  EXPECT_FALSE(ClickAt(io(), other, 10, 10));
  EXPECT_FALSE(ClickRandomInRect(io(), other, {0, 0, 50, 50}));
  EXPECT_TRUE(sim.desktop.sent().empty());
  // The random point is drawn before the window check.
  EXPECT_EQ(ctx.random.generator.Next(), expected.Next());
}

TEST_F(InjectionTest, RandomPointExcludesRightAndBottom) {
  // The rect's right and bottom are excluded, except that a zero width or height still clicks on
  // the left or top edge; 100 clicks per case cover every point of these small sets.
  const struct {
    Rect rect;
    std::set<std::pair<int32_t, int32_t>> reachable;
  } cases[] = {
      {{10, 20, 11, 21}, {{10, 20}}},
      {{10, 20, 10, 22}, {{10, 20}, {10, 21}}},  // no width: the left edge
      {{10, 20, 12, 20}, {{10, 20}, {11, 20}}},  // no height: the top edge
      {{10, 20, 10, 20}, {{10, 20}}},
      {{0, 0, 3, 2}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
  };
  for (const auto& c : cases) {
    game.buttons.clear();
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(ClickRandomInRect(io(), window, c.rect));
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const Point p : game.Presses()) seen.insert({p.x, p.y});
    EXPECT_EQ(seen, c.reachable) << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                 << c.rect.bottom;
  }
}

TEST_F(InjectionTest, TypedKeysArePairsWithPauses) {
  const uint64_t start = Now();
  // The full stop becomes Backspace, the space is skipped and lower-case c is sent as its
  // upper-case key.
  TypeText(io(), ctx.settings, window, ".AB c");
  const std::vector<uint16_t> expected = {vk::kBack, 'A', 'B', 0x43};
  EXPECT_EQ(game.KeysPressed(), expected);

  const auto& sent = sim.desktop.sent();
  ASSERT_EQ(sent.size(), 8u);
  // Each key goes out as a down event followed by its up, so event i carries key i / 2 and is a
  // release when i is odd.
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_TRUE(sent[i].is_key);
    EXPECT_EQ(sent[i].key.vk, expected[i / 2]);
    EXPECT_EQ(sent[i].key.key_up, i % 2 == 1);
  }
  // Press and release together, then PlaySpeed x 75 ms (PlaySpeed 2).
  ASSERT_EQ(game.keys.size(), 8u);
  // With PlaySpeed 2 each pause is 150 ms, so key pair k arrives at k * 150 ms and the pause after
  // the last key makes 600 ms in all.
  for (size_t i = 0; i < game.keys.size(); ++i) EXPECT_EQ(game.keys[i].ms - start, (i / 2) * 150u) << i;
  EXPECT_EQ(Now() - start, 4 * 150u);
}

TEST_F(InjectionTest, OnlyLettersAndFullStopsAreTyped) {
  // Lower-case letters map to their upper-case keys; the digits, the hyphen, the space, the high
  // byte and the exclamation mark are all dropped.
  TypeText(io(), ctx.settings, window, "az-Z 09.\xE9!");
  EXPECT_EQ(game.KeysPressed(), (std::vector<uint16_t>{'A', 'Z', 'Z', vk::kBack}));
}

TEST_F(InjectionTest, NothingIsTypedIntoAnotherWindow) {
  const uint64_t start = Now();
  // Keys go out only when the target is a real window that is in front, so both calls here send
  // nothing.
  TypeText(io(), ctx.settings, platform::kNoWindow, "ABC");
  sim.desktop.SetForegroundWindow(other);
  TypeText(io(), ctx.settings, window, "ABC");
  EXPECT_TRUE(sim.desktop.sent().empty());
  EXPECT_EQ(Now(), start) << "dropped keys do not wait";
}

TEST_F(InjectionTest, KeysAfterLosingTheForegroundAreDropped) {
  // A timer handler running inside the pause takes the keyboard away.
  ctx.settings.PlaySpeed = 1;
  sim.timers.on_timer = [&](int id) {
    sim.timers.KillTimer(id);
    sim.desktop.SetForegroundWindow(other);
  };
  // PlaySpeed 1 gives 75 ms pauses: A is sent at 0 and B at 75, and the timer at 100 fires during
  // the second pause and takes the foreground, so C and D are dropped without waiting and the call
  // ends at 150.
  sim.timers.SetTimer(7, 100);
  const uint64_t start = Now();
  TypeText(io(), ctx.settings, window, "ABCD");
  EXPECT_EQ(game.KeysPressed(), (std::vector<uint16_t>{'A', 'B'}));
  EXPECT_EQ(Now() - start, 150u);
}

TEST_F(InjectionTest, PauseFollowsASpeedChangedDuringTyping) {
  // The Options dialog, run from a handler inside a pause, sets PlaySpeed 1 (75 ms pauses).
  sim.timers.on_timer = [&](int id) {
    sim.timers.KillTimer(id);
    ctx.settings.PlaySpeed = 1;
  };
  sim.timers.SetTimer(7, 100);
  const uint64_t start = Now();
  // A is sent at 0 and its 150 ms pause is already under way when the timer at 100 switches to
  // PlaySpeed 1. B then follows at 150, C at 225, and the last pause ends at 300, so each pause
  // takes the speed that is current when it begins.
  TypeText(io(), ctx.settings, window, "ABC");
  ASSERT_EQ(game.keys.size(), 6u);
  EXPECT_EQ(game.keys[2].ms - start, 150u);
  EXPECT_EQ(game.keys[4].ms - start, 225u);
  EXPECT_EQ(Now() - start, 300u);
}

class RandomIndexTest : public SimGameTest {
 protected:
  RandomIndexTest() {
    // Records each message as text|caption so a test can count and compare the boxes shown.
    ctx.random.ShowMessage = [this](const std::string& text, const std::string& caption) {
      messages.push_back(text + "|" + caption);
    };
  }
  std::vector<std::string> messages;
};

TEST_F(RandomIndexTest, OneItemIsAlwaysZero) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(RandomIndex(ctx.random, *ctx.platform.clock, 1), 0);
    // Steps of 700 ms keep some calls within a second of the last one and push others past it; a
    // count of one gives 0 either way.
    sim.clock.Advance(700);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(RandomIndexTest, CallsWithinOneSecondMirror) {
  // The virtual clock stands still here, so all calls fall within one second. The second call
  // mirrors the first as n - 1 - a and the third repeats a, both for a small count and for 30000,
  // the largest count accepted without a message.
  for (const int32_t n : {3, 30000}) {
    const int32_t a = RandomIndex(ctx.random, *ctx.platform.clock, n);
    const int32_t b = RandomIndex(ctx.random, *ctx.platform.clock, n);
    const int32_t c = RandomIndex(ctx.random, *ctx.platform.clock, n);
    EXPECT_EQ(b, n - 1 - a) << n;
    EXPECT_EQ(c, a) << n;
    EXPECT_GE(a, 0);
    EXPECT_LT(a, n);
    RandomIndex(ctx.random, *ctx.platform.clock, n);  // back to an unmirrored call
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(RandomIndexTest, BadCountsShowTheMessageAndStillAnswer) {
  // Zero and negative counts answer 0, and 30001 answers within range; each of the four calls
  // shows the message once.
  EXPECT_EQ(RandomIndex(ctx.random, *ctx.platform.clock, 0), 0);
  EXPECT_EQ(RandomIndex(ctx.random, *ctx.platform.clock, 0), 0);  // mirrored or not
  EXPECT_EQ(RandomIndex(ctx.random, *ctx.platform.clock, -5), 0);
  const int32_t big = RandomIndex(ctx.random, *ctx.platform.clock, 30001);
  EXPECT_GE(big, 0);
  EXPECT_LT(big, 30001);
  EXPECT_EQ(messages, std::vector<std::string>(4, "invalid random input|bad random"));

  ctx.random.ShowMessage = nullptr;  // no message box available: still no crash
  EXPECT_EQ(RandomIndex(ctx.random, *ctx.platform.clock, 0), 0);
}

}  // namespace
}  // namespace nimbo
