/*
 * Builds one run of the program on the simulated desktop and drives it the way Windows delivers
 * messages. Timer and command messages go to the program, followed by the window's pending
 * painting, which is counted in the step account. Clicks are made from synthetic mouse input.
 * RunFor steps virtual time from one due timer to the next.
 */
#include "sim/play_world.h"

#include <utility>

#include "input/injection.h"

namespace nimbo::sim {
namespace {

// The setup's outside services, with the world's own pictures where it names none.
OutsideServices ServicesOf(const PlayWorldSetup& setup, platform::Resources& own) {
  OutsideServices services = setup.outside;
  // Without resources named in the setup, the program loads from the world's own MemoryResources.
  if (services.resources == nullptr) services.resources = &own;
  return services;
}

}  // namespace

PlayWorld::PlayWorld(const PlayWorldSetup& setup)
    : sim(setup.screen_width, setup.screen_height),
      browser_(setup.browser ? setup.browser(sim.desktop) : nullptr),
      window(sim.desktop, setup.program_at.value_or(Point{setup.screen_width + 100, 0})),
      program(CreatePlatform(sim, ServicesOf(setup, resources)), window, setup.game, setup.account),
      ctx(program.context()),
      account_(setup.account) {
  window.Attach(program);
  // Set after Attach, so that every timer the backend fires reaches DispatchTimer.
  sim.timers.on_timer = [this](int id) { DispatchTimer(id); };
}

void PlayWorld::PaintPending() {
  app::StepScope step(account_, app::Step::kPaint);
  window.PaintPending();
}

void PlayWorld::DispatchTimer(int id) {
  program.OnTimer(id);
  PaintPending();
  // Runs after painting, so the hook sees the window as painted.
  if (after_timer) after_timer(id);
}

void PlayWorld::DispatchCommand(int id) {
  program.OnCommand(id);
  PaintPending();
}

void PlayWorld::ClickControl(int id) {
  const WinRect r = sim.desktop.WindowRect(window.ControlWindow(id)).value_or(WinRect{});
  // The centre of the control's screen rectangle, using integer halves.
  const Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  sim.desktop.SendMouse({AbsoluteCoordinate(p.x, sim.desktop.ScreenWidth()),
                         AbsoluteCoordinate(p.y, sim.desktop.ScreenHeight()),
                         platform::mouse_flags::kMove | platform::mouse_flags::kAbsolute});
  sim.desktop.SendMouse({0, 0, platform::mouse_flags::kLeftDown});
  sim.desktop.SendMouse({0, 0, platform::mouse_flags::kLeftUp});
  PaintPending();
}

void PlayWorld::RunFor(uint32_t ms) {
  // For example, at time 0, RunFor(100) with a 50 ms timer due at 40 goes to 40 and dispatches,
  // then to 90. The next due time is 140, which is past the end, so Advance(10) lands on 100.
  const uint64_t end = sim.clock.ElapsedMs() + ms;
  for (;;) {
    const auto next = sim.timers.NextDueMs();
    const uint64_t now = sim.clock.ElapsedMs();
    if (!next || *next > end) {
      if (end > now) sim.clock.Advance(static_cast<uint32_t>(end - now));
      return;
    }
    sim.timers.RunNext(static_cast<uint32_t>(end - now));
  }
}

StillWindow::StillWindow(Desktop& desktop, const WindowAttributes& attributes, PixelImage still)
    : PictureClient(std::move(still)), desktop_(desktop) {
  WindowAttributes own = attributes;
  // The window's client is this object, so it paints `picture`.
  own.client = this;
  handle_ = desktop_.CreateWindow(own);
}

StillWindow::~StillWindow() {
  desktop_.DestroyWindow(handle_);
}

}  // namespace nimbo::sim
