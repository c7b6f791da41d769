/*
 * Checks that GameStatistics counts games from end screens: scans are fed one at a time to
 * UpdateStatistics, and both the count and the games status line must match the table. A run of
 * end screens counts once, an end seen before the game was ever in front still counts, and a later
 * end counts again only after a scan without an end while the game was in front.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/statistics.h"
#include "loop_world.h"

namespace nimbo::test {
namespace {

struct Scan {
  bool game_end;
  bool game_in_front;
};

TEST(Statistics, CountsEachGameEndOnce) {
  const struct {
    const char* name;
    std::vector<Scan> scans;
    int32_t games;
  } cases[] = {
      {"end screen stays up", {{true, true}, {true, true}, {true, true}}, 1},
      {"game between two ends", {{true, true}, {false, true}, {true, true}}, 2},
      {"game in the background between two ends",
       {{true, true}, {false, false}, {false, false}, {true, true}},
       1},
      {"first end before the game was ever in front", {{true, false}}, 1},
      {"background, then front", {{true, true}, {false, false}, {false, true}, {true, false}}, 2},
      {"no end", {{false, true}, {false, false}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopWorld w;
    app::GameStatistics stats(w.game, w.model);
    for (const Scan& s : c.scans) {
      w.game.in_front = s.game_in_front;
      w.game.game_found = s.game_in_front;
      // The test uses StateWith({46}) as an end screen and the blank state as none.
      stats.UpdateStatistics(s.game_end ? StateWith({46}) : MakeBlankState());
    }
    EXPECT_EQ(stats.games(), c.games);
    // With no games the status line stays empty.
    EXPECT_EQ(w.model.StatusText(ui::status_line::kGames),
              c.games == 0 ? std::string() : "Games: " + std::to_string(c.games));
  }
}

// ShowHint and the play step read one counter, so the end screen both see counts once.
TEST(Statistics, ShowHintAndThePlayStepShareTheCount) {
  LoopWorld w;
  w.game.state = StateWith({46});
  w.Press(ui::control::kShowHint);
  EXPECT_EQ(w.loop.statistics().games(), 1);
  w.Press(ui::control::kAutoPlay);
  w.RunFor(500);  // the same end screen, seen by the play step
  EXPECT_EQ(w.loop.statistics().games(), 1);
  w.game.state = MakeBlankState();
  w.RunFor(903);
  w.game.state = StateWith({46});
  w.RunFor(903);
  EXPECT_EQ(w.loop.statistics().games(), 2);
  EXPECT_EQ(w.model.StatusText(2), "Games: 2");
}

}  // namespace
}  // namespace nimbo::test
