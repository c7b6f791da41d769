// One run of the program: the process-wide state, the game screen, the engine, the main
// window's model and hint display, and the play loop, wired once for every backend. A backend's
// window owns the native controls (behind ui::WindowShell) and hands the program its timer,
// command and paint events; everything runs on that window's thread.
#pragma once

#include <memory>
#include <thread>

#include "app/accounted_services.h"
#include "app/context.h"
#include "app/game_port.h"
#include "app/game_screen.h"
#include "app/play_loop.h"
#include "engine/decision.h"
#include "ui/canvas.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"
#include "update/updater.h"

namespace nimbo::app {

class Program {
 public:
  // The program on `platform`, its main window behind `shell`. A test that scripts the game
  // passes `game` in place of the live game screen and engine (it must outlive the program).
  // Throws platform::MissingService, naming the service, when `platform` lacks one. With an
  // `account` (which must outlive the program) every step of the run is counted in it.
  Program(platform::Platform platform, ui::WindowShell& shell, GamePort* game = nullptr,
          StepAccount* account = nullptr);
  virtual ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The main window's initialisation once its controls exist: the start-up steps, the data
  // file update and the play loop's timers. Returns the updater's thread, which the caller
  // joins or detaches (it uses the program until it ends).
  std::thread Start();

  // The main window has closed: stops the data-file update under way and gives `updater` (the
  // thread Start returned) up to `limit_ms` to end. True when it ended and was joined, or had no
  // thread of its own: the program may be destroyed. False when it is still inside a transfer
  // or the question load: its partial files are removed, and the caller ends the process at once
  // without destroying the program, which that thread still uses.
  bool Close(std::thread& updater, uint32_t limit_ms);

  // WM_TIMER and WM_COMMAND of the main window.
  void OnTimer(int id) {
    StepScope step(account_, Step::kOther);
    loop_.OnTimer(id);
  }
  void OnCommand(int id) {
    StepScope step(account_, Step::kOther);
    loop_.OnCommand(id);
  }
  // WM_PAINT of the client area (skin and status lines; `skin` may be missing) and of the
  // display control.
  void PaintWindow(ui::Canvas& canvas, const PixelImage* skin) const;
  void PaintDisplay(ui::Canvas& canvas) const {
    StepScope step(account_, Step::kPaint);
    display_.Paint(canvas);
  }
  // The display's repaint requests since the last call, taken once (NimboDisplay::Refresh):
  // true when the display control must be repainted.
  bool RefreshDisplay() {
    StepScope step(account_, Step::kPaint);
    return display_.Refresh();
  }

  Context& context() { return ctx_; }
  GameScreen& screen() { return screen_; }
  Engine& engine() { return engine_; }
  ui::MainWindow& window() { return window_; }
  ui::NimboDisplay& display() { return display_; }
  PlayLoop& loop() { return loop_; }

 private:
  StepAccount* account_;
  // The services the account watches, in place of the backend's own; none without an account.
  std::unique_ptr<AccountedServices> accounted_;
  Context ctx_;
  GameScreen screen_;
  Engine engine_;
  std::unique_ptr<GamePort> live_;
  ui::MainWindow window_;
  ui::NimboDisplay display_;
  PlayLoop loop_;
  UpdateStop update_stop_;
};

}  // namespace nimbo::app
