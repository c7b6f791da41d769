// One run of the program on the simulated desktop, wired the same way for `nimbo play`,
// `nimbo scan` and the tests: the backend, the window the game runs in, the program's own window
// and the program, with the window's timer messages dispatched and painted as Windows does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/game_port.h"
#include "app/program.h"
#include "linux/folder_resources.h"
#include "sim/backend.h"
#include "sim/program_window.h"

namespace nimbo::sim {

struct PlayWorldSetup {
  int32_t screen_width = SimBackend::kDefaultWidth;
  int32_t screen_height = SimBackend::kDefaultHeight;
  // Makes the window the game runs in (a browser) on the desktop, before the program's window,
  // so that it holds the lower handles and starts behind the program, as a browser the user
  // opened first. Without one the caller adds its windows when it needs them.
  std::function<std::unique_ptr<WindowClient>(Desktop&)> browser{};
  // The program window's top-left corner; by default just right of the screen, where it covers
  // nothing a test looks at.
  std::optional<Point> program_at{};
  // The services that touch the outside world. Without resources the program gets the world's
  // own `resources`, empty until the caller adds pictures; any other service left out refuses
  // every call (see CreatePlatform).
  OutsideServices outside{};
  // A scripted game in place of the live game screen and engine, for tests that drive the play
  // loop themselves; it must outlive the world.
  app::GamePort* game = nullptr;
  // Where the program counts its steps at real time, or none; it must outlive the world.
  app::StepAccount* account = nullptr;
};

class PlayWorld {
 public:
  explicit PlayWorld(const PlayWorldSetup& setup = {});
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  // WM_TIMER and WM_COMMAND of the program's window, each followed by the painting it asked
  // for, as Windows paints once the message queue is empty. Every timer the backend fires comes
  // through DispatchTimer.
  void DispatchTimer(int id);
  void DispatchCommand(int id);

  // A user's click on a control of the program's window: the pointer moves to its centre, the
  // primary button goes down and up, and the window paints.
  void ClickControl(int id);

  // Runs every timer due within the next `ms` virtual milliseconds, then lands exactly there.
  void RunFor(uint32_t ms);

  // The browser the setup made, as the type it was made with.
  template <class Browser>
  Browser& browser() {
    auto* typed = dynamic_cast<Browser*>(browser_.get());
    if (typed == nullptr) throw std::logic_error("the play world's browser is not of the type asked for");
    return *typed;
  }

  SimBackend sim;
  // The pictures the program loads when the setup names no resources.
  linux_backend::MemoryResources resources;

 private:
  std::unique_ptr<WindowClient> browser_;

 public:
  ProgramWindow window;
  app::Program program;
  Context& ctx;
  // Runs after each timer message and its painting: nimbo play watches the game here.
  std::function<void(int id)> after_timer;

 private:
  // The program window's pending painting, counted in the account.
  void PaintPending();
  app::StepAccount* account_;
};

// A top-level window showing a still picture, as `nimbo scan` shows a screenshot in place of
// the browser; made on construction, destroyed with the object.
class StillWindow : public PictureClient {
 public:
  StillWindow(Desktop& desktop, const WindowAttributes& attributes, PixelImage picture);
  ~StillWindow() override;
  StillWindow(const StillWindow&) = delete;
  StillWindow& operator=(const StillWindow&) = delete;

  platform::WindowHandle handle() const { return handle_; }

 private:
  Desktop& desktop_;
  platform::WindowHandle handle_ = platform::kNoWindow;
};

}  // namespace nimbo::sim
