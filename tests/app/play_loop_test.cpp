/*
 * Drives the play loop through LoopWorld's ScriptedGame: each test presses commands, advances
 * virtual time and checks timers, flags, pointer, status text and hint display. Auto-play ticks
 * first come 500 ms after the press, then every PlaySpeed × 301 ms; at the speed these tests start
 * with, that is 903 ms. Tests that loop over cases build a fresh LoopWorld for each case, so no
 * timers, counters or settings carry over between cases or from the fixture's own world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loop_world.h"

namespace nimbo::test {
namespace {

namespace control = ui::control;
namespace timer = app::timer;
using Actions = std::vector<ActionCode>;

// The fixture is itself a LoopWorld, so tests reach game, ctx, sim, loop and model directly.
class PlayLoopTest : public ::testing::Test, public LoopWorld {
 protected:
  bool AutoPlayOn() const { return ctx.play.AutoPlayOn; }
  Point Cursor() { return sim.desktop.CursorPos(); }
  // Decide answers every state with these actions.
  void DecideAlways(Actions actions) {
    // The actions are captured by value, so the lambda stays valid after the argument is gone.
    game.decide = [actions](const StateString&) { return actions; };
  }
  // The first Decide starts a solver run that stays busy until the test answers.
  void DecideStartsSolver() {
    // Only the first Decide clears the answer and marks the solver busy; it returns no actions, so
    // the step waits, and SolverBusy stays set until the test calls SolverAnswers.
    game.decide = [this](const StateString&) {
      if (game.decides == 1) {
        ctx.play.ClearAnswer();
        ctx.play.SolverBusy = true;
      }
      return Actions{};
    };
  }
};

// With no window, no game area and a search that fails, AutoPlay starts nothing, and the pointer
// stays where the LoopWorld constructor put it.
TEST_F(PlayLoopTest, AutoPlayDoesNothingWhenTheGameAreaIsNotFound) {
  game.window_found = game.game_found = false;
  game.search_finds = false;
  Press(control::kAutoPlay);
  EXPECT_FALSE(AutoPlayOn());
  EXPECT_FALSE(model.auto_play_look());
  for (int id :
       {timer::kAutoPlayStep, timer::kPlayTimeLimit, timer::kElapsedClock, timer::kKeepGameInFront}) {
    EXPECT_FALSE(sim.timers.IsRunning(id)) << id;
  }
  EXPECT_EQ(Cursor(), (Point{300, 300}));
}

// PlayTime 0 arms a one-hour limit, and starting turns AlwaysPlayAgain on. The pointer moves 25
// pixels up, from (300, 300) to (300, 275), and a game that is not in front is brought there once.
TEST_F(PlayLoopTest, AutoPlayStartsAndStopsItsTimersLookAndPointer) {
  ctx.settings.PlayTime = 0;
  ctx.settings.AlwaysPlayAgain = false;
  game.in_front = false;
  Press(control::kAutoPlay);
  ASSERT_TRUE(AutoPlayOn());
  EXPECT_EQ(Cursor(), (Point{300, 275}));
  EXPECT_EQ(Period(timer::kAutoPlayStep), 500u);
  EXPECT_EQ(Period(timer::kPlayTimeLimit), 3600000u);
  EXPECT_EQ(Period(timer::kElapsedClock), 1000u);
  EXPECT_EQ(Period(timer::kKeepGameInFront), 500u);
  EXPECT_TRUE(ctx.settings.AlwaysPlayAgain);
  EXPECT_EQ(game.brought_to_front, 1);
  EXPECT_TRUE(model.auto_play_look());
  EXPECT_FALSE(window.IsEnabled(control::kShowHint));
  EXPECT_FALSE(window.IsEnabled(control::kPlayHint));

  // The speed is read again at each tick: the first tick comes at 500 ms, and its rearm uses 4 ×
  // 301 = 1204 ms.
  ctx.settings.PlaySpeed = 4;
  RunFor(500);
  EXPECT_EQ(game.scans, 1);
  EXPECT_EQ(Period(timer::kAutoPlayStep), 4u * 301u);

  // STOP kills all four timers and restores the look and the hint controls, but the pointer is not
  // moved back.
  Press(control::kAutoPlay);
  EXPECT_FALSE(AutoPlayOn());
  for (int id :
       {timer::kAutoPlayStep, timer::kPlayTimeLimit, timer::kElapsedClock, timer::kKeepGameInFront}) {
    EXPECT_FALSE(sim.timers.IsRunning(id)) << id;
  }
  EXPECT_FALSE(model.auto_play_look());
  EXPECT_TRUE(window.IsEnabled(control::kShowHint));
  EXPECT_TRUE(window.IsEnabled(control::kPlayHint));
  EXPECT_EQ(Cursor(), (Point{300, 275}));
}

// Indexes 0 to 5 double the limit from one hour, so index 3 gives 3600000 × 8 = 28800000. Index 6
// gives 0, and anything else gives -1.
TEST_F(PlayLoopTest, PlayTimeIndexMapsToTheLimit) {
  const struct {
    int32_t play_time;
    int64_t ms;
  } cases[] = {{0, 3600000},  {1, 7200000}, {2, 14400000}, {3, 28800000}, {4, 57600000},
               {5, 86400000}, {6, 0},       {7, -1},       {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(app::PlayTimeLimitMs(c.play_time), c.ms) << c.play_time;
}

// State 46 with action 46 stands for the play-again screen. Without AlwaysPlayAgain the tick stops
// before Decide; with it, the tick decides and executes {46} and play goes on.
TEST_F(PlayLoopTest, PlayAgainScreenStopsAutoPlayOnlyWithoutAlwaysPlayAgain) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    LoopWorld w;
    w.ctx.settings.AlwaysPlayAgain = always;
    w.game.state = StateWith({46});
    w.game.decide = [](const StateString&) { return Actions{46}; };
    w.Press(control::kAutoPlay);
    w.RunFor(500);
    EXPECT_EQ(w.ctx.play.AutoPlayOn, always);
    EXPECT_EQ(w.game.decides, always ? 1 : 0);
    EXPECT_EQ(w.game.executed, (always ? std::vector<Actions>{{46}} : std::vector<Actions>{}));
  }
}

// PlayHint runs one auto-play tick, executes the first decided action, and then turns everything
// off; the 5000 ms that follow show that no further tick scans.
TEST_F(PlayLoopTest, PlayHintCarriesOutOneActionThenStops) {
  DecideAlways({5});
  Press(control::kPlayHint);
  EXPECT_TRUE(AutoPlayOn());
  EXPECT_TRUE(ctx.play.PlayHintMode);
  EXPECT_EQ(Cursor(), (Point{300, 300}));  // the pointer stays where the user pressed
  RunFor(500);
  EXPECT_EQ(game.executed, (std::vector<Actions>{{5}}));
  EXPECT_FALSE(AutoPlayOn());
  EXPECT_FALSE(ctx.play.PlayHintMode);
  EXPECT_FALSE(model.auto_play_look());
  RunFor(5000);
  EXPECT_EQ(game.scans, 1);
}

TEST_F(PlayLoopTest, PlayHintWithoutActionGivesUpAfterThreeSeconds) {
  // Ticks come 500 ms after the press and then every 903 ms: at 500, 1403, 2306 and 3209.
  Press(control::kPlayHint);
  RunFor(3100);
  // Three ticks have come by 3100 ms; the fourth, at 3209, is the first one past three seconds,
  // and it gives up.
  EXPECT_TRUE(AutoPlayOn());
  EXPECT_EQ(game.scans, 3);
  RunFor(200);
  EXPECT_FALSE(AutoPlayOn());
  EXPECT_EQ(game.scans, 4);
}

// The failed start must clear PlayHintMode; otherwise the next AutoPlay would leave the pointer
// alone and stop after one action.
TEST_F(PlayLoopTest, PlayHintThatFailsToStartLeavesNoModeBehind) {
  game.search_finds = false;
  Press(control::kPlayHint);
  EXPECT_FALSE(AutoPlayOn());
  EXPECT_FALSE(ctx.play.PlayHintMode);
  // A later AutoPlay is a plain one: the pointer moves and one action does not stop it.
  game.search_finds = true;
  DecideAlways({5});
  Press(control::kAutoPlay);
  EXPECT_EQ(Cursor(), (Point{300, 275}));
  RunFor(500);
  EXPECT_TRUE(AutoPlayOn());
}

// While the solver is busy, the step waits on kAutoPlayWait and auto-play ticks skip it. Within 20
// ms of the answer, the wait rescans and clicks the answer point. Because this is PlayHint,
// auto-play then ends.
TEST_F(PlayLoopTest, PlayHintPlaysTheSolversAnswerWhenItArrives) {
  DecideStartsSolver();
  Press(control::kPlayHint);
  RunFor(500);
  EXPECT_FALSE(loop.StepReady);
  EXPECT_TRUE(sim.timers.IsRunning(timer::kAutoPlayWait));
  RunFor(1000);
  EXPECT_TRUE(game.executed.empty());
  EXPECT_EQ(game.scans, 1);  // auto-play ticks meanwhile do not step

  SolverAnswers({400, 300});
  RunFor(20);
  EXPECT_EQ(game.executed, (std::vector<Actions>{{kClickAnswerPoint}}));
  EXPECT_EQ(game.scans, 2);
  EXPECT_FALSE(sim.timers.IsRunning(timer::kAutoPlayWait));
  EXPECT_TRUE(loop.StepReady);
  EXPECT_FALSE(AutoPlayOn());
}

TEST_F(PlayLoopTest, AnInvalidAnswerIsNotPlayedAndTheNextTickDecidesAgain) {
  DecideStartsSolver();
  Press(control::kPlayHint);
  RunFor(500);
  // kNoAnswer is not clicked; the step becomes ready again and the regular 903 ms tick decides a
  // second time.
  SolverAnswers(kNoAnswer);
  RunFor(20);
  EXPECT_TRUE(game.executed.empty());
  EXPECT_TRUE(loop.StepReady);
  EXPECT_TRUE(AutoPlayOn());
  EXPECT_EQ(Period(timer::kAutoPlayStep), 903u);
  RunFor(903);
  EXPECT_EQ(game.decides, 2);
}

// While a step waits, both hint commands are refused without scanning, during auto-play and after
// STOP alike, until the wait ends by itself.
TEST_F(PlayLoopTest, HintsAreRefusedDuringAutoPlayAndWhileAStepWaits) {
  DecideStartsSolver();
  Press(control::kAutoPlay);
  RunFor(500);
  ASSERT_FALSE(loop.StepReady);
  Press(control::kShowHint);
  Press(control::kPlayHint);
  EXPECT_EQ(game.scans, 1);
  EXPECT_FALSE(ctx.play.PlayHintMode);

  // STOP while the step waits: the wait still finishes by itself, and only then do hints work.
  Press(control::kAutoPlay);
  ASSERT_FALSE(AutoPlayOn());
  Press(control::kShowHint);
  Press(control::kPlayHint);
  EXPECT_EQ(game.scans, 1);
  EXPECT_FALSE(AutoPlayOn());
  SolverAnswers({400, 300});
  RunFor(20);
  EXPECT_TRUE(game.executed.empty());  // auto-play is off: the answer is not played
  EXPECT_TRUE(loop.StepReady);
  Press(control::kShowHint);
  // The count goes from 1 to 3 across the finished wait and the accepted ShowHint.
  EXPECT_EQ(game.scans, 3);
}

// A decided action is shown at once as a marker, here at (60, 60) for action 46, without arming
// kHintWait.
TEST_F(PlayLoopTest, ShowHintShowsTheFirstActionOrWaitsForTheSolver) {
  DecideAlways({46});
  Press(control::kShowHint);
  EXPECT_EQ(display.marker(), (Point{60, 60}));
  EXPECT_FALSE(sim.timers.IsRunning(timer::kHintWait));

  // Without the game window, ShowHint does not scan.
  game.window_found = false;
  Press(control::kShowHint);
  EXPECT_EQ(game.scans, 1);
}

// Both answers end the wait with a second scan, but only a valid one puts that scan and a marker
// on the display. The screen answer (150, 260), inside BoardPictureRect, shows as marker (51, 66).
TEST_F(PlayLoopTest, HintWaitShowsOnlyAValidAnswer) {
  for (bool valid : {true, false}) {
    SCOPED_TRACE(valid);
    LoopWorld w;
    w.ctx.scan.BoardPictureRect = {100, 200, 309, 349};
    w.game.decide = [&w](const StateString&) {
      w.ctx.play.ClearAnswer();
      w.ctx.play.SolverBusy = true;
      return Actions{};
    };
    const StateString first = StateWith({});
    const StateString second = StateWith({12});
    w.game.state = first;
    w.Press(control::kShowHint);
    ASSERT_TRUE(w.sim.timers.IsRunning(timer::kHintWait));
    w.RunFor(20);
    // The wait asks the solver for its answer on its first tick and keeps running while the solver
    // is busy.
    EXPECT_TRUE(w.ctx.play.AnswerRequested);
    EXPECT_TRUE(w.sim.timers.IsRunning(timer::kHintWait));

    w.game.state = second;
    w.SolverAnswers(valid ? Point{150, 260} : kNoAnswer);
    w.RunFor(20);
    EXPECT_FALSE(w.sim.timers.IsRunning(timer::kHintWait));
    EXPECT_EQ(w.game.scans, 2);
    EXPECT_EQ(w.display.state(), valid ? second : first);
    EXPECT_EQ(w.display.marker(), (valid ? Point{51, 66} : kNoAnswer));
  }
}

// Holding from the start: the tick at 500 ms starts the three seconds, so the tick at 4112 stops
// play. A 16-pixel move restarts the count at the tick at 3209, so play stops only at the tick at
// 6821. The AutoPlay button itself is exempt.
TEST_F(PlayLoopTest, HoldingThePrimaryButtonStopsAutoPlay) {
  // Ticks every 903 ms from 500: 500, 1403, 2306, 3209, 4112, ... 6821. The first tick with
  // the button down starts the 3 s; a move of more than 15 pixels starts it again.
  const struct {
    const char* name;
    bool hold;
    int32_t move_at_3000;
    bool on_auto_play_button;
    bool on_at_4200;
    bool on_at_7000;
  } cases[] = {
      {"released", false, 0, false, true, true},
      {"still", true, 0, false, false, false},
      {"small move", true, 15, false, false, false},
      {"large move", true, 16, false, true, false},
      {"on the AutoPlay button", true, 0, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopWorld w;
    w.Press(control::kAutoPlay);
    if (c.on_auto_play_button) {
      const WinRect r = w.sim.desktop.WindowRect(w.window.ControlWindow(control::kAutoPlay)).value();
      // The pointer is put 10 pixels inside the AutoPlay button's top-left corner.
      w.sim.desktop.SetCursorPos({r.left + 10, r.top + 10});
    }
    w.sim.desktop.SetPhysicalKey(platform::vk::kLButton, c.hold);
    w.RunFor(3000);
    const Point p = w.sim.desktop.CursorPos();
    // Only the horizontal position moves, so the move's size is exactly move_at_3000.
    w.sim.desktop.SetCursorPos({p.x + c.move_at_3000, p.y});
    w.RunFor(1200);
    EXPECT_EQ(w.ctx.play.AutoPlayOn, c.on_at_4200);
    w.RunFor(2800);
    EXPECT_EQ(w.ctx.play.AutoPlayOn, c.on_at_7000);
  }
}

// The first loss of focus is not corrected at once: the timer rearms to 3000 ms and the game is
// brought back only when that runs out, which clears the grace.
TEST_F(PlayLoopTest, TheGameIsKeptInFrontAfterOneGracePeriod) {
  Press(control::kAutoPlay);
  RunFor(1000);
  game.in_front = false;  // the user clicks another window
  RunFor(500);
  EXPECT_TRUE(loop.FocusGraceUsed);
  EXPECT_EQ(Period(timer::kKeepGameInFront), 3000u);
  RunFor(2900);
  EXPECT_EQ(game.brought_to_front, 0);
  RunFor(100);
  EXPECT_EQ(game.brought_to_front, 1);
  EXPECT_FALSE(loop.FocusGraceUsed);

  // A grace period that ends with the game in front again leaves the grace used up: the next
  // loss is corrected within 500 ms.
  game.in_front = false;
  RunFor(500);
  ASSERT_TRUE(loop.FocusGraceUsed);
  RunFor(1000);
  game.in_front = true;
  RunFor(2000);
  EXPECT_TRUE(loop.FocusGraceUsed);
  game.in_front = false;
  RunFor(500);
  EXPECT_EQ(game.brought_to_front, 2);
}

// While the primary button is held, the focus rule neither uses the grace nor changes the 500 ms
// period.
TEST_F(PlayLoopTest, AHeldButtonKeepsTheFocusRuleFromActing) {
  Press(control::kAutoPlay);
  game.in_front = false;
  sim.desktop.SetPhysicalKey(platform::vk::kLButton, true);
  RunFor(1000);
  EXPECT_FALSE(loop.FocusGraceUsed);
  EXPECT_EQ(Period(timer::kKeepGameInFront), 500u);
}

// At exactly 3600000 ms the limit clears AlwaysPlayAgain and kills its timer. Play goes on until
// the play-again state appears, and there the tick stops, as in the case without AlwaysPlayAgain.
TEST_F(PlayLoopTest, PlayTimeLimitFinishesTheGameThenStops) {
  ctx.settings.PlayTime = 0;
  ctx.settings.AlwaysPlayAgain = true;
  Press(control::kAutoPlay);
  RunFor(3600000 - 1);
  EXPECT_TRUE(ctx.settings.AlwaysPlayAgain);
  RunFor(1);
  EXPECT_FALSE(ctx.settings.AlwaysPlayAgain);
  EXPECT_FALSE(sim.timers.IsRunning(timer::kPlayTimeLimit));
  RunFor(5000);
  EXPECT_TRUE(AutoPlayOn());  // the game in progress goes on

  game.state = StateWith({46});
  RunFor(1000);
  EXPECT_FALSE(AutoPlayOn());

  // A new start turns AlwaysPlayAgain back on and rearms the full limit.
  Press(control::kAutoPlay);
  EXPECT_TRUE(AutoPlayOn());
  EXPECT_TRUE(ctx.settings.AlwaysPlayAgain);
  EXPECT_EQ(Period(timer::kPlayTimeLimit), 3600000u);
}

// The first run's clock stays blank until 60 s have passed and then shows the run's elapsed time.
// After STOP the last value stays. A new run counts from its own start: one second in, it already
// shows 00:00:01.
TEST_F(PlayLoopTest, ElapsedClockStaysEmptyForTheFirstMinute) {
  loop.ArmTimers();
  Press(control::kAutoPlay);
  RunFor(59999);
  EXPECT_EQ(model.StatusText(1), "");
  RunFor(2000);
  EXPECT_EQ(model.StatusText(1), "00:01:01");
  Press(control::kAutoPlay);
  RunFor(5000);
  EXPECT_EQ(model.StatusText(1), "00:01:01");  // kept after the stop
  Press(control::kAutoPlay);
  RunFor(1000);
  EXPECT_EQ(model.StatusText(1), "00:00:01");
}

// The time is given in days, rounded to the nearest second and wrapped at one day. So 0.5001 s
// rounds up to 00:00:01, and 1 day plus 5 s shows 00:00:05.
TEST_F(PlayLoopTest, ElapsedTimeIsShownAsATimeOfDay) {
  const struct {
    double days;
    const char* text;
  } cases[] = {{0.0, "00:00:00"},
               {1.0 / 86400, "00:00:01"},
               {(3600.0 + 62) / 86400, "01:01:02"},
               {(86400.0 - 1) / 86400, "23:59:59"},
               {1.0, "00:00:00"},
               {1.0 + 5.0 / 86400, "00:00:05"},
               {0.4999 / 86400, "00:00:00"},
               {0.5001 / 86400, "00:00:01"}};
  for (const auto& c : cases) EXPECT_EQ(app::FormatElapsed(c.days), c.text) << c.days;
}

// ShowHint is enabled only when the window is expanded and auto-play is off, whichever of the two
// changes last.
TEST_F(PlayLoopTest, ShowHintStaysOffWhileCollapsedOrPlaying) {
  Press(control::kCollapse);
  Press(control::kAutoPlay);
  Press(control::kAutoPlay);
  EXPECT_FALSE(window.IsEnabled(control::kShowHint));  // stopped while collapsed
  Press(control::kAutoPlay);
  Press(control::kCollapse);
  EXPECT_FALSE(window.IsEnabled(control::kShowHint));  // expanded while playing
  Press(control::kAutoPlay);
  EXPECT_TRUE(window.IsEnabled(control::kShowHint));
}

// Only the monitor tick runs here. It scans only when the game is found, either already or by its
// own search. It does not scan while auto-play is on, and it reports the solver's work as
// Thinking.
TEST_F(PlayLoopTest, MonitorTickReportsWhatItFinds) {
  const struct {
    const char* name;
    bool window_found, game_found, search_finds, new_window, auto_play, solver_busy;
    const char* status;
    int scans;
  } cases[] = {
      {"no window", false, false, false, false, false, false, "Game Not Found", 0},
      {"no game area", true, false, false, false, false, false, "Searching for game area", 0},
      {"new window", true, false, false, true, false, false, "searching for game area", 0},
      {"found by the search", false, false, true, false, false, false, "Monitoring game...", 1},
      {"watching", true, true, true, false, false, false, "Monitoring game...", 1},
      {"playing", true, true, true, false, true, false, "Playing...", 0},
      {"thinking", true, true, true, false, true, true, "Thinking...", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopWorld w;
    if (c.auto_play) w.Press(control::kAutoPlay);
    // Killing the auto-play step means that any scan counted comes from the monitor alone.
    w.sim.timers.KillTimer(timer::kAutoPlayStep);
    w.game.window_found = c.window_found;
    w.game.game_found = c.game_found;
    w.game.search_finds = c.search_finds;
    w.ctx.area.NewWindowPending = c.new_window;
    w.ctx.play.SolverBusy = c.solver_busy;
    w.loop.ArmTimers();
    w.RunFor(500);
    EXPECT_EQ(w.model.StatusText(0), c.status);
    EXPECT_EQ(w.game.scans, c.scans);
    EXPECT_EQ(w.Period(timer::kMonitor), 500u);
  }
}

// While a window of class libBRDlg titled Send Bug Report exists, the monitor neither searches nor
// scans and leaves the status text as it was. The tick after the window is destroyed reports
// again.
TEST_F(PlayLoopTest, MonitorLeavesTheGameAloneDuringABugReport) {
  sim::WindowAttributes report;
  report.class_name = "libBRDlg";
  report.title = "Send Bug Report";
  report.rect = {10, 10, 300, 200};
  const auto handle = sim.desktop.CreateWindow(report);
  model.SetStatusText(0, "Monitoring game...", true);
  game.game_found = false;
  game.window_found = false;
  game.search_finds = false;
  loop.ArmTimers();
  RunFor(2000);
  EXPECT_EQ(game.scans + game.searches, 0);
  EXPECT_EQ(model.StatusText(0), "Monitoring game...");
  sim.desktop.DestroyWindow(handle);
  RunFor(500);
  EXPECT_EQ(model.StatusText(0), "Game Not Found");
}

// The monitor always shows its scan, but it asks Decide and places the marker only with
// AlwaysHint.
TEST_F(PlayLoopTest, MonitorShowsTheDecisionOnlyWithAlwaysHint) {
  for (bool always : {true, false}) {
    SCOPED_TRACE(always);
    LoopWorld w;
    w.ctx.settings.AlwaysHint = always;
    w.game.state = StateWith({46});
    w.game.decide = [](const StateString&) { return Actions{46}; };
    w.loop.ArmTimers();
    w.RunFor(500);
    EXPECT_EQ(w.display.state(), StateWith({46}));
    EXPECT_EQ(w.game.decides, always ? 1 : 0);
    // With AlwaysHint the marker blinks on for a few paints; without it none was placed.
    EXPECT_EQ(w.display.marker(), (always ? Point{60, 60} : kNoAnswer));
  }
}

// Every monitor tick shows its scan, but the display repaints only when its picture changes; a
// collapsed display keeps the change for when it shows again.
TEST_F(PlayLoopTest, TheDisplayRepaintsOnlyWhenItsPictureChanges) {
  ctx.settings.AlwaysHint = false;
  // The picture is 40 × 30, and its inclusive rect covers exactly those pixels.
  ctx.scan.BoardPicture = PixelImage(40, 30, MakeColor(0, 200, 0));
  ctx.scan.BoardPictureRect = {0, 0, 39, 29};
  loop.ArmTimers();
  RunFor(500);
  const int64_t first = window.display_paints();
  const PixelImage shown = window.display_picture();
  // Ten monitor ticks of 500 ms each.
  RunFor(5000);
  EXPECT_EQ(window.display_paints(), first) << "ten scans of the same screen";

  ctx.scan.BoardPicture->Set(5, 5, MakeColor(0, 0, 255));
  RunFor(500);
  EXPECT_EQ(window.display_paints(), first + 1);
  EXPECT_NE(window.display_picture(), shown);

  // The change made while collapsed is painted once, when the display is expanded again.
  Press(control::kCollapse);
  ctx.scan.BoardPicture->Set(6, 6, MakeColor(0, 0, 255));
  RunFor(1000);
  EXPECT_EQ(window.display_paints(), first + 1);
  Press(control::kCollapse);
  EXPECT_EQ(window.display_paints(), first + 2);
}

// When the game window is lost and the search fails, the next auto-play tick, 903 ms later, stops
// play and kills its own timer.
TEST_F(PlayLoopTest, LosingTheGameWindowStopsAutoPlay) {
  Press(control::kAutoPlay);
  RunFor(500);
  game.window_found = game.game_found = false;
  game.search_finds = false;
  RunFor(903);
  EXPECT_FALSE(AutoPlayOn());
  EXPECT_FALSE(sim.timers.IsRunning(timer::kAutoPlayStep));
}

TEST_F(PlayLoopTest, AStepThatPumpsWhileActingIsNotEnteredAgain) {
  DecideAlways({5});
  int nested_scans = -1;
  // The action pumps 3000 ms of timers and presses ShowHint from inside the step. nested_scans
  // starts at -1, so that an action that never ran does not look like zero scans.
  game.during_execute = [this, &nested_scans] {
    const int before = game.scans;
    PumpWait(*ctx.platform.clock, *ctx.platform.pump, 3000);
    Press(control::kShowHint);
    nested_scans = game.scans - before;
  };
  // At speed 1 the step period is 301 ms, so several auto-play ticks fall inside the pump; none of
  // them starts a second step.
  ctx.settings.PlaySpeed = 1;
  loop.ArmTimers();
  Press(control::kAutoPlay);
  RunFor(500);
  EXPECT_EQ(nested_scans, 0);
  EXPECT_EQ(game.executed.size(), 1u);
  EXPECT_TRUE(loop.StepReady);
  EXPECT_EQ(model.StatusText(0), "Playing...");  // monitor ticks ran inside the action
}

}  // namespace
}  // namespace nimbo::test
