#include "engine/decision.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "gfx/geometry.h"
#include "questions/clue_lines.h"

namespace nimbo {

namespace {

// State positions the decision presses; 47 and above are never pressed.
constexpr size_t kPressablePositions = 47;
// Percentage of a screen line's tokens that a stored signature must hold.
constexpr int32_t kAnswerThreshold = 70;

// The integer at the start of `s` as atoi reads it: blanks, an optional sign, digits; 0 when
// there are none. Saturates instead of overflowing.
int32_t LeadingInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = std::min(value * 10 + (s[i] - '0'), kLimit);
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

enum class PositionKind { kNone, kStar, kTiki, kMultipleObj };

PositionKind KindOf(std::string_view value) {
  if (value == "star") return PositionKind::kStar;
  if (value == "tiki") return PositionKind::kTiki;
  if (value == "multipleobj") return PositionKind::kMultipleObj;
  return PositionKind::kNone;
}

// position + origin when it lies inside `board` (edges included). Added in 64 bits, since a
// record's position is whatever the file holds.
std::optional<Point> OnBoard(Point position, Point origin, const Rect& board) {
  const int64_t x = int64_t{position.x} + origin.x;
  const int64_t y = int64_t{position.y} + origin.y;
  if (x < board.left || x > board.right || y < board.top || y > board.bottom) return std::nullopt;
  return Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

}  // namespace

Point ParsePosition(std::string_view line) {
  if (line.empty() || line.front() != '(') return kNoAnswer;
  std::string text;
  for (const char c : line) {
    if (c != '(' && c != ')') text += c;
  }
  const int32_t x = LeadingInteger(text);
  const size_t comma = text.find(',');
  const int32_t y = comma == std::string::npos ? x : LeadingInteger(std::string_view(text).substr(comma + 1));
  return {x, y};
}

Engine::Engine(PlayState& play, const ScanResults& scan, const QuestionDb& questions,
               platform::Threads& threads, IndexPicker pick_index)
    : play_(play), scan_(scan), questions_(questions), threads_(threads), pick_index_(std::move(pick_index)) {
  play_.ClearAnswer();
}

Engine::~Engine() {
  WaitForSolver();
}

void Engine::WaitForSolver() {
  if (worker_.joinable()) worker_.join();
}

bool Engine::ChangeCheck() {
  const ScanResults& scan = scan_;
  PlayState& play = play_;
  // Every condition is evaluated, so that SettingsChanged is lowered on every call.
  const bool key_changed = scan.PuzzleKey != start_.PuzzleKey;
  const bool state_changed = start_state_ != current_state_;
  const bool settings_changed = play.SettingsChanged.exchange(false);
  const bool answer_requested = play.AnswerRequested && scan.ScreenLayout == layout::kPuzzle;
  const size_t start_records = start_.records ? start_.records->list->size() : 0;
  const bool records_changed = start_records != questions_.size();
  const bool lines_changed = current_clue_lines_ != start_.ClueLines;
  // The selection moving to another line of the same clue list is a new question: without this
  // a run made before the selection settled would be the last one.
  const bool selection_changed = current_clue_selected_ != start_.ClueLineSelected;
  return key_changed || state_changed || settings_changed || answer_requested || records_changed ||
         lines_changed || selection_changed;
}

std::vector<ActionCode> Engine::Decide(const StateString& state) {
  PlayState& play = play_;
  const ScanResults& scan = scan_;

  if (!play.SolverBusy.load(std::memory_order_acquire)) {
    current_state_ = state;
    current_clue_lines_ = scan.ClueLines;
    current_clue_selected_ = scan.ClueLineSelected;
  }
  const bool changed = ChangeCheck();

  // A visible button wins over the board; the lowest position first.
  const size_t pressable = std::min(state.size(), kPressablePositions);
  for (size_t n = 0; n < pressable; ++n) {
    if (state[n] != 'X') continue;
    start_state_.clear();  // so that the next call sees a change
    play.ClearAnswer();
    return {static_cast<ActionCode>(n)};
  }

  // A blank cell is clicked only while no word of the board is highlighted.
  if (!scan.BlankCells.empty() && scan.HighlightCenters.empty()) {
    play.ClueUnanswered = false;
    play.SetAnswerPoint(scan.BlankCells.front());
    return {kClickAnswerPoint};
  }
  if (!scan.PickPoints.empty()) {
    const size_t count = std::min<size_t>(scan.PickPoints.size(), std::numeric_limits<int32_t>::max());
    const int32_t k = pick_index_(static_cast<int32_t>(count));
    play.SetAnswerPoint(scan.PickPoints[static_cast<size_t>(k)]);
    return {kClickAnswerPoint};
  }

  if (changed && !play.SolverBusy.load(std::memory_order_acquire)) StartSolverRun();

  const Point answer = play.AnswerPoint();
  if (answer.x >= 0 && answer.y >= 0) return {kClickAnswerPoint};
  if (answer == kTypedAnswer) return {kTypeAnswer};
  return {};
}

void Engine::StartSolverRun() {
  const ScanResults& scan = scan_;
  PlayState& play = play_;

  start_.PuzzleKey = scan.PuzzleKey;
  start_state_ = current_state_;
  start_.ClueLines = current_clue_lines_;
  start_.ClueLineSelected = current_clue_selected_;
  start_.records = questions_.Indexed();
  start_.ScreenLayout = scan.ScreenLayout;
  start_.BoardRect = scan.BoardRect;
  start_.BoardOrigin = scan.BoardOrigin;

  play.ClearAnswer();
  // The previous run has lowered SolverBusy; its thread is ending or has ended.
  WaitForSolver();
  play.SolverBusy.store(true, std::memory_order_relaxed);
  auto started = threads_.Start([&play, snapshot = start_] { SolverThreadProc(play, snapshot); });
  if (!started) {
    // The start copies now equal the current ones; forget the state's so that the next call
    // still sees a change and tries again.
    start_state_.clear();
    play.SolverBusy.store(false, std::memory_order_relaxed);
    return;
  }
  worker_ = std::move(*started);
}

SolverResult Engine::Solve(const SolverSnapshot& snapshot, std::atomic<bool>& clue_unanswered) {
  clue_unanswered = false;
  SolverResult result;
  if (snapshot.ScreenLayout != layout::kPuzzle || !snapshot.records) return result;

  // The records of this puzzle, in database order, from the index. With none, nothing matches
  // below, but a selected line still counts as unanswered.
  const QuestionList& records = *snapshot.records->list;
  const SignatureIndex& index = snapshot.records->index;
  const std::span<const uint32_t> ids =
      snapshot.PuzzleKey.empty() ? std::span<const uint32_t>() : index.RecordsOfKey(snapshot.PuzzleKey);

  // Typed answers. A match on a line that is not selected takes nothing, so only selected
  // lines are compared; the first similar record of the first line that has one wins. The
  // index lets through exactly the records the comparison accepts.
  const auto& lines = snapshot.ClueLines;
  const auto& selected = snapshot.ClueLineSelected;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i >= selected.size() || !selected[i]) continue;
    const auto similar = index.SimilarAmong(ids, lines[i], kAnswerThreshold, snapshot.records->LineAt());
    if (!similar.empty()) {
      result.point = kTypedAnswer;
      result.text = std::string(records[similar.front()].answer);
      return result;
    }
    clue_unanswered = true;
  }

