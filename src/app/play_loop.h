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

// What the notice line says when a command found the program's window over what it reads of the
// game: moved off, or nowhere to go on this screen.
constexpr const char* kMovedOffTheGameText = "Moved this window off the game";
constexpr const char* kMoveOffTheGameText = "Move this window off the game";
// The time the game is given to repaint what the window uncovered before the command reads it.
constexpr uint32_t kUncoveredRepaintMs = 300;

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
  // WM_COMMAND for the four buttons 1003 to 1006. AutoPlay (but not STOP), Show Hint and Play Hint
  // first keep the program's window off the game (KeepOffTheGame) and do nothing when it cannot.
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
  // Never play blind behind our own window: when it covers part of what the scans read (the game's
  // screen, or the search areas before the game is found), it moves to the nearest place on its
  // screen that covers none of it, carrying the pointer along when it was on the window, and says
  // so on the notice line; the game gets a moment to repaint. After a move off the search areas
  // the search runs a whole cycle, and a game it finds is checked once more against its own
  // area. False, saying so, when the screen has no such place.
  bool KeepOffTheGame();
  void ClearMoveNotice();
  uint32_t Now() { return ctx_.platform.clock->TickCount(); }

  Context& ctx_;
  GamePort& game_;
  ui::MainWindow& window_;
  ui::NimboDisplay& display_;
  GameStatistics statistics_;
  bool hold_tick_set_ = false;
};

}  // namespace nimbo::app
