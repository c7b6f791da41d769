// The practice game's rules: which screen shows, what a click or a key does, and the score.
// It knows nothing of windows or pixels; draw.h paints it and browser.h puts it on a desktop.
// Points are page coordinates at 100 % zoom; time comes in through Tick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "practice/layout.h"
#include "practice/puzzles.h"
#include "practice/theme.h"

namespace nimbo::practice {

enum class ScreenId : uint8_t { kSelection, kLoading, kPuzzle, kEnd };

struct GameOptions {
  uint32_t seed = 1;  // chooses the overlay kinds
  // An overlay covers the game after every this many words typed to the end (right or wrong);
  // 0 never.
  int overlay_every_words = 8;
  // The loading screen shown before a puzzle (only the home icon is visible); 0 skips it.
  uint32_t loading_ms = 800;
  // A full board that nobody ends with the done button ends by itself after this long; 0 never.
  // (A player who types the last letter expects the puzzle to end; the done button is quicker.)
  uint32_t auto_finish_ms = 4000;
  // A screen being left (a finished puzzle, the end screen, a closed overlay) stays this long
  // without its buttons while the next one loads; 0 leaves at once. The live game's screens take
  // seconds to animate away; a program that looks only every few seconds must still see each one
  // go, so this is longer than the slowest look (some 3 s) and a click.
  uint32_t leave_ms = 4000;
  // The look it is drawn with; none: its own.
  std::shared_ptr<const Theme> theme;
};

struct GameStats {
  int puzzles_opened = 0;
  int puzzles_solved = 0;       // finished with every letter right
  int puzzles_with_errors = 0;  // finished with a wrong letter left on the board
  int words_right = 0;          // typed to the end and right
  int words_wrong = 0;          // typed to the end and wrong
  int words_revealed = 0;       // filled by the reveal button
  int letters_typed = 0;
  int backspaces = 0;
  // Every click, and what it fell on. The kinds add up to `clicks`; the ones that did nothing
  // add up to `clicks_on_nothing`.
  int clicks = 0;
  int clicks_on_cells = 0;       // a letter cell of the board
  int clicks_on_clues = 0;       // a clue line, selecting its word
  int clicks_on_bonuses = 0;     // a bonus object, collected
  int clicks_on_buttons = 0;     // a button or marker that did its job
  int clicks_on_tiles = 0;       // a puzzle of the selection screen
  int clicks_on_nothing = 0;     // also a click that the game ignores (done before the board is full)
  int bonus_reclicks = 0;        // of those: a bonus object already collected
  int clicks_while_leaving = 0;  // of those: the screen was being left or loading
  int stars = 0;
  int tikis = 0;
  int multipleobjs = 0;
  int overlays_shown = 0;
  int overlays_closed = 0;
  int bonuses_claimed = 0;  // end screen, position 5
  int ratings = 0;          // end screen, position 7
  int prizes = 0;           // end screen, position 9
  int zoom_resets = 0;      // Ctrl+0 in the browser
  uint64_t play_ms = 0;     // time since the first Tick
  int BonusObjects() const { return stars + tikis + multipleobjs; }
};

// Virtual-key codes the game reacts to.
constexpr uint16_t kVkBack = 0x08;

class Game {
 public:
  explicit Game(GameOptions options = {});

  // Player input. Click is a press and release of the primary button at one point.
  void MouseMove(Point page);
  void Click(Point page);
  void KeyDown(uint16_t vk);
  void Tick(uint32_t now_ms);
  void NoteZoomReset() { ++stats_.zoom_resets; }
  // The look to draw with: the options' theme, or an empty one.
  const Theme& theme() const;

  // Jumps straight to a screen, for tests, shots and reference cuts.
  void OpenPuzzle(int index);  // without the loading screen
  void ShowEnd(EndVariant variant);
  void ShowSelection();
  void ShowLoading();  // the loading screen before the current puzzle
  void ShowOverlay(OverlayKind kind);
  void MarkSolved(int index, bool solved);

  // What the game shows.
  ScreenId screen() const { return screen_; }
  OverlayKind overlay() const { return overlay_; }
  Point pointer() const { return pointer_; }
  const GameStats& stats() const { return stats_; }
  int puzzle_index() const { return puzzle_; }
  const Crossword* puzzle() const;
  bool solved(int index) const { return solved_[static_cast<size_t>(index)]; }
  int puzzle_count() const { return static_cast<int>(solved_.size()); }

  // Puzzle screen.
  char Letter(int row, int col) const;  // 0 when empty
  bool Locked(int row, int col) const;
  bool BoardFull() const;
  int selected_word() const { return selected_; }  // index into words(), or -1
  int cursor() const { return cursor_; }           // letter index within the selected word
  int wrong_word() const { return wrong_word_; }   // the word last typed wrong, while unchanged
  bool WordSolved(int word) const;
  bool BonusCollected(int index) const { return collected_[static_cast<size_t>(index)]; }
  // The three shown clues of a half (0 across, 1 down) start at this index of its list.
  int ListOffset(int half) const { return offsets_[half]; }
  int ListSize(int half) const;
  // What the markers of a half say: lines drawn 5 pixels higher (51) and lower (52).
  bool MarkerShown(int marker, int half) const;
  int32_t LineShift(int half) const;
  // The word shown on clue line `line` (0..5), or -1 when the line is empty.
  int WordOnLine(int line) const;

  // End screen.
  EndVariant end_variant() const { return end_variant_; }
  const std::vector<int>& end_buttons() const { return end_buttons_; }

  // The screen on show is being left: its buttons are gone.
  bool leaving() const { return transition_ != Transition::kNone; }

  // Origin of the screen on show in page coordinates: the centre of its anchor picture, or the
  // home icon's centre while the loading screen or an overlay shows.
  Point Origin() const;

 private:
  enum class Transition : uint8_t { kNone, kToEnd, kToSelection, kToNextPuzzle, kCloseOverlay };
  void Begin(Transition transition);
  void Complete(Transition transition);
  void StartPuzzle(int index);
  void ClickPuzzle(Point page);
  void ClickBoard(int row, int col);
  void ClickEnd(Point page);
  void Select(int word);
  void Deselect();
  void TypeLetter(char letter);
  void Backspace();
  void FinishWord();
  void LockWord(int word);
  void WordTyped();
  void FinishPuzzle();
  void ScrollTo(int word);
  int Half(int word) const;
  const std::vector<int>& List(int half) const;
  int NextUnsolved() const;
  uint32_t NextRandom();

  GameOptions options_;
  GameStats stats_;
  ScreenId screen_ = ScreenId::kSelection;
  OverlayKind overlay_ = OverlayKind::kNone;
  Point pointer_{-1, -1};
  std::optional<uint32_t> start_ms_;
  uint32_t now_ms_ = 0;
  uint32_t loading_until_ = 0;
  std::optional<uint32_t> full_since_;
  Transition transition_ = Transition::kNone;
  uint32_t transition_start_ = 0;
  EndVariant next_variant_ = EndVariant::kLeft;
  uint32_t random_;
  std::vector<bool> solved_;
  int finishes_ = 0;

  int puzzle_ = -1;
  std::vector<char> letters_;
  std::vector<bool> locked_;
  std::vector<bool> collected_;
  int selected_ = -1;
  int cursor_ = 0;
  int wrong_word_ = -1;
  int offsets_[2] = {0, 0};
  int words_since_overlay_ = 0;

  EndVariant end_variant_ = EndVariant::kLeft;
  std::vector<int> end_buttons_;
};

}  // namespace nimbo::practice
