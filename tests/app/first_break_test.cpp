// AutoPlay plays past the practice game's first break whenever it is pressed: the break's overlay
// hides every frame picture, so the program knows the page only as the one it fitted, and a press
// that comes before the monitor ticks have seen the page must not leave it unknown for good.
#include <gtest/gtest.h>

#include "practice_world.h"

namespace nimbo::test {
namespace {

struct Case {
  const char* name;
  uint32_t monitor_ms;          // how long the program watches before AutoPlay is pressed
  bool game_restored_at_press;  // the game minimised from the start, restored just before
};

class FirstBreak : public ::testing::TestWithParam<Case> {};

TEST_P(FirstBreak, IsClosedAndPlayGoesOn) {
  PracticeWorld w({1000, 0}, 1280, 1024, GetParam().game_restored_at_press);
  if (GetParam().monitor_ms > 0) w.world.RunFor(GetParam().monitor_ms);
  if (GetParam().game_restored_at_press) w.world.sim.desktop.SetMinimized(w.Game(), false);
  // Pressed again at once while it does not start: each press searches one part of the page.
  for (int press = 0; press < 8 && !w.world.ctx.play.AutoPlayOn; ++press)
    w.world.ClickControl(ui::control::kAutoPlay);
  ASSERT_TRUE(w.world.ctx.play.AutoPlayOn);

  // The first break comes after 8 words; two words more show that play went on after it.
  for (uint32_t ran = 0; ran < 600000 && w.Stats().words_right < 10; ran += 1000) w.world.RunFor(1000);
  EXPECT_GE(w.Stats().overlays_closed, 1);
  EXPECT_GE(w.Stats().words_right, 10);
  EXPECT_EQ(w.Stats().words_wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, FirstBreak,
                         ::testing::Values(Case{"AtOnce", 0, false}, Case{"AfterOneLook", 500, false},
                                           Case{"AfterAWhile", 5000, false},
                                           Case{"RightAfterTheGameShows", 3000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nimbo::test