  // Position records: a star takes effect at once, else the first tiki, else the first
  // multipleobj, each only when its point lies on the board.
  std::optional<Point> first_tiki;
  std::optional<Point> first_multiple;
  for (const uint32_t id : ids) {
    const qna r = records[id];
    const PositionKind kind = KindOf(ValuePart(r.question));
    if (kind == PositionKind::kNone) continue;
    const Point position = ParsePosition(r.answer);
    if (position == kNoAnswer) continue;
    const auto w = OnBoard(position, snapshot.BoardOrigin, snapshot.BoardRect);
    if (!w) continue;
    if (kind == PositionKind::kStar) {
      result.point = *w;
      return result;
    }
    auto& first = kind == PositionKind::kTiki ? first_tiki : first_multiple;
    if (!first) first = *w;
  }
  if (first_tiki) {
    result.point = *first_tiki;
  } else if (first_multiple) {
    result.point = *first_multiple;
  }
  return result;
}

void Engine::SolverThreadProc(PlayState& play, const SolverSnapshot& snapshot) {
  SolverResult result = Solve(snapshot, play.ClueUnanswered);
  if (result.text) {
    play.PublishAnswer(result.point, std::move(*result.text));
  } else {
    play.SetAnswerPoint(result.point);
  }
  // Last: the main thread reads the answer once it sees the flag low.
  play.SolverBusy.store(false, std::memory_order_release);
}

}  // namespace nimbo
