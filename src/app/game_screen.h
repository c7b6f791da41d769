// The game window, its origin and the operations that watch and play it, as one object: the
// scanner (screen/: window discovery, the game-area search, the scan) and the executor
// (input/) share the GameWindow value, and the program's state comes from the Context.
#pragma once

#include <vector>

#include "app/context.h"
#include "engine/play_state.h"
#include "input/executor.h"
#include "screen/scanner.h"
#include "screen/windows.h"

namespace nimbo {

// The question lines of the database, for the puzzle vote.
QuestionLines QuestionLinesOf(const QuestionDb& db);

class GameScreen {
 public:
  explicit GameScreen(Context& ctx);
  virtual ~GameScreen() = default;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  bool FindGameWindow() { return scanner_.FindGameWindow(); }
  bool IsGameWindowFound() const { return game.IsWindowFound(); }
  void BringGameToFront() { nimbo::BringGameToFront(*ctx_.platform.windows, game); }

  bool SearchGameArea() { return scanner_.SearchGameArea(ctx_.play.AutoPlayOn); }
  bool IsGameFound() const { return game.IsGameFound(); }
  bool IsGameInFront() { return nimbo::IsGameInFront(*ctx_.platform.windows, game); }
  void SetActionRects() { game.SetActionRects(); }

  // A new 59-character StateString; clears the engine's answer when it no longer fits.
  StateString Scan();

  // Always true.
  bool Execute(const std::vector<ActionCode>& actions);

  // What the next scans read of the screen, in screen coordinates (GameScanner::AreasRead).
  std::vector<WinRect> AreasRead() { return scanner_.AreasRead(); }

  // The frame the last area search took.
  const PixelImage& frame() const { return scanner_.frame(); }

  // The scanner forgets the answers of its earlier searches (see GameScanner::ForgetSearches).
  void ForgetSearches() { scanner_.ForgetSearches(); }

  GameWindow game;

 private:
  Context& ctx_;
  GameScanner scanner_;
  Executor executor_;
};

}  // namespace nimbo
