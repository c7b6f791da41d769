/*
 * Checks that GameScreen::Execute turns a list of action codes into clicks and key presses on a
 * simulated game window. The fixture places the game, switches auto-play on and sets the puzzle
 * layout, and tests change the shared `ctx`, the simulated desktop or the timers before calling
 * Execute. The simulator records presses, button events with timestamps, keys and sent input, and
 * the tests check those records. Every case expects Execute to return true, whether input was sent
 * or not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/game_screen.h"
#include "input/injection.h"
#include "input/sim_game.h"

namespace nimbo {
namespace {

namespace vk = platform::vk;
using Actions = std::vector<ActionCode>;

// The game located at (700, 500) in the recording window, auto-play on, PlaySpeed 2.
class ExecutorTest : public testing_input::SimGameTest {
 public:
  // The handle is set before Place so that the action rectangles are built for a game that already
  // has a window.
  ExecutorTest() {
    screen.game.handle = window;
    Place({700, 500});
    ctx.play.AutoPlayOn = true;
    ctx.scan.ScreenLayout = layout::kPuzzle;
  }
  // SetActionRects runs after the origin changes so the action rectangles follow the new origin; a
  // test that moves the game must go through here.
  void Place(Point origin) {
    screen.game.origin = origin;
    screen.SetActionRects();
  }
  GameScreen screen{ctx};
};

TEST_F(ExecutorTest, ElementIsClickedInsideItsRectangle) {
  // A hundred runs check that every press for element 5 lands inside x 909 to 1080 and y 764 to
  // 825, the bounds asserted below.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(screen.Execute({5}));
  const auto presses = game.Presses();
  ASSERT_EQ(presses.size(), 100u);
  for (const Point p : presses) {
    EXPECT_TRUE(p.x >= 909 && p.x < 1081 && p.y >= 764 && p.y < 826) << p.x << "," << p.y;
  }
}

TEST_F(ExecutorTest, ActionsOfOneListArePausedApart) {
  // Two elements give four button events, a press and a release each, so index 1 is the first
  // release and index 2 the second press.
  EXPECT_TRUE(screen.Execute({5, 7}));
  ASSERT_EQ(game.buttons.size(), 4u);
  EXPECT_GE(game.buttons[2].at.x, 1035);  // element 7 lies right of element 5
  // After the first release: 20 ms before the cursor returns, then PlaySpeed x 301 ms.
  EXPECT_EQ(game.buttons[2].ms - game.buttons[1].ms, 20u + 2 * 301u);
}

TEST_F(ExecutorTest, TypedAnswerEndsTheList) {
  ctx.play.PublishAnswer(kTypedAnswer, "Word");
  const uint64_t start = Now();
  // "Word" comes out as Back then W, O, R, D. No buttons are recorded, so element 5 after the
  // typed answer is never clicked.
  EXPECT_TRUE(screen.Execute({kTypeAnswer, 5}));
  EXPECT_EQ(game.KeysPressed(), (std::vector<uint16_t>{vk::kBack, 'W', 'O', 'R', 'D'}));
  EXPECT_TRUE(game.buttons.empty());
  // Five keys at 150 ms each give 750 ms, with no pause added after them.
  EXPECT_EQ(Now() - start, 5 * 150u) << "no pause after the typed answer";
}

TEST_F(ExecutorTest, TypedAnswerNeedsItsCheckPointInTheWindow) {
  ctx.play.PublishAnswer(kTypedAnswer, "WORD");
  // The check point sits 470 left of the origin and 42 below it. At x = -1 it is outside the
  // window, so nothing at all is sent and element 5 is not clicked either.
  Place({469, 500});  // check point (-1, 542)
  EXPECT_TRUE(screen.Execute({kTypeAnswer, 5}));
  EXPECT_TRUE(sim.desktop.sent().empty());
  Place({470, 500});  // check point (0, 542)
  EXPECT_TRUE(screen.Execute({kTypeAnswer}));
  EXPECT_EQ(game.KeysPressed().size(), 5u);
}

TEST_F(ExecutorTest, PlayAgainNeedsTheSettingOrPlayHint) {
  const struct {
    bool always_play_again;
    bool play_hint;
    size_t presses;
  } cases[] = {
      {false, false, 0},
      {false, true, 2},
      {true, false, 2},
  };
  for (const auto& c : cases) {
    game.buttons.clear();
    ctx.settings.AlwaysPlayAgain = c.always_play_again;
    ctx.play.PlayHintMode = c.play_hint;
    // With neither flag set, the list {46, 5} records no press at all. With either flag set, it
    // records two.
    EXPECT_TRUE(screen.Execute({46, 5}));
    EXPECT_EQ(game.Presses().size(), c.presses) << c.always_play_again << c.play_hint;
  }
  // On its own the play-again button is checked only when it comes up.
  ctx.settings.AlwaysPlayAgain = false;
  ctx.play.PlayHintMode = false;
  game.buttons.clear();
  // Here only element 5 is pressed, so element 7 after the play-again code is not reached.
  EXPECT_TRUE(screen.Execute({5, 46, 7}));
  EXPECT_EQ(game.Presses().size(), 1u);
}

TEST_F(ExecutorTest, AnswerPointClicks) {
  const struct {
    Point answer;
    bool clicked;
  } cases[] = {
      {{300, 200}, true},  {{3, 3}, true},  {{1397, 997}, true}, {{2, 300}, false},
      {{300, 998}, false}, {{0, 0}, false}, {{-1, -1}, false},   {{1398, 5}, false},
  };
  // Across these cases the point is clicked only for x from 3 to 1397 and y from 3 to 997; every
  // other point is left unclicked.
  for (const auto& c : cases) {
    game.buttons.clear();
    ctx.play.AnswerRequested = false;
    ctx.play.SetAnswerPoint(c.answer);
    EXPECT_TRUE(screen.Execute({kClickAnswerPoint}));
    const auto presses = game.Presses();
    if (c.clicked) {
      EXPECT_EQ(presses, std::vector<Point>{c.answer});
    } else {
      EXPECT_TRUE(presses.empty()) << c.answer.x << "," << c.answer.y;
    }
    EXPECT_TRUE(ctx.play.AnswerRequested) << "raised on the puzzle screen, clicked or not";
  }
}

TEST_F(ExecutorTest, AnswerRequestedOnlyOnThePuzzleScreen) {
  ctx.scan.ScreenLayout = layout::kSelection;
  ctx.play.SetAnswerPoint({300, 200});
  // On the selection layout the point is still clicked, but the request flag stays false.
  EXPECT_TRUE(screen.Execute({kClickAnswerPoint}));
  EXPECT_EQ(game.Presses().size(), 1u);
  EXPECT_FALSE(ctx.play.AnswerRequested);
}

TEST_F(ExecutorTest, ElementOutsideTheWindowIsSkipped) {
  // Element 15 is skipped and the list goes on, so the one press belongs to element 5.
  Place({700, 50});  // element 15 starts at y = -10
  EXPECT_TRUE(screen.Execute({15, 5}));
  const auto presses = game.Presses();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_GE(presses[0].x, 909);
}

TEST_F(ExecutorTest, UnusedElementsAndUnknownCodes) {
  // Unused entries hold (0, 10, 0, 10): no width, so the click lands on (0, 10).
  EXPECT_TRUE(screen.Execute({0, -1, 59, 1000, 2}));
  EXPECT_EQ(game.Presses(), (std::vector<Point>{{0, 10}, {0, 10}}));
}

TEST_F(ExecutorTest, NothingHappensWhenTheGameIsNotPlayable) {
  const struct {
    const char* name;
    void (*setup)(ExecutorTest&);
  } cases[] = {
      {"auto-play off", [](ExecutorTest& t) { t.ctx.play.AutoPlayOn = false; }},
      {"primary button held", [](ExecutorTest& t) { t.sim.desktop.SetPhysicalKey(vk::kLButton, true); }},
      {"origin unknown",
       [](ExecutorTest& t) {
         t.Place({0, 500});
       }},
      {"no window", [](ExecutorTest& t) { t.screen.game.handle = platform::kNoWindow; }},
      {"game behind", [](ExecutorTest& t) { t.sim.desktop.SetForegroundWindow(t.other); }},
  };
  for (const auto& c : cases) {
    // Each setup breaks one condition. The code after the check restores all five, so the next
    // case starts from a playable game.
    ExecutorTest& t = *this;
    c.setup(t);
    EXPECT_TRUE(screen.Execute({5, 7})) << c.name;
    EXPECT_TRUE(sim.desktop.sent().empty()) << c.name;
    // Back to a playable game.
    ctx.play.AutoPlayOn = true;
    sim.desktop.SetPhysicalKey(vk::kLButton, false);
    Place({700, 500});
    screen.game.handle = window;
    sim.desktop.SetForegroundWindow(window);
  }
  // An empty list also returns true.
  EXPECT_TRUE(screen.Execute({}));
}

TEST_F(ExecutorTest, ChangesDuringThePauseEndTheList) {
  const struct {
    const char* name;
    void (*during_pause)(ExecutorTest&);
  } cases[] = {
      {"auto-play stopped", [](ExecutorTest& t) { t.ctx.play.AutoPlayOn = false; }},
      {"game lost the foreground", [](ExecutorTest& t) { t.sim.desktop.SetForegroundWindow(t.other); }},
  };
  for (const auto& c : cases) {
    game.buttons.clear();
    ctx.play.AutoPlayOn = true;
    sim.desktop.SetForegroundWindow(window);
    // A timer of the main window fires inside the executor's pause.
    sim.timers.on_timer = [this, &c](int id) {
      sim.timers.KillTimer(id);
      c.during_pause(*this);
    };
    // The 300 ms timer falls inside the pause of at least 20 + 2 x 301 ms that follows the first
    // release.
    sim.timers.SetTimer(9, 300);
    EXPECT_TRUE(screen.Execute({5, 7, 9}));
    EXPECT_EQ(game.Presses().size(), 1u) << c.name;
  }
}

}  // namespace
}  // namespace nimbo
