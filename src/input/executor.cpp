// The executor: carries out the engine's action list with synthetic input on the game.
#include <string>

#include "gfx/geometry.h"
#include "input/injection.h"
#include "screen/game_screen.h"

namespace nimbo {

namespace {

constexpr ActionCode kPlayAgain = 46;         // the button that starts another game
constexpr uint32_t kActionPauseFactor = 301;  // x PlaySpeed, between two actions of one list

// Where code 58 checks that the game's answer field is inside the window, from the origin.
constexpr Rect kTypeCheckOffsets{-476, 36, -464, 48};

}  // namespace

bool GameScreen::Execute(const std::vector<ActionCode>& actions) {
  Context& ctx = ctx_;
  if (!IsGameFound() || IsPrimaryButtonDown(ctx) || actions.empty()) return true;

  for (size_t i = 0; i < actions.size(); ++i) {
    const ActionCode c = actions[i];
    // Each of these ends the list; the remaining codes are dropped, not deferred.
    if (!ctx.play.AutoPlayOn) break;
    if (!ctx.settings.AlwaysPlayAgain && c == kPlayAgain && !ctx.play.PlayHintMode) break;
    if (!IsGameInFront()) break;

    if (c == kTypeAnswer) {
      const Point check =
          RectCenter({origin.x + kTypeCheckOffsets.left, origin.y + kTypeCheckOffsets.top,
                      origin.x + kTypeCheckOffsets.right, origin.y + kTypeCheckOffsets.bottom});
      // The leading full stop types one Backspace before the answer's letters.
      if (PointInWindow(ctx, window, check.x, check.y)) {
        std::string text = ".";  // built in two steps: GCC 12 warns falsely on "." + string
        text += ctx.play.AnswerText();
        TypeText(ctx, window, text);
      }
      break;
    }
    if (c == kClickAnswerPoint) {
      const Point p = ctx.play.AnswerPoint();
      const bool no_answer = p == kNoAnswer || p == Point{0, 0};
      if (!no_answer && PointInWindow(ctx, window, p.x - 3, p.y - 3) &&
          PointInWindow(ctx, window, p.x + 3, p.y + 3)) {
        ClickAt(ctx, window, p.x, p.y);
      }
      // Clicked or not, the next decision on the puzzle screen asks the solver again.
      if (ctx.scan.ScreenLayout == layout::kPuzzle) ctx.play.AnswerRequested = true;
    } else if (c >= 0 && c < kActionRectCount) {
      const Rect& r = ActionRects[static_cast<size_t>(c)];
      if (PointInWindow(ctx, window, r.left, r.top) && PointInWindow(ctx, window, r.right, r.bottom)) {
        ClickRandomInRect(ctx, window, r);
      }
    }

    if (i + 1 < actions.size())
      PumpWait(ctx, static_cast<uint32_t>(ctx.settings.PlaySpeed) * kActionPauseFactor);
  }
  return true;
}

}  // namespace nimbo
