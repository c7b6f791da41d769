/*
 * Drives play from timer and button events. The monitor tick scans and shows the game while
 * auto-play is off. Auto-play steps scan, decide and execute on their own timer, and solver waits
 * poll until the engine's answer is ready. OnAutoPlay is the one switch that arms or kills the
 * step, play-time limit, elapsed-clock and keep-in-front timers; Play Hint enters it with
 * PlayHintMode set and leaves after one action. Most timer handlers kill their own timer first and
 * rearm it when done. StepReady is cleared while a step waits for the solver, so ticks and both
 * hint commands skip until AutoPlayWait sets it again.
 */
#include "app/play_loop.h"

#include <cmath>
#include <cstdio>

#include "gfx/geometry.h"
#include "platform/waits.h"
#include "screen/areas_read.h"
#include "ui/placement.h"

namespace nimbo::app {
namespace {

// Delay of the first step after a start; later steps come every PlaySpeed times
// kAutoPlayTickPerSpeedMs.
constexpr uint32_t kAutoPlayStartMs = 500;
// A PlaySpeed of 3 gives a step every 903 ms.
constexpr uint32_t kAutoPlayTickPerSpeedMs = 301;
// Poll period of both solver waits, AutoPlayWait and HintWait.
constexpr uint32_t kSolverPollMs = 20;
constexpr uint32_t kElapsedClockMs = 1000;
constexpr uint32_t kFrontCheckMs = 500;
// One-time grace that KeepGameInFront allows while another window is in front.
constexpr uint32_t kFocusGraceMs = 3000;
// Play Hint stops after this long if its steps produced no action.
constexpr uint32_t kPlayHintGiveUpMs = 3000;
// A primary button held this long, with the pointer staying within kMouseHoldSlack pixels, stops
// auto-play.
constexpr uint32_t kMouseHoldStopMs = 3000;
constexpr float kMouseHoldSlack = 15.0f;
constexpr int32_t kPointerLift = 25;
// PlayTime index of Never Stop; any index below it is a limit, and starting auto-play then forces
// AlwaysPlayAgain on.
constexpr int32_t kNeverStop = 6;

// Any negative coordinate marks no answer, for example (-1, -1).
bool IsValidAnswer(Point p) {
  return p.x > -1 && p.y > -1;
}

}  // namespace

// Index 2 gives 4 hours, 14400000 ms; index 5 gives 86400000 ms, which still fits the uint32_t
// cast in StartPlayTimeLimit; 6 gives 0; 7 or -1 gives -1.
int64_t PlayTimeLimitMs(int32_t play_time) {
  static constexpr int64_t kHours[] = {1, 2, 4, 8, 16, 24};
  if (play_time == kNeverStop) return 0;
  if (play_time < 0 || play_time > kNeverStop) return -1;
  return kHours[play_time] * 3600000;
}

// Example: 0.0431 days is 3723.84 s, rounded to 3724, giving "01:02:04"; 1.0431 days prints the
// same because of the modulo.
std::string FormatElapsed(double days) {
  // The time of day of a date-time, rounded to the second as the platform's date type does.
  const auto seconds = static_cast<int64_t>(std::llround(std::fabs(days) * 86400.0)) % 86400;
  // After the modulo the hours stay below 24, so "HH:MM:SS" and its terminator fit.
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

PlayLoop::PlayLoop(Context& ctx, GamePort& game, ui::MainWindow& window, ui::NimboDisplay& display)
    : ctx_(ctx), game_(game), window_(window), display_(display), statistics_(game, window) {}

void PlayLoop::ArmTimers() {
  ctx_.platform.timers->SetTimer(timer::kMonitor, kMonitorPeriodMs);
  ctx_.platform.timers->SetTimer(timer::kClockEnable, kClockEnableMs);
}

void PlayLoop::OnTimer(int id) {
  switch (id) {
    case timer::kMonitor:
      MonitorTick();
      break;
    case timer::kAutoPlayStep:
      AutoPlayTick();
      break;
    case timer::kPlayTimeLimit:
      // Killed on its first firing, so the limit acts only once.
      ctx_.platform.timers->KillTimer(timer::kPlayTimeLimit);
      // In memory only: the game in progress is finished, then auto-play stops at the next
      // play-again screen.
      ctx_.settings.AlwaysPlayAgain = false;
      break;
    case timer::kElapsedClock:
      ElapsedClockTick();
      break;
    case timer::kClockEnable:
      // Fires once, kClockEnableMs after start-up; ElapsedClockTick writes nothing before this.
      ctx_.platform.timers->KillTimer(timer::kClockEnable);
      ClockShown = true;
      break;
    case timer::kKeepGameInFront:
      KeepGameInFront();
      break;
    case timer::kHintWait:
      HintWait();
      break;
    case timer::kAutoPlayWait:
      AutoPlayWait();
      break;
    default:
      break;
  }
}

void PlayLoop::OnCommand(int id) {
  switch (id) {
    case ui::control::kAutoPlay:
      // STOP always stops.
      if (ctx_.play.AutoPlayOn || KeepOffTheGame()) OnAutoPlay();
      break;
    case ui::control::kShowHint:
      if (KeepOffTheGame()) OnShowHint();
      break;
    case ui::control::kPlayHint:
      if (KeepOffTheGame()) OnPlayHint();
      break;
    // Collapse does not read the game, so it skips the placement check.
    case ui::control::kCollapse:
      OnCollapse();
      break;
    default:
      break;
  }
}

bool PlayLoop::KeepOffTheGame() {
  ui::WindowShell& shell = window_.shell();
  platform::Input& input = *ctx_.platform.input;
  // At most two rounds; a second runs only after a move off the search areas found the game, to
  // check the window against the game's own area.
  for (int round = 0; round < 2; ++round) {
    const bool found = game_.IsGameFound();
    const std::vector<WinRect> areas = game_.AreasRead();
    const WinRect own = shell.WindowRect();
    if (!ui::Covers(own, areas)) {
      // Only a first-round pass clears the notice, so the "moved" notice from round 0 stays after
      // a second-round pass.
      if (round == 0) ClearMoveNotice();
      return true;
    }
    const auto place = ui::ClearPlace(own, shell.WorkArea(), areas);
    if (!place) {
      window_.SetNotice(ui::Notice::kWindowPlacement, kMoveOffTheGameText);
      return false;
    }
    // Example: a window at (100, 50) moved to (700, 50) gives a shift of (600, 0), and a cursor at
    // (120, 60) goes to (720, 60).
    const Point shift{place->x - own.left, place->y - own.top};
    const Point cursor = input.CursorPos();
    shell.MoveWindow({place->x, place->y, place->x + own.width(), place->y + own.height()});
    // The pointer stays on the button it pressed, not over the game.
    if (cursor.x >= own.left && cursor.x < own.right && cursor.y >= own.top && cursor.y < own.bottom)
      input.SetCursorPos({cursor.x + shift.x, cursor.y + shift.y});
    window_.SetNotice(ui::Notice::kWindowPlacement, kMovedOffTheGameText);
    // Other handlers may be dispatched during this wait.
    PumpWait(*ctx_.platform.clock, *ctx_.platform.pump, kUncoveredRepaintMs);
    if (found) return true;
    // The search areas were covered: the game may show now, and its own area counts.
    bool now_found = false;
    // Up to kWideSearchCycle searches, stopping at the first success.
    for (int search = 0; search < kWideSearchCycle && !now_found; ++search)
      now_found = game_.SearchGameArea();
    if (!now_found) return true;
  }
  return true;
}

void PlayLoop::ClearMoveNotice() {
  window_.ClearNotice(ui::Notice::kWindowPlacement);
}

void PlayLoop::MonitorTick() {
  auto& timers = *ctx_.platform.timers;
  // Killed first so that a dispatch inside the scan's pumping cannot run the monitor again; it is
  // rearmed at the end whatever happened.
  timers.KillTimer(timer::kMonitor);
  // The game is not watched while a bug report is being written.
  const bool reporting =
      ctx_.platform.windows->FindWindow("libBRDlg", "Send Bug Report") != platform::kNoWindow;
  if (!reporting) {
    // SearchGameArea runs only when the game is not already found.
    if (game_.IsGameFound() || game_.SearchGameArea()) {
      MonitorStep();
      ShowGameScale(0);
    } else if (!game_.IsGameWindowFound()) {
      window_.SetStatusText(ui::status_line::kMain, "Game Not Found", true);
      ShowGameScale(0);
    } else if (!game_.IsGameFound()) {
      window_.SetStatusText(
          ui::status_line::kMain,
          ctx_.area.NewWindowPending ? "searching for game area" : "Searching for game area", true);
      // Only this branch shows the scale; the other two clear it.
      ShowGameScale(ctx_.area.GameScalePercent);
    }
  }
  timers.SetTimer(timer::kMonitor, kMonitorPeriodMs);
}

void PlayLoop::ShowGameScale(int32_t percent) {
  if (percent != 0) {
    window_.SetNotice(ui::Notice::kGameScale, ui::GameScaleNotice(percent));
  } else {
    window_.ClearNotice(ui::Notice::kGameScale);
  }
}

void PlayLoop::MonitorStep() {
  auto& play = ctx_.play;
  // While auto-play is on, AutoPlayStep does the scanning, so the monitor only updates the status
  // line.
  if (!play.AutoPlayOn) {
    const StateString state = game_.Scan();
    statistics_.UpdateStatistics(state);
    display_.SetState(state);
    if (ctx_.settings.AlwaysHint) display_.ShowHint(game_.Decide(state));
  }
  // Thinking takes precedence over Playing, and Playing over Monitoring.
  const char* text = play.SolverBusy ? "Thinking..." : play.AutoPlayOn ? "Playing..." : "Monitoring game...";
  window_.SetStatusText(ui::status_line::kMain, text, true);
}

void PlayLoop::OnAutoPlay() {
  auto& play = ctx_.play;
  auto& timers = *ctx_.platform.timers;
  // A start needs a successful area search; a stop always goes through.
  if (!play.AutoPlayOn && !game_.SearchGameArea()) {
    // Play Hint starts through here; a start that fails must not leave its mode behind for
    // the next AutoPlay press, which would then stop after one action.
    play.PlayHintMode = false;
    return;
  }
  play.AutoPlayOn = !play.AutoPlayOn;
  const bool on = play.AutoPlayOn;

  // Lifts the pointer by kPointerLift pixels, only for a button start and not for Play Hint.
  if (on && !play.PlayHintMode) {
    // Lift the pointer off the AutoPlay button, which now reads STOP.
    const Point cursor = ctx_.platform.input->CursorPos();
    ctx_.platform.input->SetCursorPos({cursor.x, cursor.y - kPointerLift});
  }
  if (!on) play.PlayHintMode = false;

  if (on) {
    timers.SetTimer(timer::kAutoPlayStep, kAutoPlayStartMs);
    StartPlayTimeLimit();
    AutoPlayStartTime = ctx_.platform.clock->LocalTimeDays();
    AutoPlayStartTimeValid = true;
    timers.SetTimer(timer::kElapsedClock, kElapsedClockMs);
  } else {
    timers.KillTimer(timer::kAutoPlayStep);
    timers.KillTimer(timer::kPlayTimeLimit);
    timers.KillTimer(timer::kElapsedClock);
  }

  // With a limit in force, play continues through game ends until the kPlayTimeLimit handler
  // clears AlwaysPlayAgain.
  if (ctx_.settings.PlayTime < kNeverStop && !ctx_.settings.AlwaysPlayAgain)
    ctx_.settings.AlwaysPlayAgain = true;

  if (on) {
    if (!game_.IsGameInFront()) game_.BringGameToFront();
    timers.SetTimer(timer::kKeepGameInFront, kFrontCheckMs);
  } else {
    timers.KillTimer(timer::kKeepGameInFront);
  }
  window_.SetAutoPlayLook(on);
}

// An invalid index (-1) leaves the limit timer as it was.
void PlayLoop::StartPlayTimeLimit() {
  const int64_t limit = PlayTimeLimitMs(ctx_.settings.PlayTime);
  if (limit > 0) {
    ctx_.platform.timers->SetTimer(timer::kPlayTimeLimit, static_cast<uint32_t>(limit));
  } else if (limit == 0) {
    ctx_.platform.timers->KillTimer(timer::kPlayTimeLimit);
  }
}

void PlayLoop::ArmAutoPlayTick() {
  const auto period = static_cast<uint32_t>(ctx_.settings.PlaySpeed) * kAutoPlayTickPerSpeedMs;
  ctx_.platform.timers->SetTimer(timer::kAutoPlayStep, period);
}

void PlayLoop::AutoPlayTick() {
  ctx_.platform.timers->KillTimer(timer::kAutoPlayStep);
  // A step that is still waiting for the solver is skipped.
  if (StepReady) AutoPlayStep();
  // A lost game window stops auto-play; when the step already stopped it, this is a start
  // attempt that succeeds only if the game is found again.
  if (!game_.IsGameWindowFound()) OnAutoPlay();
  MouseHoldRule();
  // The timer is rearmed even while a step waits; AutoPlayWait arms it again when the wait ends.
  if (ctx_.play.AutoPlayOn) ArmAutoPlayTick();
}

// The hold clock restarts whenever the button is up, auto-play is off, or the pointer moves beyond
// the slack: a 10-pixel drift keeps the clock running, while a 20-pixel move restarts it.
void PlayLoop::MouseHoldRule() {
  if (!hold_tick_set_) {
    HoldTick = Now();
    hold_tick_set_ = true;
  }
  if (!game_.IsPrimaryButtonDown() || !ctx_.play.AutoPlayOn) {
    HoldTick = Now();
    return;
  }
  auto& input = *ctx_.platform.input;
  const Point cursor = input.CursorPos();
  if (PointDistance(HoldPoint, cursor) > kMouseHoldSlack) {
    HoldPoint = cursor;
    HoldTick = Now();
  }
  // A hold over the AutoPlay button does not trigger this stop.
  if (Now() - HoldTick >= kMouseHoldStopMs && ctx_.platform.windows->WindowFromPoint(input.CursorPos()) !=
                                                  window_.shell().ControlWindow(ui::control::kAutoPlay)) {
    OnAutoPlay();
  }
}

void PlayLoop::AutoPlayStep() {
  auto& play = ctx_.play;
  const StateString state = game_.Scan();
  statistics_.UpdateStatistics(state);
  display_.SetState(state);
  // At a play-again screen without AlwaysPlayAgain, the step stops auto-play instead of acting.
  if (!ctx_.settings.AlwaysPlayAgain && ShowsPlayAgain(state)) {
    OnAutoPlay();
    return;
  }
  // Cleared before the decision, so ticks dispatched while it runs do not start another step.
  StepReady = false;
  const std::vector<ActionCode> actions = game_.Decide(state);
  if (play.SolverBusy) {
    // StepReady stays false until AutoPlayWait finds the answer ready.
    ctx_.platform.timers->SetTimer(timer::kAutoPlayWait, kSolverPollMs);
    return;
  }
  // The result of Execute decides whether the next tick may step.
  StepReady = game_.Execute(actions);
  if (play.PlayHintMode) {
    // Play Hint ends after the first step that acted, or after kPlayHintGiveUpMs of steps without
    // an action.
    if (!actions.empty() || Now() - PlayHintTick >= kPlayHintGiveUpMs) OnAutoPlay();
  }
}

void PlayLoop::AutoPlayWait() {
  auto& play = ctx_.play;
  // Returns with its timer still armed, so it polls until the solver is done.
  if (play.SolverBusy) return;
  ctx_.platform.timers->KillTimer(timer::kAutoPlayWait);
  const std::vector<ActionCode> actions{kClickAnswerPoint};
  game_.Scan();
  if (IsValidAnswer(play.AnswerPoint())) {
    if (play.AutoPlayOn) game_.Execute(actions);
    if (play.PlayHintMode) OnAutoPlay();
  }
  // Restored whether or not a valid answer came.
  StepReady = true;
  if (play.AutoPlayOn) ArmAutoPlayTick();
}

void PlayLoop::OnShowHint() {
  if (!game_.IsGameFound() || ctx_.play.AutoPlayOn || !StepReady) return;
  const StateString state = game_.Scan();
  display_.SetState(state);
  statistics_.UpdateStatistics(state);
  const std::vector<ActionCode> actions = game_.Decide(state);
  if (ctx_.play.SolverBusy) {
    ctx_.platform.timers->SetTimer(timer::kHintWait, kSolverPollMs);
  } else {
    display_.ShowHint(actions);
  }
}

void PlayLoop::HintWait() {
  auto& play = ctx_.play;
  // Set on every poll, including those that return early.
  play.AnswerRequested = true;
  if (play.SolverBusy) return;
  ctx_.platform.timers->KillTimer(timer::kHintWait);
  const std::vector<ActionCode> actions{kClickAnswerPoint};
  const StateString state = game_.Scan();
  if (IsValidAnswer(play.AnswerPoint())) {
    display_.SetState(state);
    display_.ShowHint(actions);
  }
}

void PlayLoop::OnPlayHint() {
  if (!game_.IsGameFound() || ctx_.play.AutoPlayOn || !StepReady) return;
  // Starts the give-up window; if the start fails, OnAutoPlay clears PlayHintMode again.
  PlayHintTick = Now();
  ctx_.play.PlayHintMode = true;
  OnAutoPlay();
}

void PlayLoop::KeepGameInFront() {
  auto& timers = *ctx_.platform.timers;
  timers.KillTimer(timer::kKeepGameInFront);
  // A held button delays the check, like a game that is already in front.
  if (game_.IsGameInFront() || game_.IsPrimaryButtonDown()) {
    timers.SetTimer(timer::kKeepGameInFront, kFrontCheckMs);
  } else if (!FocusGraceUsed) {
    // The user gets one grace period to work in another window.
    FocusGraceUsed = true;
    timers.SetTimer(timer::kKeepGameInFront, kFocusGraceMs);
  } else {
    game_.BringGameToFront();
    // FocusGraceUsed is reset only here, after a bring-to-front; a game that comes back to front
    // by itself leaves it set.
    FocusGraceUsed = false;
    timers.SetTimer(timer::kKeepGameInFront, kFrontCheckMs);
  }
}

void PlayLoop::ElapsedClockTick() {
  // This timer is never killed here; its ticks stay silent until kClockEnable has fired, one
  // minute after start-up.
  if (!ClockShown) return;
  const double elapsed = ctx_.platform.clock->LocalTimeDays() - AutoPlayStartTime;
  window_.SetStatusText(ui::status_line::kElapsed, FormatElapsed(elapsed), true);
}

void PlayLoop::OnCollapse() {
  window_.ToggleCollapse(ctx_.play.AutoPlayOn);
}

}  // namespace nimbo::app
