// The engine: turns a StateString into the next action, and runs the solver that finds the
// answer of the selected clue on a worker thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/play_state.h"
#include "platform/platform.h"
#include "questions/questions.h"
#include "screen/model.h"

namespace nimbo {

// What one solver run works from, copied when the run starts. The worker gets its own copy;
// the records are the database's immutable list with its index, shared rather than copied.
struct SolverSnapshot {
  std::vector<std::string> ClueLines;
  std::vector<bool> ClueLineSelected;
  std::string PuzzleKey;
  std::shared_ptr<const IndexedQuestions> records =
      std::make_shared<const IndexedQuestions>(std::make_shared<const QuestionList>());
  int32_t ScreenLayout = layout::kNone;
  Rect BoardRect{-1, -1, -1, -1};
  Point BoardOrigin{0, 0};
};

// A run's result: kTypedAnswer with the text to type, a window point to click, or kNoAnswer.
struct SolverResult {
  Point point = kNoAnswer;
  std::optional<std::string> text;  // set only when a typed answer was found
};

// The board position of a position record's answer line "(x,y)"; "(7)" reads as (7, 7). A
// line that does not start with '(' gives (-1, -1).
Point ParsePosition(std::string_view line);

// Picks one of `count` selection items: the program's RandomIndex.
using IndexPicker = std::function<int32_t(int32_t count)>;

class Engine {
 public:
  // Runs ClearAnswer on `play`. The engine reads the scan's results and the question database,
  // and publishes into `play`; solver runs start on `threads`.
  Engine(PlayState& play, const ScanResults& scan, const QuestionDb& questions, platform::Threads& threads,
         IndexPicker pick_index);
  // Waits for a running solver, so that it never outlives the play state it publishes into.
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The action list for this state: empty or one code. May start a solver run, which raises
  // SolverBusy; the caller polls it and calls again once it is low.
  std::vector<ActionCode> Decide(const StateString& state);

  // True when something the solver depends on differs from the last run's start copies.
  // Lowers SettingsChanged.
  bool ChangeCheck();

  // Finds the answer of the selected clue line. Writes only `clue_unanswered` meanwhile.
  static SolverResult Solve(const SolverSnapshot& snapshot, std::atomic<bool>& clue_unanswered);

  // The worker's body: Solve, publish the answer, lower SolverBusy last.
  static void SolverThreadProc(PlayState& play, const SolverSnapshot& snapshot);

  // Joins the last worker thread, if any.
  void WaitForSolver();

  // The start copies of the last run (for the display and tests).
  const SolverSnapshot& start_snapshot() const { return start_; }

 private:
  void StartSolverRun();

  PlayState& play_;
  const ScanResults& scan_;
  const QuestionDb& questions_;
  platform::Threads& threads_;
  IndexPicker pick_index_;
  std::thread worker_;

  // Current copies, refreshed while no run is busy.
  StateString current_state_;
  std::vector<std::string> current_clue_lines_;
  std::vector<bool> current_clue_selected_;

  // Start copies of the last run.
  StateString start_state_;
  SolverSnapshot start_;
};

}  // namespace nimbo
