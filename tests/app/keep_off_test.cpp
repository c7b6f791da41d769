// The program never plays blind behind its own window: pressed while its window covers what it
// reads of the practice game, a command first moves the window to the nearest place that covers
// nothing of it, then plays; where the screen has no such place it says so and plays nothing.
#include <gtest/gtest.h>

#include "app/play_loop.h"
#include "practice_world.h"
#include "ui/placement.h"

namespace nimbo::test {
namespace {

namespace control = ui::control;

// The shared practice world, and a check that the window never covers what the program reads.
struct KeepOffWorld : PracticeWorld {
  using PracticeWorld::PracticeWorld;

  // Plays until a word is typed right, at most `limit_ms` of virtual time; false as soon as the
  // window covers what the program reads, on whichever screen the game shows.
  bool PlaysAWord(uint32_t limit_ms) {
    for (uint32_t ran = 0; ran < limit_ms && Stats().words_right == 0; ran += 500) {
      world.RunFor(500);
      if (CoversTheGame()) return false;
    }
    return Stats().words_right > 0 && Stats().words_wrong == 0;
  }
};

// Over the clue panel of a game the program has found: moved to the nearest clear place, the
// pointer with it, and the game is played.
TEST(KeepOffTheGame, AWindowOverTheFoundGameMovesOffAndPlays) {
  KeepOffWorld w({100, 330});
  w.world.RunFor(3000);
  ASSERT_TRUE(w.world.program.screen().IsGameFound());
  ASSERT_TRUE(w.CoversTheGame());
  const WinRect before = w.Window();

  w.world.ClickControl(control::kAutoPlay);
  const WinRect after = w.Window();
  EXPECT_NE(after, before);
  EXPECT_FALSE(w.CoversTheGame());
  const auto nearest =
      ui::ClearPlace(before, w.world.window.WorkArea(), w.world.program.screen().AreasRead());
  EXPECT_EQ((Point{after.left, after.top}), nearest);
  EXPECT_EQ(w.Notice(), app::kMovedOffTheGameText);
  EXPECT_TRUE(w.world.ctx.play.AutoPlayOn);
  // The pointer is still over the program's window, not over the game.
  const Point cursor = w.world.sim.desktop.CursorPos();
  EXPECT_TRUE(cursor.x >= after.left && cursor.x < after.right && cursor.y >= after.top &&
              cursor.y < after.bottom);
  EXPECT_TRUE(w.PlaysAWord(120000));

  // STOP is never held up, and a press with the window clear takes the notice away.
  w.world.ClickControl(control::kAutoPlay);
  EXPECT_FALSE(w.world.ctx.play.AutoPlayOn);
  w.world.ClickControl(control::kShowHint);
  EXPECT_EQ(w.Notice(), "");
  EXPECT_EQ(w.Window(), after);
}

// Pressed before the game was found, over the search areas: off them, then, once the search finds
// the game, off where its page may lie too.
TEST(KeepOffTheGame, AWindowOverTheSearchAreasMovesOffThenOffTheGameFound) {
  KeepOffWorld w({60, 120});
  ASSERT_FALSE(w.world.program.screen().IsGameFound());
  ASSERT_TRUE(w.CoversTheGame());

  w.world.ClickControl(control::kAutoPlay);
  EXPECT_TRUE(w.world.program.screen().IsGameFound());
  EXPECT_FALSE(w.CoversTheGame());
  EXPECT_EQ(w.Notice(), app::kMovedOffTheGameText);
  EXPECT_TRUE(w.world.ctx.play.AutoPlayOn);
  EXPECT_TRUE(w.PlaysAWord(120000));
}

// A screen the game leaves no room on: the window stays, says so, and nothing is played.
TEST(KeepOffTheGame, NoPlaceOnTheScreenSaysSoAndPlaysNothing) {
  KeepOffWorld w({100, 330}, 960, 720);
  w.world.RunFor(3000);
  ASSERT_TRUE(w.world.program.screen().IsGameFound());
  const WinRect before = w.Window();
  const int clicks = w.Stats().clicks;

  for (int command : {control::kAutoPlay, control::kPlayHint}) {
    w.world.ClickControl(command);
    EXPECT_EQ(w.Window(), before);
    EXPECT_EQ(w.Notice(), app::kMoveOffTheGameText);
    EXPECT_FALSE(w.world.ctx.play.AutoPlayOn);
  }
  w.world.RunFor(10000);
  EXPECT_EQ(w.Stats().clicks, clicks);
}

}  // namespace
}  // namespace nimbo::test
