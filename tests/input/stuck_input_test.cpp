// No button or key is left held down, whatever stops an action and wherever it strikes: after
// every input call of a click list and of a typed answer, the user presses STOP, the game
// window goes away or behind another, or the user grabs the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_screen.h"
#include "input/sim_game.h"

namespace nimbo {
namespace {

namespace vk = platform::vk;

// Passes input on to the desktop and, right after the `strike_after`-th call, runs the fault.
class FaultingInput : public platform::Input {
 public:
  FaultingInput(platform::Input& inner, int strike_after, std::function<void()> fault)
      : inner_(inner), strike_after_(strike_after), fault_(std::move(fault)) {}
  void SendMouse(const platform::MouseEvent& e) override {
    inner_.SendMouse(e);
    Counted();
  }
  void SendKeys(std::span<const platform::KeyEvent> events) override {
    inner_.SendKeys(events);
    Counted();
  }
  uint16_t AsyncKeyState(int key) override { return inner_.AsyncKeyState(key); }
  Point CursorPos() override { return inner_.CursorPos(); }
  void SetCursorPos(Point screen) override { inner_.SetCursorPos(screen); }
  bool ButtonsSwapped() override { return inner_.ButtonsSwapped(); }
  int calls() const { return calls_; }

 private:
  void Counted() {
    if (++calls_ == strike_after_) fault_();
  }
  platform::Input& inner_;
  int strike_after_;
  std::function<void()> fault_;
  int calls_ = 0;
};

// The executor's world: the game located at (700, 500), auto-play on.
struct World : testing_input::SimGameTest {
  World() {
    ctx.play.AutoPlayOn = true;
    ctx.scan.ScreenLayout = layout::kPuzzle;
    ctx.play.PublishAnswer(kTypedAnswer, "Word");
  }
  void TestBody() override {}
  // The executor over the services the context holds now: a GameScreen binds them when made.
  GameScreen& Screen() {
    if (!screen) {
      screen.emplace(ctx);
      screen->game.handle = window;
      screen->game.origin = {700, 500};
      screen->SetActionRects();
    }
    return *screen;
  }
  std::optional<GameScreen> screen;
};

struct Fault {
  const char* name;
  std::function<void(World&)> strike;
  // The game still takes input afterwards, so what it got must be whole.
  bool game_still_there;
  // The next action list sends nothing while the fault lasts. (A window put behind another
  // comes back in front when a click of the list under way lands on it, as on Windows.)
  bool next_list_sends_nothing;
};

const Fault kFaults[] = {
    {"STOP pressed", [](World& w) { w.ctx.play.AutoPlayOn = false; }, true, true},
    {"game window closed", [](World& w) { w.sim.desktop.DestroyWindow(w.window); }, false, true},
    {"game window behind another", [](World& w) { w.sim.desktop.SetForegroundWindow(w.other); }, true, false},
    {"game window minimised", [](World& w) { w.sim.desktop.SetMinimized(w.window, true); }, false, false},
    {"user holds the mouse button", [](World& w) { w.sim.desktop.SetPhysicalKey(vk::kLButton, true); }, true,
     true},
};

struct Scenario {
  const char* name;
  std::vector<ActionCode> actions;
};

const Scenario kScenarios[] = {
    {"two clicks", {5, 7}},
    {"typed answer", {kTypeAnswer}},
};

// Every key the scenarios can press.
const int kKeys[] = {vk::kLButton, vk::kRButton, vk::kBack, 'W', 'O', 'R', 'D'};

TEST(StuckInput, NoFaultAtAnyPointLeavesAButtonOrKeyDown) {
  for (const Scenario& scenario : kScenarios) {
    int calls = 0;
    {
      World clean;
      FaultingInput counting(*clean.ctx.platform.input, 0, [] {});
      clean.ctx.platform.input = &counting;
      clean.Screen().Execute(scenario.actions);
      calls = counting.calls();
    }
    ASSERT_GT(calls, 2) << scenario.name;
    for (const Fault& fault : kFaults) {
      for (int strike = 1; strike <= calls; ++strike) {
        World w;
        FaultingInput input(*w.ctx.platform.input, strike, [&] { fault.strike(w); });
        w.ctx.platform.input = &input;
        w.Screen().Execute(scenario.actions);
        const int sent = input.calls();
        // The next action list finds the fault still there.
        w.Screen().Execute(scenario.actions);
        w.sim.desktop.SetPhysicalKey(vk::kLButton, false);  // the user lets go
        const std::string where = std::string(scenario.name) + ", " + fault.name + " after input call " +
                                  std::to_string(strike) + " of " + std::to_string(calls);
        for (const int key : kKeys)
          EXPECT_EQ(w.sim.desktop.AsyncKeyState(key), 0) << where << ": key " << key;
        if (fault.game_still_there) {
          // What reached the game was whole: every press has its release.
          int buttons = 0, keys = 0;
          for (const auto& b : w.game.buttons) buttons += b.down ? 1 : -1;
          for (const auto& k : w.game.keys) keys += k.down ? 1 : -1;
          EXPECT_EQ(buttons, 0) << where;
          EXPECT_EQ(keys, 0) << where;
        }
        if (fault.next_list_sends_nothing) {
          EXPECT_EQ(input.calls(), sent) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbo
