// A game window on the simulated desktop that records the input it receives, stamped with
// virtual time, for the injection and executor tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/context.h"
#include "input/injection.h"
#include "sim/play_world.h"

namespace nimbo::testing_input {

class RecordingGame : public sim::WindowClient {
 public:
  explicit RecordingGame(sim::VirtualClock& clock) : clock_(clock) {}

  struct Button {
    int button;
    bool down;
    Point at;  // window coordinates
    uint64_t ms;
  };
  struct Key {
    uint16_t vk;
    bool down;
    uint64_t ms;
  };

  void Paint(PixelImage& /*canvas*/) override {}
  void OnMouseButton(int button, bool down, Point at) override {
    buttons.push_back({button, down, at, clock_.ElapsedMs()});
  }
  void OnKey(uint16_t vk, bool down) override { keys.push_back({vk, down, clock_.ElapsedMs()}); }

  // The points of every button press.
  std::vector<Point> Presses() const {
    std::vector<Point> out;
    for (const Button& b : buttons) {
      if (b.down) out.push_back(b.at);
    }
    return out;
  }
  // The keys pressed, in order.
  std::vector<uint16_t> KeysPressed() const {
    std::vector<uint16_t> out;
    for (const Key& k : keys) {
      if (k.down) out.push_back(k.vk);
    }
    return out;
  }

  std::vector<Button> buttons;
  std::vector<Key> keys;

 private:
  sim::VirtualClock& clock_;
};

// A 1920 x 1080 desktop with the game's browser window at (50, 20), 1400 x 1000, in front,
// and the user's cursor parked outside it.
class SimGameTest : public ::testing::Test {
 public:
  static constexpr WinRect kGameRect{50, 20, 1450, 1020};
  static constexpr Point kUserCursor{1700, 900};

  SimGameTest() {
    sim::WindowAttributes desc;
    desc.class_name = "Chrome_WidgetWin_1";
    desc.title = "Crossword Cove - Pogo";
    desc.rect = kGameRect;
    desc.client = &game;
    window = sim.desktop.CreateWindow(desc);
    desc.class_name = "Other";
    desc.title = "Other";
    desc.rect = {1500, 0, 1900, 300};
    desc.client = nullptr;
    other = sim.desktop.CreateWindow(desc);
    sim.desktop.SetForegroundWindow(window);
    sim.desktop.SetCursorPos(kUserCursor);
    ctx.settings.PlaySpeed = 2;
  }

  // The window goes before the recording client it points to.
  ~SimGameTest() override { sim.desktop.DestroyWindow(window); }

  uint64_t Now() const { return sim.clock.ElapsedMs(); }
  // The services a click or a typed key goes through.
  InputServices io() {
    return {*ctx.platform.windows, *ctx.platform.screen, *ctx.platform.input,
            *ctx.platform.clock,   *ctx.platform.pump,   ctx.random.generator};
  }

  // The program's window lies off the screen's right edge, out of the way of every click.
  sim::PlayWorld world{{.screen_width = 1920, .screen_height = 1080}};
  sim::SimBackend& sim = world.sim;
  Context& ctx = world.ctx;
  RecordingGame game{sim.clock};
  platform::WindowHandle window = platform::kNoWindow;
  platform::WindowHandle other = platform::kNoWindow;
};

}  // namespace nimbo::testing_input
