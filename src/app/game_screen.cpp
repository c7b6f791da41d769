/*
 * Builds the GameScreen from a Context and forwards its calls to a scanner and an executor. Both
 * are given the platform's services, the shared `game` value and the scan state. Execute first
 * tells the scanner about the presses, then runs the executor. Scan clears the engine's answer
 * when the scanner marks it stale.
 */
#include "app/game_screen.h"

#include "screen/windows.h"

namespace nimbo {

namespace {

ScreenServices ScreenServicesOf(const platform::Platform& p) {
  // Every service is dereferenced, so the Platform must have all of them set.
  return {*p.windows, *p.screen, *p.input, *p.clock, *p.pump, *p.resources, *p.files};
}

}  // namespace

QuestionLines QuestionLinesOf(const QuestionDb& db) {
  // The function holds a reference to `db`, so `db` must outlive it; each call reads the index
  // published at that moment.
  return [&db](const std::function<void(const IndexedLines&)>& use) {
    const auto published = db.Indexed();
    use({published->list->size(), published->LineAt(), published->index});
  };
}

GameScreen::GameScreen(Context& ctx)
    : ctx_(ctx),
      scanner_(ScreenServicesOf(ctx.platform),
               {game, ctx.scan, ctx.area, ctx.capture, ctx.questionsLoaded, ctx.main_window},
               QuestionLinesOf(ctx.questions)),
      executor_({*ctx.platform.windows, *ctx.platform.screen, *ctx.platform.input, *ctx.platform.clock,
                 *ctx.platform.pump, ctx.random.generator},
                game, ctx.play, ctx.settings, ctx.scan) {}

bool GameScreen::Execute(const std::vector<ActionCode>& actions) {
  for (const ActionCode code : actions) {
    // Every press except the answer click and the typed answer is noted to the scanner before it
    // happens.
    if (code != kClickAnswerPoint && code != kTypeAnswer) scanner_.NotePress(code);
  }
  return executor_.Execute(actions);
}

StateString GameScreen::Scan() {
  const PlayMode mode{ctx_.play.AutoPlayOn, ctx_.play.PlayHintMode, ctx_.play.ClueUnanswered.load()};
  ScanOutcome out = scanner_.Scan(mode);
  if (out.answer_stale) ctx_.play.ClearAnswer();
  return std::move(out.state);
}

}  // namespace nimbo
