#include "input/executor.h"

#include <string>

#include "gfx/geometry.h"
#include "platform/waits.h"
#include "screen/windows.h"

namespace nimbo {

namespace {

constexpr ActionCode kPlayAgain = 46;         // the button that starts another game
constexpr uint32_t kActionPauseFactor = 301;  // x PlaySpeed, between two actions of one list

// Where code 58 checks that the game's answer field is inside the window, from the origin.
constexpr Rect kTypeCheckOffsets{-476, 36, -464, 48};

}  // namespace

bool Executor::Execute(const std::vector<ActionCode>& actions) {
  if (!game_.IsGameFound() || IsPrimaryButtonDown(io_.input) || actions.empty()) return true;

  platform::WindowSystem& ws = io_.windows;
  for (size_t i = 0; i < actions.size(); ++i) {
    const ActionCode c = actions[i];
    // Each of these ends the list; the remaining codes are dropped, not deferred. The flags are
    // read afresh for every code: a handler run inside the pause may have changed them.
    if (!play_.AutoPlayOn) break;
    if (!settings_.AlwaysPlayAgain && c == kPlayAgain && !play_.PlayHintMode) break;
    if (!IsGameInFront(ws, game_)) break;

    // Read for every code as well: a scan run inside the pause may have moved the game.
    const platform::WindowHandle window = game_.handle;
    const Point origin = game_.origin;
    if (c == kTypeAnswer) {
      const Point check = RectCenter(RectAt(origin, kTypeCheckOffsets));
      // The leading full stop types one Backspace before the answer's letters.
      if (PointInWindow(ws, window, check.x, check.y)) {
        std::string text = ".";  // built in two steps: GCC 12 warns falsely on "." + string
        text += play_.AnswerText();
        TypeText(io_, settings_, window, text);
      }
      break;
    }
    if (c == kClickAnswerPoint) {
      const Point p = play_.AnswerPoint();
      const bool no_answer = p == kNoAnswer || p == Point{0, 0};
      if (!no_answer && PointInWindow(ws, window, p.x - 3, p.y - 3) &&
          PointInWindow(ws, window, p.x + 3, p.y + 3)) {
        ClickAt(io_, window, p.x, p.y);
      }
      // Clicked or not, the next decision on the puzzle screen asks the solver again.
      if (scan_.ScreenLayout == layout::kPuzzle) play_.AnswerRequested = true;
    } else if (c >= 0 && c < kActionRectCount) {
      const Rect& r = game_.ActionRects[static_cast<size_t>(c)];
      if (PointInWindow(ws, window, r.left, r.top) && PointInWindow(ws, window, r.right, r.bottom)) {
        ClickRandomInRect(io_, window, r);
      }
    }

    if (i + 1 < actions.size())
      PumpWait(io_.clock, io_.pump, static_cast<uint32_t>(settings_.PlaySpeed) * kActionPauseFactor);
  }
  return true;
}

}  // namespace nimbo
