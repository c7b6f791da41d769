#include "conformance/stuck_input.h"

#include <cstdio>
#include <span>
#include <utility>

#include "engine/play_state.h"
#include "input/executor.h"
#include "input/random.h"
#include "screen/model.h"
#include "settings/settings.h"

namespace nimbo::conformance {

namespace {

using platform::kNoWindow;
using platform::WindowHandle;

// Fits the default screen of both backends: the clicks of codes 5 and 7 reach x = 1205 and
// y = 833 of the window; the user's cursor rests over no window.
constexpr WinRect kGameRect{10, 10, 1230, 880};
constexpr WinRect kOtherRect{1235, 0, 1275, 200};
constexpr Point kUserCursor{1250, 1000};
constexpr Point kGameOrigin{700, 500};

// Passes input on to the backend and, right after the `strike_after`-th call, runs the fault.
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

// The executor's world on a fixture: the game's window in front with the game at kGameOrigin,
// another window beside it, auto-play on, an answer to type.
struct World {
  explicit World(Fixture& fixture) : fx(fixture), p(fx.platform()) {
    game.handle = fx.MakeWindow({"NimboStuckGame", "Crossword Cove - Pogo", kGameRect, kNoWindow,
                                 PixelImage(kGameRect.width(), kGameRect.height(), MakeColor(40, 90, 160))});
    other = fx.MakeWindow({"NimboStuckOther", "Other", kOtherRect, kNoWindow,
                           PixelImage(kOtherRect.width(), kOtherRect.height(), MakeColor(200, 200, 200))});
    p.windows->SetForegroundWindow(game.handle);
    p.input->SetCursorPos(kUserCursor);
    fx.Settle();
    fx.TakeReceived(game.handle);
    game.origin = kGameOrigin;
    game.SetActionRects();
    play.AutoPlayOn = true;
    play.PublishAnswer(kTypedAnswer, "Word");
    scan.ScreenLayout = layout::kPuzzle;
    settings.PlaySpeed = 1;
  }
  void Execute(platform::Input& input, const std::vector<ActionCode>& actions) {
    Executor({*p.windows, *p.screen, input, *p.clock, *p.pump, random.generator}, game, play, settings, scan)
        .Execute(actions);
  }

  Fixture& fx;
  platform::Platform p;
  WindowHandle other = kNoWindow;
  GameWindow game;
  PlayState play;
  Settings settings;
  ScanResults scan;
  RandomState random;
};

struct Fault {
  const char* name;
  void (*strike)(World& w);
  // The game still takes input afterwards, so what it got must be whole.
  bool game_still_there;
  // The next action list sends nothing while the fault lasts. (A window put behind another
  // comes back in front when a click of the list under way lands on it, as on Windows.)
  bool next_list_sends_nothing;
  bool user_holds_button;
};

const Fault kFaults[] = {
    {"STOP pressed", [](World& w) { w.play.AutoPlayOn = false; }, true, true, false},
    {"game window closed", [](World& w) { w.fx.Destroy(w.game.handle); }, false, true, false},
    {"game window behind another", [](World& w) { w.p.windows->SetForegroundWindow(w.other); }, true, false,
     false},
    {"game window minimised", [](World& w) { w.fx.Minimize(w.game.handle); }, false, false, false},
    // Windows keeps one state per button, whoever sends it: a hold that begins before the click
    // under way releases is released by that click, and the next list plays.
    {"user holds the mouse button", [](World& w) { w.fx.HoldPrimaryButton(true, kUserCursor); }, true, false,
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

std::string Hex(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", v);
  return text;
}

// The input calls a scenario makes when nothing goes wrong.
int CallsOf(const std::function<std::unique_ptr<Fixture>()>& make, const Scenario& scenario) {
  const auto fx = make();
  World w(*fx);
  FaultingInput counting(*w.p.input, 0, [] {});
  w.Execute(counting, scenario.actions);
  return counting.calls();
}

}  // namespace

int RunStuckInput(const std::function<std::unique_ptr<Fixture>()>& make, const HeldElsewhere& held_elsewhere,
                  const std::function<void(const std::string& run, const Outcome&)>& report) {
  int failed = 0;
  for (const Scenario& scenario : kScenarios) {
    const int calls = CallsOf(make, scenario);
    if (calls <= 2) {
      Outcome o;
      o.failures.push_back("the scenario makes " + std::to_string(calls) + " input calls without a fault");
      report(scenario.name, o);
      ++failed;
      continue;
    }
    for (const Fault& fault : kFaults) {
      for (int strike = 1; strike <= calls; ++strike) {
        const std::string run = std::string(scenario.name) + ", " + fault.name + " after input call " +
                                std::to_string(strike) + " of " + std::to_string(calls);
        Outcome o;
        {
          const auto fx = make();
          World w(*fx);
          bool struck = false;
          FaultingInput input(*w.p.input, strike, [&] {
            struck = true;
            fault.strike(w);
          });
          w.Execute(input, scenario.actions);
          const int sent = input.calls();
          // The next action list finds the fault still there.
          w.Execute(input, scenario.actions);
          // A hold that comes after the list's last input stays: the next list must not play.
          const bool nothing_next =
              fault.next_list_sends_nothing || (fault.user_holds_button && strike == calls);
          if (nothing_next && input.calls() != sent)
            o.failures.push_back("the next list sent " + std::to_string(input.calls() - sent) +
                                 " input calls");
          if (fault.user_holds_button && struck) fx->HoldPrimaryButton(false, kUserCursor);
          fx->Settle();
          for (int key = 1; key < 255; ++key) {
            if (w.p.input->AsyncKeyState(key) & 0x8000)
              o.failures.push_back("key " + Hex(key) + " held down");
          }
          if (held_elsewhere) {
            for (const std::string& h : held_elsewhere()) o.failures.push_back(h);
          }
          if (fault.game_still_there) {
            // What reached the game was whole: every press has its release.
            int buttons = 0, keys = 0;
            for (const Received& r : fx->TakeReceived(w.game.handle))
              (r.is_key ? keys : buttons) += r.down ? 1 : -1;
            if (buttons != 0)
              o.failures.push_back("the game got " + std::to_string(buttons) + " unreleased presses");
            if (keys != 0) o.failures.push_back("the game got " + std::to_string(keys) + " unreleased keys");
          }
        }
        failed += o.failures.empty() ? 0 : 1;
        report(run, o);
      }
    }
  }
  return failed;
}

}  // namespace nimbo::conformance
