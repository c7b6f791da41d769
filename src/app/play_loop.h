// The main window's scheduler: the monitor tick, auto-play with its step and solver waits,
// Show Hint and Play Hint, keeping the game in front, the play-time limit, the elapsed clock
// and the Collapse button. Everything runs on the window's thread from timers and button
// commands; the scan and the executor pump messages while they wait, so any handler may run
// inside another one. StepReady and killing each timer first thing keep that safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/context.h"
#include "app/game_port.h"
#include "app/statistics.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"

namespace nimbo::app {

namespace timer {
constexpr int kMonitor = 104;
constexpr int kAutoPlayStep = 105;
constexpr int kPlayTimeLimit = 106;
constexpr int kElapsedClock = 107;
constexpr int kClockEnable = 108;
constexpr int kKeepGameInFront = 109;
constexpr int kHintWait = 110;
constexpr int kAutoPlayWait = 112;
}  // namespace timer

constexpr uint32_t kMonitorPeriodMs = 500;
constexpr uint32_t kClockEnableMs = 60000;

// The play-time limit of a PlayTime index: 0 for "Never Stop" (6), -1 for an index without a
// meaning, else the period of timer 106 in milliseconds.
int64_t PlayTimeLimitMs(int32_t play_time);
// A date-time difference in days as "%H:%M:%S" of its time of day, so hours wrap after 24.
std::string FormatElapsed(double days);

class PlayLoop {
 public:
  PlayLoop(Context& ctx, GamePort& game, ui::MainWindow& window, ui::NimboDisplay& display);
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // The two timers the main window arms at the end of its initialisation: the monitor tick and
  // the clock enable.
  void ArmTimers();

  // WM_TIMER for 104 to 112; other ids are not the loop's.
  void OnTimer(int id);
  // WM_COMMAND for the four buttons 1003 to 1006.
  void OnCommand(int id);

  void OnAutoPlay();
  void OnShowHint();
  void OnPlayHint();
  void OnCollapse();

  GameStatistics& statistics() { return statistics_; }

  bool ClockShown = false;
  bool StepReady = true;
  double AutoPlayStartTime = 0.0;  // local date-time in days
  bool AutoPlayStartTimeValid = false;
  uint32_t PlayHintTick = 0;
  bool FocusGraceUsed = false;
  uint32_t HoldTick = 0;
  Point HoldPoint{0, 0};

 private:
  void MonitorTick();
  void MonitorStep();
  // Says on the notice line that the game shows at `percent` %, or clears it for 0.
  void ShowGameScale(int32_t percent);
  void AutoPlayTick();
  void AutoPlayStep();
  void AutoPlayWait();
  void HintWait();
  void KeepGameInFront();
  void MouseHoldRule();
  void StartPlayTimeLimit();
  void ElapsedClockTick();
  void ArmAutoPlayTick();
  uint32_t Now() { return ctx_.platform.clock->TickCount(); }

  Context& ctx_;
  GamePort& game_;
  ui::MainWindow& window_;
  ui::NimboDisplay& display_;
  GameStatistics statistics_;
  bool hold_tick_set_ = false;
};

}  // namespace nimbo::app
