/*
 * Runs the practice crossword game: it turns clicks, key presses and ticks into screen changes and
 * counts in stats_. A click goes to the overlay's button if an overlay shows, otherwise by screen:
 * selection tiles start a puzzle, puzzle clicks go through ClickPuzzle to the board, reveal, done,
 * list markers and clue lines, and end-screen clicks go through ClickEnd. Typing fills the
 * selected word cell by cursor; a word typed to its end is checked, locked when right, and counted
 * toward the next overlay. Leaving a screen goes through Begin, which completes at once or records
 * a transition that Tick completes after leave_ms; until then clicks and keys do nothing.
 * Per-puzzle state is reset by StartPuzzle and indexed row * size + col.
 */
#include "practice/game.h"

#include <algorithm>
#include <string_view>

#include "gfx/geometry.h"

namespace nimbo::practice {

namespace {

// Virtual-key codes of the letter keys equal the uppercase ASCII letters, so TypeLetter stores the
// code itself as the letter.
bool IsLetterKey(uint16_t vk) {
  return vk >= 'A' && vk <= 'Z';
}

}  // namespace

const Theme& Game::theme() const {
  // Built once and kept for the program's life, so the returned reference stays valid when the
  // options carry no theme.
  static const Theme kOwnLook;
  return options_.theme ? *options_.theme : kOwnLook;
}

Game::Game(GameOptions options)
    : options_(options), random_(options.seed * 2654435761u + 1u), solved_(Puzzles().size(), false) {}

const Crossword* Game::puzzle() const {
  // Null until the first StartPuzzle; the puzzle-screen methods below dereference it unchecked
  // because that screen is only reached after a puzzle is started.
  return puzzle_ >= 0 ? &Puzzles()[static_cast<size_t>(puzzle_)] : nullptr;
}

uint32_t Game::NextRandom() {
  // xorshift32: the same seed gives the same overlays on every run.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return random_;
}

void Game::MouseMove(Point page) {
  pointer_ = page;
}

void Game::Tick(uint32_t now_ms) {
  // The first Tick fixes the start of play_ms.
  if (!start_ms_) start_ms_ = now_ms;
  now_ms_ = now_ms;
  stats_.play_ms = static_cast<uint32_t>(now_ms - *start_ms_);
  // The unsigned difference stays below half the range once now has reached loading_until_, even
  // across a wrap: until 0xFFFFFF00 and now 0x10 give 0x110, so loading ends.
  if (screen_ == ScreenId::kLoading && now_ms - loading_until_ < 0x80000000u) screen_ = ScreenId::kPuzzle;
  // While leaving, the auto-finish timer is neither started nor reset.
  if (leaving()) {
    if (now_ms - transition_start_ >= options_.leave_ms) Complete(transition_);
    return;
  }
  // full_since_ counts only time the board is full, visible and uncovered; full at 10000 ms with
  // auto_finish_ms 4000 finishes at the first Tick at or after 14000.
  if (screen_ != ScreenId::kPuzzle || overlay_ != OverlayKind::kNone || !BoardFull()) {
    full_since_.reset();
  } else if (!full_since_) {
    full_since_ = now_ms;
  } else if (options_.auto_finish_ms > 0 && now_ms - *full_since_ >= options_.auto_finish_ms) {
    FinishPuzzle();
  }
}

void Game::Click(Point page) {
  // Each click adds to clicks and to exactly one of the kinds (cells, clues, bonuses, buttons,
  // tiles, nothing) in the branches below.
  pointer_ = page;
  ++stats_.clicks;
  if (leaving()) {
    ++stats_.clicks_on_nothing;
    ++stats_.clicks_while_leaving;
    return;
  }
  // An overlay swallows every click; only its button does anything.
  if (overlay_ != OverlayKind::kNone) {
    if (PointInRect(OverlayButtonRect(overlay_), page)) {
      ++stats_.clicks_on_buttons;
      ++stats_.overlays_closed;
      Begin(Transition::kCloseOverlay);
    } else {
      ++stats_.clicks_on_nothing;
    }
    return;
  }
  switch (screen_) {
    case ScreenId::kSelection:
      for (int i = 0; i < puzzle_count(); ++i) {
        if (PointInRect(TileRect(i), page)) {
          ++stats_.clicks_on_tiles;
          StartPuzzle(i);
          return;
        }
      }
      ++stats_.clicks_on_nothing;
      return;
    case ScreenId::kLoading:
      ++stats_.clicks_on_nothing;
      ++stats_.clicks_while_leaving;
      return;
    case ScreenId::kPuzzle:
      ClickPuzzle(page);
      return;
    case ScreenId::kEnd:
      ClickEnd(page);
      return;
  }
}

void Game::KeyDown(uint16_t vk) {
  // Keys act only on the puzzle screen with no overlay and no pending transition.
  if (overlay_ != OverlayKind::kNone || screen_ != ScreenId::kPuzzle || leaving()) return;
  if (vk == kVkBack) {
    Backspace();
  } else if (IsLetterKey(vk)) {
    TypeLetter(static_cast<char>(vk));
  }
}

void Game::OpenPuzzle(int index) {
  // StartPuzzle may choose the loading screen; it is overridden here.
  StartPuzzle(index);
  screen_ = ScreenId::kPuzzle;
}

void Game::StartPuzzle(int index) {
  // Clearing a pending transition keeps a later Tick from completing it on the new puzzle.
  transition_ = Transition::kNone;
  const Crossword& p = Puzzles()[static_cast<size_t>(index)];
  puzzle_ = index;
  const auto cells = static_cast<size_t>(p.size() * p.size());
  letters_.assign(cells, 0);
  locked_.assign(cells, false);
  collected_.assign(p.bonuses().size(), false);
  selected_ = -1;
  cursor_ = 0;
  wrong_word_ = -1;
  offsets_[0] = offsets_[1] = 0;
  ++stats_.puzzles_opened;
  if (options_.loading_ms > 0) {
    screen_ = ScreenId::kLoading;
    // Measured from the last Tick's time, so loading lasts loading_ms of game time.
    loading_until_ = now_ms_ + options_.loading_ms;
  } else {
    screen_ = ScreenId::kPuzzle;
  }
}

void Game::ShowEnd(EndVariant variant) {
  transition_ = Transition::kNone;
  screen_ = ScreenId::kEnd;
  end_variant_ = variant;
  // The button positions on show; ClickEnd removes some as they are pressed.
  end_buttons_ = EndButtons(variant);
}

void Game::ShowSelection() {
  screen_ = ScreenId::kSelection;
}

void Game::ShowLoading() {
  screen_ = ScreenId::kLoading;
  loading_until_ = now_ms_ + options_.loading_ms;
}

void Game::ShowOverlay(OverlayKind kind) {
  overlay_ = kind;
  // Only a real overlay kind counts as shown; kNone just hides one.
  if (kind != OverlayKind::kNone) ++stats_.overlays_shown;
}

void Game::MarkSolved(int index, bool solved) {
  solved_[static_cast<size_t>(index)] = solved;
}

Point Game::Origin() const {
  // An overlay takes precedence over every screen's own origin.
  if (overlay_ != OverlayKind::kNone) return kHomeIconCentre;
  switch (screen_) {
    case ScreenId::kSelection:
      return kSelectionOrigin;
    case ScreenId::kPuzzle:
      return kPuzzleOrigin;
    case ScreenId::kEnd:
      return EndOrigin(end_variant_);
    case ScreenId::kLoading:
      break;
  }
  return kHomeIconCentre;
}

// ---- Puzzle screen --------------------------------------------------------------------------

char Game::Letter(int row, int col) const {
  // Block cells and the no-puzzle case read as 0, the same as an empty cell.
  const Crossword* p = puzzle();
  if (!p || p->IsBlock(row, col)) return 0;
  return letters_[static_cast<size_t>(row * p->size() + col)];
}

bool Game::Locked(int row, int col) const {
  const Crossword* p = puzzle();
  if (!p || p->IsBlock(row, col)) return false;
  return locked_[static_cast<size_t>(row * p->size() + col)];
}

bool Game::BoardFull() const {
  const Crossword* p = puzzle();
  if (!p) return false;
  for (int r = 0; r < p->size(); ++r) {
    for (int c = 0; c < p->size(); ++c) {
      if (!p->IsBlock(r, c) && Letter(r, c) == 0) return false;
    }
  }
  return true;
}

bool Game::WordSolved(int word) const {
  // A word counts solved once every cell is locked, including cells locked by crossing words, so
  // it can become solved without being typed.
  const Word& w = puzzle()->words()[static_cast<size_t>(word)];
  for (int i = 0; i < w.length; ++i) {
    if (!Locked(w.RowAt(i), w.ColAt(i))) return false;
  }
  return true;
}

int Game::Half(int word) const {
  return puzzle()->words()[static_cast<size_t>(word)].direction == Direction::kAcross ? 0 : 1;
}

const std::vector<int>& Game::List(int half) const {
  return half == 0 ? puzzle()->across() : puzzle()->down();
}

int Game::ListSize(int half) const {
  return puzzle() ? static_cast<int>(List(half).size()) : 0;
}

// 51 shows when the list is scrolled past its start, 52 when entries lie beyond the three shown: 5
// clues at offset 2 show 51 only, since 2 + 3 is not below 5.
bool Game::MarkerShown(int marker, int half) const {
  if (!puzzle()) return false;
  if (marker == 51) return offsets_[half] > 0;
  return offsets_[half] + 3 < ListSize(half);
}

int32_t Game::LineShift(int half) const {
  // With both markers shown the shifts cancel to 0.
  return (MarkerShown(51, half) ? -5 : 0) + (MarkerShown(52, half) ? 5 : 0);
}

int Game::WordOnLine(int line) const {
  if (!puzzle()) return -1;
  const int half = line / 3;
  const int index = offsets_[half] + line % 3;
  return index < ListSize(half) ? List(half)[static_cast<size_t>(index)] : -1;
}

void Game::ScrollTo(int word) {
  // Moves the three-line window the least needed to show the word: offset 0 and index 4 give
  // offset 2.
  const int half = Half(word);
  const auto& list = List(half);
  const int index = static_cast<int>(std::find(list.begin(), list.end(), word) - list.begin());
  if (index < offsets_[half]) offsets_[half] = index;
  if (index >= offsets_[half] + 3) offsets_[half] = index - 2;
}

void Game::Select(int word) {
  selected_ = word;
  cursor_ = 0;
  wrong_word_ = -1;
  ScrollTo(word);
}

void Game::Deselect() {
  selected_ = -1;
  cursor_ = 0;
}

void Game::ClickPuzzle(Point page) {
  const Crossword& p = *puzzle();
  for (int r = 0; r < p.size(); ++r) {
    for (int c = 0; c < p.size(); ++c) {
      // The grid lines right of and below a cell count as the cell.
      const Rect cell = CellRect(p, r, c);
      // Board cells are tested first, so they win over any button or clue rectangle that overlaps
      // them.
      if (PointInRect({cell.left, cell.top, cell.right + 2, cell.bottom + 2}, page)) {
        ClickBoard(r, c);
        return;
      }
    }
  }
  if (PointInRect(RevealButtonRect(), page)) {
    // Reveal needs a selected word; it writes the solution letters, locks them and drops the
    // selection.
    if (selected_ < 0) {
      ++stats_.clicks_on_nothing;
      return;
    }
    ++stats_.clicks_on_buttons;
    const Word& w = p.words()[static_cast<size_t>(selected_)];
    for (int i = 0; i < w.length; ++i) {
      letters_[static_cast<size_t>(w.RowAt(i) * p.size() + w.ColAt(i))] = p.Solution(w.RowAt(i), w.ColAt(i));
    }
    LockWord(selected_);
    ++stats_.words_revealed;
    Deselect();
    return;
  }
  if (PointInRect(DoneButtonRect(), page)) {
    // Done acts only on a full board; whether its letters are right is judged in FinishPuzzle.
    if (BoardFull()) {
      ++stats_.clicks_on_buttons;
      FinishPuzzle();
    } else {
      ++stats_.clicks_on_nothing;
    }
    return;
  }
  for (int half = 0; half < 2; ++half) {
    for (int marker : {51, 52}) {
      // The shown test keeps the offset in range: 51 shows only above 0 and 52 only while entries
      // remain below.
      if (MarkerShown(marker, half) && PointInRect(MarkerRect(marker, half), page)) {
        ++stats_.clicks_on_buttons;
        offsets_[half] += marker == 51 ? -1 : 1;
        return;
      }
    }
  }
  for (int line = 0; line < 6; ++line) {
    const int word = WordOnLine(line);
    // The clue's hit area is its drawn line shifted by the half's markers and grown by 4 pixels;
    // solved words cannot be selected.
    if (word >= 0 && PointInRect(GrowRect(ClueLineRect(line, LineShift(line / 3)), 4), page) &&
        !WordSolved(word)) {
      ++stats_.clicks_on_clues;
      Select(word);
      return;
    }
  }
  ++stats_.clicks_on_nothing;
}

void Game::ClickBoard(int row, int col) {
  const Crossword& p = *puzzle();
  // Block cells can carry bonuses; one click collects the first uncollected bonus at the cell, so
  // several bonuses on one cell take one click each.
  if (p.IsBlock(row, col)) {
    bool collected_here = false;
    for (size_t i = 0; i < p.bonuses().size(); ++i) {
      const Bonus& b = p.bonuses()[i];
      if (b.row != row || b.col != col) continue;
      if (collected_[i]) {
        collected_here = true;
        continue;
      }
      ++stats_.clicks_on_bonuses;
      collected_[i] = true;
      const std::string_view kind = b.kind;
      // Kinds other than "star" and "tiki" all count as multipleobjs.
      ++(kind == "star" ? stats_.stars : kind == "tiki" ? stats_.tikis : stats_.multipleobjs);
      return;
    }
    ++stats_.clicks_on_nothing;
    if (collected_here) ++stats_.bonus_reclicks;
    return;
  }
  const int across = p.WordAt(row, col, Direction::kAcross);
  const int down = p.WordAt(row, col, Direction::kDown);
  if (selected_ >= 0 && (selected_ == across || selected_ == down)) {
    ++stats_.clicks_on_cells;
    // A second click on the selected word turns to the other direction, when there is one.
    const int other = selected_ == across ? down : across;
    if (other >= 0 && !WordSolved(other)) Select(other);
    return;
  }
  // Across is preferred when both words are open.
  for (int word : {across, down}) {
    if (word >= 0 && !WordSolved(word)) {
      ++stats_.clicks_on_cells;
      Select(word);
      return;
    }
  }
  // A cell whose crossing words are all solved clears the selection.
  Deselect();
  ++stats_.clicks_on_nothing;
}

void Game::TypeLetter(char letter) {
  if (selected_ < 0) return;
  const Crossword& p = *puzzle();
  const Word& w = p.words()[static_cast<size_t>(selected_)];
  ++stats_.letters_typed;
  wrong_word_ = -1;
  // cursor_ is below the word's length here, since reaching the length calls FinishWord, which
  // sets it back to 0.
  const auto cell = static_cast<size_t>(w.RowAt(cursor_) * p.size() + w.ColAt(cursor_));
  // A letter of a solved crossing word stays; the cursor moves on as if it had been typed.
  if (!locked_[cell]) letters_[cell] = letter;
  if (++cursor_ == w.length) FinishWord();
}

void Game::Backspace() {
  if (selected_ < 0) return;
  const Crossword& p = *puzzle();
  const Word& w = p.words()[static_cast<size_t>(selected_)];
  ++stats_.backspaces;
  wrong_word_ = -1;
  auto cell = [&](int i) { return static_cast<size_t>(w.RowAt(i) * p.size() + w.ColAt(i)); };
  // A letter under the cursor is cleared in place; only an empty or locked cell moves the cursor
  // back: "CA" typed into a three-letter word with the cursor on the empty third cell clears the A
  // at index 1.
  if (!locked_[cell(cursor_)] && letters_[cell(cursor_)] != 0) {
    letters_[cell(cursor_)] = 0;
    return;
  }
  if (cursor_ == 0) return;
  --cursor_;
  if (!locked_[cell(cursor_)]) letters_[cell(cursor_)] = 0;
}

void Game::FinishWord() {
  const Crossword& p = *puzzle();
  const Word& w = p.words()[static_cast<size_t>(selected_)];
  bool right = true;
  // Every cell is compared, locked ones included, against the answer as typed.
  for (int i = 0; i < w.length; ++i) right = right && Letter(w.RowAt(i), w.ColAt(i)) == w.answer[i];
  if (right) {
    LockWord(selected_);
    ++stats_.words_right;
    Deselect();
  } else {
    // The wrong word stays selected with its letters; typing starts over at its first cell.
    ++stats_.words_wrong;
    wrong_word_ = selected_;
    cursor_ = 0;
  }
  // Right and wrong words both count toward the next overlay.
  WordTyped();
}

void Game::LockWord(int word) {
  const Crossword& p = *puzzle();
  const Word& w = p.words()[static_cast<size_t>(word)];
  for (int i = 0; i < w.length; ++i) locked_[static_cast<size_t>(w.RowAt(i) * p.size() + w.ColAt(i))] = true;
}

void Game::WordTyped() {
  // With overlay_every_words 8, the eighth word typed to its end brings an overlay and restarts
  // the count.
  if (options_.overlay_every_words <= 0 || ++words_since_overlay_ < options_.overlay_every_words) return;
  words_since_overlay_ = 0;
  // Picks one of kinds 1 to 3 from the seeded sequence, so runs with one seed repeat.
  ShowOverlay(static_cast<OverlayKind>(1 + NextRandom() % 3));
}

void Game::FinishPuzzle() {
  const Crossword& p = *puzzle();
  bool right = true;
  for (int r = 0; r < p.size(); ++r) {
    for (int c = 0; c < p.size(); ++c) right = right && (p.IsBlock(r, c) || Letter(r, c) == p.Solution(r, c));
  }
  if (right) {
    ++stats_.puzzles_solved;
    solved_[static_cast<size_t>(puzzle_)] = true;
  } else {
    ++stats_.puzzles_with_errors;
  }
  selected_ = -1;
  full_since_.reset();
  // End variants cycle by the number of finishes: the first finish gets variant 0, the next
  // variant 1, and so on.
  next_variant_ = static_cast<EndVariant>(finishes_++ % kEndVariantCount);
  Begin(Transition::kToEnd);
}

void Game::Begin(Transition transition) {
  // With leave_ms 0 the move happens now; otherwise Tick completes it once leave_ms has passed.
  if (options_.leave_ms == 0) {
    Complete(transition);
    return;
  }
  transition_ = transition;
  transition_start_ = now_ms_;
}

void Game::Complete(Transition transition) {
  // Cleared first so leaving() is false during and after the move.
  transition_ = Transition::kNone;
  switch (transition) {
    case Transition::kToEnd:
      ShowEnd(next_variant_);
      return;
    case Transition::kToSelection:
      ShowSelection();
      return;
    case Transition::kToNextPuzzle:
      // When every puzzle is solved, the player goes to the selection screen.
      if (const int next = NextUnsolved(); next >= 0) {
        StartPuzzle(next);
      } else {
        ShowSelection();
      }
      return;
    case Transition::kCloseOverlay:
      overlay_ = OverlayKind::kNone;
      return;
    case Transition::kNone:
      return;
  }
}

// ---- End screen -----------------------------------------------------------------------------

int Game::NextUnsolved() const {
  // Searches circularly from the puzzle after the current one and checks the current one last: 4
  // puzzles at index 2 check 3, 0, 1, 2. With no puzzle open it starts after 0; with no puzzles
  // the loop is empty and -1 returns without a modulo by zero.
  const int n = puzzle_count();
  for (int k = 1; k <= n; ++k) {
    const int i = (std::max(puzzle_, 0) + k) % n;
    if (!solved_[static_cast<size_t>(i)]) return i;
  }
  return -1;
}

void Game::ClickEnd(Point page) {
  // Positions 5, 7 and 9 only count and stay on this screen; 11 goes on to the next unsolved
  // puzzle and every other position to the selection screen.
  for (int position : end_buttons_) {
    if (!PointInRect(EndButtonRect(end_variant_, position), page)) continue;
    ++stats_.clicks_on_buttons;
    switch (position) {
      case 5:
        ++stats_.bonuses_claimed;
        break;
      case 7:
        ++stats_.ratings;
        break;
      case 9:
        ++stats_.prizes;
        break;
      case 11:
        Begin(Transition::kToNextPuzzle);
        return;
      default:  // 10 (puzzle list) and 46 (play again)
        Begin(Transition::kToSelection);
        return;
    }
    // The bonus, rating and prize buttons go away once pressed.
    end_buttons_.erase(std::find(end_buttons_.begin(), end_buttons_.end(), position));
    return;
  }
  ++stats_.clicks_on_nothing;
}

}  // namespace nimbo::practice
