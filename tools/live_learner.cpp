#include "live_learner.h"

#include "screen/model.h"

namespace nimbo::tool {

void LiveLearner::Clicked(uint32_t arrived_ms) {
  click_ms_ = arrived_ms;
}

void LiveLearner::Typed(char key) {
  if (click_ms_) {
    held_ += key;
    return;
  }
  // A look after the one that first saw no selection was surely taken after that; the key too.
  if (none_since_ && *none_since_ < looks_) return;
  Apply(key);
}

void LiveLearner::Looked(const GameLook& look, uint32_t began_ms) {
  ++looks_;
  if (look.screen_layout == layout::kPuzzle) {
    if (!puzzle_) puzzle_ = LearnedPuzzle{look.picture_key, {}};
    leaving_ = false;
  } else if (look.screen_layout != layout::kNone && puzzle_) {
    // Another screen of the game: the puzzle is over, and the letter that ended it may still be
    // on its way; it is over at the next look.
    if (!leaving_) {
      leaving_ = true;
    } else {
      leaving_ = false;
      EndPuzzle();
    }
  }
  // Too soon after a click to tell what it selected; and a click that seems to have selected
  // nothing may just not be drawn yet on a busy machine.
  if (click_ms_) {
    const auto since_click = static_cast<int32_t>(began_ms - *click_ms_);
    if (since_click < static_cast<int32_t>(kSettleMs)) return;
    if (look.screen_layout == layout::kPuzzle && look.selected.empty() &&
        since_click < static_cast<int32_t>(kPatienceMs))
      return;
  }
  const bool after_click = click_ms_.has_value();
  click_ms_.reset();
  // Only the puzzle screen shows a selection; keys held for a click elsewhere went nowhere.
  if (look.screen_layout != layout::kPuzzle) {
    held_.clear();
    return;
  }
  if (!look.selected.empty()) {
    selected_ = look.selected;
    none_since_.reset();
  } else if (after_click) {
    // The click selected nothing: the keys held for it went nowhere.
    selected_.clear();
    none_since_ = looks_ - 1;
  } else if (!none_since_) {
    none_since_ = looks_;
  }
  const std::string held = std::move(held_);
  held_.clear();
  for (const char key : held) Typed(key);
}

void LiveLearner::Finish() {
  held_.clear();
  click_ms_.reset();
  if (puzzle_) EndPuzzle();
}

void LiveLearner::EndPuzzle() {
  CloseClue();
  puzzles_.push_back(std::move(*puzzle_));
  puzzle_.reset();
  selected_.clear();
  none_since_.reset();
}

void LiveLearner::Apply(char key) {
  if (!puzzle_ || selected_.empty()) return;
  if (selected_ != current_.signature) {
    CloseClue();
    current_.signature = selected_;
  }
  if (key == '.') {
    if (!current_.answer.empty()) current_.answer.pop_back();
  } else {
    current_.answer += static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  }
}

void LiveLearner::CloseClue() {
  if (puzzle_ && !current_.signature.empty() && !current_.answer.empty()) {
    // Typed again later: the last answer stands.
    std::erase_if(puzzle_->clues, [this](const LearnedClue& c) { return c.signature == current_.signature; });
    puzzle_->clues.push_back(current_);
  }
  current_ = {};
}

}  // namespace nimbo::tool
