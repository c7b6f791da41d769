/*
 * Tests Engine::Decide, which turns the scanned screen and the game-state string into a list of
 * actions: press a button, click the answer point, type the answer, or start a background solver
 * run and return nothing. HeldThreads queues solver bodies instead of running them, so DecideTest
 * runs them at a chosen point and every call is deterministic. DecideThreadTest uses real threads
 * and polls SolverBusy the way the play loop does. The tests steer the shared Context (scan
 * results, play flags, published questions) and count thread-start attempts to tell whether a
 * change started a new run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/context.h"
#include "engine/decision.h"
#include "engine/signature_rows.h"
#include "input/random.h"
#include "sim/backend.h"

namespace nimbo {
namespace {

using Actions = std::vector<ActionCode>;

using namespace testing_engine;

// Puts 'X' at each listed position of a blank state; the button tests read each X as a visible
// button.
StateString StateWith(std::initializer_list<int> found) {
  StateString s = MakeBlankState();
  for (int n : found) s[static_cast<size_t>(n)] = 'X';
  return s;
}

// Solver runs that wait until the test runs them, or that cannot start at all.
class HeldThreads : public platform::Threads {
 public:
  // Counts every attempt. With fail_start set it returns nullopt, so the engine sees a failed
  // start. Otherwise it stores the body and returns a default-constructed, non-joinable thread, so
  // nothing runs until RunHeld.
  std::optional<std::thread> Start(std::function<void()> body) override {
    ++start_attempts;
    if (fail_start) return std::nullopt;
    held.push_back(std::move(body));
    return std::thread();
  }
  void RunHeld() {
    // The queue is moved out before running, so a body that queues another run adds it to the next
    // RunHeld and not to this loop. clear() is needed because a moved-from vector is only
    // guaranteed valid, not empty.
    auto bodies = std::move(held);
    held.clear();
    for (auto& body : bodies) body();
  }
  int start_attempts = 0;
  bool fail_start = false;
  std::vector<std::function<void()>> held;
};

// The engine as the program makes it, with the program's RandomIndex.
IndexPicker RandomIndexOf(Context& ctx) {
  // Captures ctx by reference, so the picker must not outlive the Context.
  return [&ctx](int32_t count) { return RandomIndex(ctx.random, *ctx.platform.clock, count); };
}

// Replaces the whole published list; a new list with a different record count counts as a change
// that starts a run.
void PublishRecords(Context& ctx, std::vector<std::pair<std::string, std::string>> pairs) {
  auto list = std::make_shared<QuestionList>();
  for (auto& [q, a] : pairs) list->Add(q, a);
  ctx.questions.Publish(std::move(list));
}

// The puzzle screen with a highlighted word, two clue lines (the second selected) and a
// database that knows the selected line's answer. Solver runs are held until the test runs
// them, so every step is deterministic.
class DecideTest : public testing::Test {
 public:
  DecideTest() { ResetScreen(); }

  // Restores every scan field a case may change and republishes the two records. The kLineC record
  // is not on screen here, so it matters only once a case puts kLineC on a clue line. Play flags
  // are left alone.
  void ResetScreen() {
    ScanResults& scan = ctx.scan;
    scan.ScreenLayout = layout::kPuzzle;
    scan.PuzzleKey = "P1";
    scan.ClueLines = {kLineA, kLineB};
    scan.ClueLineSelected = {false, true};
    scan.HighlightCenters = {{150, 300}};
    scan.BoardOrigin = {700, 500};
    scan.BoardRect = BoardRectAt({700, 500});
    PublishRecords(ctx, {{"P1:" + kLineB, "WORD"}, {"P1:" + kLineC, "OTHER"}});
    state = MakeBlankState();
  }

  void RunHeld() { threads.RunHeld(); }

  // Decides once, lets the run finish, and checks the answer is the typed one: afterwards
  // nothing has changed since the run's start.
  void SettleOnAnswer() {
    // The first call starts a held run and returns nothing. After RunHeld the second call sees the
    // published answer and types it. The counter is reset so the test counts only later starts.
    EXPECT_EQ(engine.Decide(state), Actions{});
    RunHeld();
    ASSERT_EQ(engine.Decide(state), Actions{kTypeAnswer});
    threads.start_attempts = 0;
  }

  // Members are built in declaration order: ctx needs sim, and engine needs ctx and threads.
  // Reordering them would hand the engine references to members that have not been built yet.
  sim::SimBackend sim;
  Context ctx{sim::CreatePlatform(sim)};
  HeldThreads threads;
  Engine engine{ctx.play, ctx.scan, ctx.questions, threads, RandomIndexOf(ctx)};
  StateString state = MakeBlankState();
};

TEST_F(DecideTest, CreatingTheEngineClearsTheAnswer) {
  ctx.play.PublishAnswer({4, 4}, "OLD");
  ctx.play.AnswerRequested = true;
  Engine another(ctx.play, ctx.scan, ctx.questions, threads, RandomIndexOf(ctx));
  // The constructor resets the answer point, the text and the request flag.
  EXPECT_EQ(ctx.play.AnswerPoint(), kNoAnswer);
  EXPECT_EQ(ctx.play.AnswerText(), "");
  EXPECT_FALSE(ctx.play.AnswerRequested);
}

// The lowest listed position wins: {15, 5} presses 5, and {0, 58} presses 0. Each case first sets
// an answer point to check that a press clears it.
TEST_F(DecideTest, LowestVisibleButtonIsPressed) {
  const struct {
    std::initializer_list<int> found;
    Actions expected;
  } cases[] = {
      {{15, 5}, {5}},
      {{46}, {46}},
      {{0, 58}, {0}},
      {{12, 6}, {6}},
  };
  for (const auto& c : cases) {
    ctx.play.SetAnswerPoint({30, 30});
    EXPECT_EQ(engine.Decide(StateWith(c.found)), c.expected);
    EXPECT_EQ(ctx.play.AnswerPoint(), kNoAnswer) << "a pressed button forgets the answer";
  }
  EXPECT_EQ(threads.start_attempts, 0) << "no run starts while a button shows";
}

TEST_F(DecideTest, PositionsAbove46AreNeverPressed) {
  // 47, 51 and 58 are ignored, so the screen counts as button-free and a run starts.
  EXPECT_EQ(engine.Decide(StateWith({47, 51, 58})), Actions{});
  EXPECT_EQ(threads.start_attempts, 1);
}

TEST_F(DecideTest, PressingAButtonMakesTheNextCallSeeAChange) {
  SettleOnAnswer();
  // The press changes the state from blank to 46 and back, so the next blank call starts a new
  // run: one attempt after the settle reset.
  EXPECT_EQ(engine.Decide(StateWith({46})), Actions{46});
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_EQ(threads.start_attempts, 1);
}

TEST_F(DecideTest, BlankCellIsClickedOnlyWithoutHighlight) {
  ctx.scan.BlankCells = {{40, 50}, {60, 70}};
  ctx.play.ClueUnanswered = true;
  // With a highlight present, the unanswered clue does not turn into a cell click; a run starts
  // instead.
  EXPECT_EQ(engine.Decide(state), Actions{});  // the highlight hides it
  EXPECT_EQ(ctx.play.AnswerPoint(), kNoAnswer);
  EXPECT_EQ(threads.start_attempts, 1);
  RunHeld();

  // Without the highlight, the first blank cell becomes the answer point and ClueUnanswered is
  // lowered. No second run starts, because nothing else changed since the first.
  ctx.scan.HighlightCenters.clear();
  ctx.play.ClueUnanswered = true;
  EXPECT_EQ(engine.Decide(state), Actions{kClickAnswerPoint});
  EXPECT_EQ(ctx.play.AnswerPoint(), (Point{40, 50}));
  EXPECT_FALSE(ctx.play.ClueUnanswered.load());
  EXPECT_EQ(threads.start_attempts, 1);
}

// On the selection screen no run starts. Two consecutive picks from three items land on mirrored
// indices: 0 then 2, 1 then 1, or 2 then 0.
TEST_F(DecideTest, SelectionItemsMirrorWithinOneSecond) {
  ctx.scan.ScreenLayout = layout::kSelection;
  ctx.scan.HighlightCenters.clear();
  const std::vector<Point> items = {{10, 10}, {20, 20}, {30, 30}};
  ctx.scan.PickPoints = items;
  auto picked = [&] {
    EXPECT_EQ(engine.Decide(state), Actions{kClickAnswerPoint});
    const Point p = ctx.play.AnswerPoint();
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == p) return static_cast<int>(i);
    }
    ADD_FAILURE() << "answer point is not a selection item";
    return -1;
  };
  const int first = picked();
  const int second = picked();
  EXPECT_EQ(second, 2 - first);
  EXPECT_EQ(threads.start_attempts, 0);
}

TEST_F(DecideTest, BusySolverIsNotStartedTwice) {
  // A stale answer is set up to show that a run clears it before it starts.
  ctx.play.PublishAnswer({-9, -9}, "STALE");
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_TRUE(ctx.play.SolverBusy.load());
  EXPECT_EQ(ctx.play.AnswerText(), "") << "a run starts from a cleared answer";
  EXPECT_EQ(engine.Decide(state), Actions{});
  // While SolverBusy is set, even a real change does not start a second run.
  ctx.scan.PuzzleKey = "P2";  // a change, but the run is still busy
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_EQ(threads.start_attempts, 1);

  RunHeld();
  EXPECT_FALSE(ctx.play.SolverBusy.load());
  EXPECT_EQ(ctx.play.AnswerText(), "WORD");
}

TEST_F(DecideTest, FinishedRunIsPlayedUntilSomethingClearsIt) {
  SettleOnAnswer();
  // A finished answer keeps being typed on every call until something clears it, and no run
  // restarts.
  EXPECT_EQ(engine.Decide(state), Actions{kTypeAnswer});
  EXPECT_EQ(ctx.play.AnswerText(), "WORD");
  EXPECT_EQ(threads.start_attempts, 0);
}

// As these cases show, (-9, -9) types the answer, any point with both coordinates non-negative is
// clicked, and other negative points do nothing.
TEST_F(DecideTest, AnswerPointMeaning) {
  SettleOnAnswer();
  const struct {
    Point answer;
    Actions expected;
  } cases[] = {
      {{-9, -9}, {kTypeAnswer}},
      {{0, 0}, {kClickAnswerPoint}},
      {{310, 2}, {kClickAnswerPoint}},
      {{-9, 5}, {}},
      {{-1, -1}, {}},
      {{5, -1}, {}},
  };
  for (const auto& c : cases) {
    ctx.play.SetAnswerPoint(c.answer);
    EXPECT_EQ(engine.Decide(state), c.expected) << c.answer.x << "," << c.answer.y;
  }
  EXPECT_EQ(threads.start_attempts, 0);
}

// Each case resets the screen, settles one run, zeroes the counter and applies one change. It then
// checks whether a run started, and that SettingsChanged was lowered either way. The key
// comparison is case-sensitive, a request off the puzzle screen is ignored, and moving the board
// alone does not start a run.
TEST_F(DecideTest, ChangesThatStartANewRun) {
  const struct {
    const char* name;
    std::function<void(DecideTest&)> change;
    bool starts;
  } cases[] = {
      {"nothing", [](DecideTest&) {}, false},
      {"puzzle key", [](DecideTest& t) { t.ctx.scan.PuzzleKey = "P2"; }, true},
      {"puzzle key case", [](DecideTest& t) { t.ctx.scan.PuzzleKey = "p1"; }, true},
      {"state", [](DecideTest& t) { t.state[50] = 'X'; }, true},
      {"settings", [](DecideTest& t) { t.ctx.play.SettingsChanged = true; }, true},
      {"answer requested", [](DecideTest& t) { t.ctx.play.AnswerRequested = true; }, true},
      {"answer requested off the puzzle screen",
       [](DecideTest& t) {
         t.ctx.play.AnswerRequested = true;
         t.ctx.scan.ScreenLayout = layout::kOverlay;
       },
       false},
      {"record count",
       [](DecideTest& t) {
         PublishRecords(t.ctx, {{"P1:" + kLineB, "WORD"}});
       },
       true},
      {"clue line text", [](DecideTest& t) { t.ctx.scan.ClueLines[0] = kLineC; }, true},
      {"clue line count", [](DecideTest& t) { t.ctx.scan.ClueLines.push_back(kLineC); }, true},
      // A run made while the selection was still on the old line answered that line: the
      // selection settling on another one asks again (the practice game's Music puzzle stuck on
      // this for good).
      {"selection only",
       [](DecideTest& t) {
         t.ctx.scan.ClueLineSelected = {true, false};
       },
       true},
      {"board only",
       [](DecideTest& t) {
         t.ctx.scan.BoardOrigin = {701, 500};
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecideTest& t = *this;
    ResetScreen();
    // The previous case may have set AnswerRequested, and ResetScreen does not touch play flags.
    ctx.play.AnswerRequested = false;
    engine.Decide(state);
    RunHeld();
    engine.Decide(state);
    threads.start_attempts = 0;

    c.change(t);
    engine.Decide(state);
    EXPECT_EQ(threads.start_attempts, c.starts ? 1 : 0);
    EXPECT_FALSE(ctx.play.SettingsChanged.load());
    // Drains any run the change started, so the next case begins from an idle solver.
    RunHeld();
  }
}

// SettingsChanged is lowered on every call: while a run is busy, and also when a button press
// returns early.
TEST_F(DecideTest, SettingsChangedIsLoweredEvenWhenNoRunStarts) {
  EXPECT_EQ(engine.Decide(state), Actions{});  // busy from here on
  ctx.play.SettingsChanged = true;
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_FALSE(ctx.play.SettingsChanged.load());
  ctx.play.SettingsChanged = true;
  EXPECT_EQ(engine.Decide(StateWith({5})), Actions{5});
  EXPECT_FALSE(ctx.play.SettingsChanged.load());
  EXPECT_EQ(threads.start_attempts, 1);
}

TEST_F(DecideTest, FailedThreadStartIsRetriedByTheNextCall) {
  threads.fail_start = true;
  EXPECT_EQ(engine.Decide(state), Actions{});
  // A failed start leaves SolverBusy down, so the next call tries again: two attempts so far,
  // three once a start succeeds.
  EXPECT_FALSE(ctx.play.SolverBusy.load());
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_EQ(threads.start_attempts, 2);

  threads.fail_start = false;
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_TRUE(ctx.play.SolverBusy.load());
  RunHeld();
  EXPECT_EQ(engine.Decide(state), Actions{kTypeAnswer});
  EXPECT_EQ(threads.start_attempts, 3);
}

// The run works from a snapshot taken when it starts. Changing the screen and the records
// afterwards does not change the answer it publishes.
TEST_F(DecideTest, RunWorksFromItsStartCopies) {
  EXPECT_EQ(engine.Decide(state), Actions{});
  const SolverSnapshot& start = engine.start_snapshot();
  EXPECT_EQ(start.PuzzleKey, "P1");
  EXPECT_EQ(start.ClueLines, ctx.scan.ClueLines);
  EXPECT_EQ(start.ClueLineSelected, ctx.scan.ClueLineSelected);
  EXPECT_EQ(start.records->list->size(), 2u);
  EXPECT_EQ(start.ScreenLayout, layout::kPuzzle);
  EXPECT_EQ(start.BoardRect, BoardRectAt({700, 500}));
  EXPECT_EQ(start.BoardOrigin, (Point{700, 500}));

  // The screen moves on while the run is busy; the run answers what it started from.
  ctx.scan.ClueLines = {kLineC};
  ctx.scan.ClueLineSelected = {true};
  ctx.scan.PuzzleKey = "unknown";
  PublishRecords(ctx, {});
  RunHeld();
  EXPECT_EQ(ctx.play.AnswerPoint(), kTypedAnswer);
  EXPECT_EQ(ctx.play.AnswerText(), "WORD");
}

TEST_F(DecideTest, UnansweredClueIsRaisedByTheRun) {
  // The selected line is kLineA, which has no record, so the run raises ClueUnanswered. The
  // highlight then keeps the next call from clicking, and nothing changed, so no run restarts.
  ctx.scan.ClueLineSelected = {true, false};
  EXPECT_EQ(engine.Decide(state), Actions{});
  RunHeld();
  EXPECT_TRUE(ctx.play.ClueUnanswered.load());
  EXPECT_EQ(engine.Decide(state), Actions{});
  EXPECT_EQ(threads.start_attempts, 1);
}

// Real worker threads: the main thread polls SolverBusy as the play loop does.
class DecideThreadTest : public testing::Test {
 protected:
  DecideThreadTest() {
    ctx.scan.ScreenLayout = layout::kPuzzle;
    ctx.scan.PuzzleKey = "P1";
    ctx.scan.ClueLines = {kLineA, kLineB};
    ctx.scan.ClueLineSelected = {false, true};
    ctx.scan.HighlightCenters = {{150, 300}};
  }
  // Waits up to 30 seconds in 1 ms steps. The acquire load pairs with the worker lowering busy, so
  // the answer it published before that is visible.
  bool WaitIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ctx.play.SolverBusy.load(std::memory_order_acquire)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  sim::SimBackend sim;
  Context ctx{sim::CreatePlatform(sim)};
  // Real worker threads, as on Windows: the solver runs beside the test.
  platform::StdThreads threads;
  const StateString state = MakeBlankState();
};

TEST_F(DecideThreadTest, AnswerIsReadAfterTheWorkerLowersBusy) {
  Engine engine(ctx.play, ctx.scan, ctx.questions, threads, RandomIndexOf(ctx));
  // Each round publishes run + 1 copies of the record, so the record count changes and a new run
  // starts. The trailing S's vary the answer, which proves a fresh value is read.
  for (int run = 0; run < 20; ++run) {
    const std::string answer = "WORD" + std::string(static_cast<size_t>(run % 3), 'S');
    PublishRecords(ctx, std::vector<std::pair<std::string, std::string>>(static_cast<size_t>(run) + 1,
                                                                         {"P1:" + kLineB, answer}));
    // A quick worker may already have published when the call reads the answer.
    const Actions first = engine.Decide(state);
    EXPECT_TRUE(first.empty() || first == Actions{kTypeAnswer});
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(engine.Decide(state), Actions{kTypeAnswer});
    EXPECT_EQ(ctx.play.AnswerText(), answer);
  }
}

TEST_F(DecideThreadTest, EngineWaitsForItsSolverWhenDestroyed) {
  // Enough non-matching records of the puzzle that the run outlasts the engine's scope.
  std::vector<std::pair<std::string, std::string>> records(20000, {"P1:" + Row(40, 90), "NO"});
  PublishRecords(ctx, records);
  {
    Engine engine(ctx.play, ctx.scan, ctx.questions, threads, RandomIndexOf(ctx));
    EXPECT_EQ(engine.Decide(state), Actions{});
  }
  EXPECT_FALSE(ctx.play.SolverBusy.load(std::memory_order_acquire));
  EXPECT_TRUE(ctx.play.ClueUnanswered.load());
  EXPECT_EQ(ctx.play.AnswerPoint(), kNoAnswer);
}

}  // namespace
}  // namespace nimbo
