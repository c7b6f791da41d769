// Learning from a person who plays in a live window: the looks at the game's window and the
// presses the display server recorded, put together into the clues answered, puzzle by puzzle.
//
// The looks and the presses arrive on two roads and are not ordered exactly against each other:
// a press fed before a look was taken by the server after the look before that one began. So a
// press is given the selected clue of the looks that come before it, and these rules cover the
// rest:
// - A click may change the selected clue: the keys after it wait for a look begun at least
//   kSettleMs after the click arrived (the game has drawn the new selection by then), or, while
//   the looks show no clue selected, kPatienceMs.
// - A word's last letter makes the game drop its selection (or, the puzzle's last, leave the
//   puzzle screen), and the look after it may come before the letter itself is fed: such a look
//   is believed from the following look on; keys fed after that go nowhere, as in the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "learn.h"

namespace nimbo::tool {

struct LearnedPuzzle {
  std::string picture_key;  // of its first display
  std::vector<LearnedClue> clues;
};

class LiveLearner {
 public:
  // How long after a click the game surely shows what the click selected; and how long a click
  // may seem to have selected nothing before that is believed.
  static constexpr uint32_t kSettleMs = 150;
  static constexpr uint32_t kPatienceMs = 1500;

  // A press, with the time it arrived (ms, the caller's clock).
  void Clicked(uint32_t arrived_ms);
  // A letter, or '.' for Backspace.
  void Typed(char key);
  // A look that began at `began_ms` (the same clock).
  void Looked(const GameLook& look, uint32_t began_ms);
  // The session is over: the puzzle under way counts with the clues answered so far.
  void Finish();

  // The puzzles left for another screen (and, after Finish, the one under way).
  const std::vector<LearnedPuzzle>& puzzles() const { return puzzles_; }

 private:
  void Apply(char key);
  void CloseClue();
  void EndPuzzle();

  std::optional<LearnedPuzzle> puzzle_;  // on the puzzle screen since its first display
  bool leaving_ = false;                 // the last look saw another screen
  std::vector<LearnedPuzzle> puzzles_;
  std::string selected_;  // the selected clue line as the looks tell it
  int looks_ = 0;
  std::optional<int> none_since_;     // the first look since selected_ that saw no selection
  std::optional<uint32_t> click_ms_;  // a click whose effect no look has seen yet
  std::string held_;                  // keys waiting for that look
  LearnedClue current_;               // the clue being typed
};

}  // namespace nimbo::tool
