// A play loop on the simulated desktop with a scripted game in place of the GameScreen and the
// Engine: timers, clock, cursor, the program's window and the hint display are the real ones,
// wired by the same PlayWorld as nimbo play.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/context.h"
#include "app/game_port.h"
#include "app/play_loop.h"
#include "app/program.h"
#include "platform/waits.h"
#include "sim/play_world.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"

namespace nimbo::test {

// The game as the loop sees it, driven by the test. Scan returns `state`; Decide asks `decide`.
class ScriptedGame : public app::GamePort {
 public:
  bool IsGameWindowFound() override { return window_found; }
  bool IsGameFound() override { return window_found && game_found; }
  bool IsGameInFront() override { return IsGameFound() && in_front; }
  void BringGameToFront() override {
    ++brought_to_front;
    in_front = true;
  }
  bool SearchGameArea() override {
    ++searches;
    if (search_finds) window_found = game_found = true;
    return search_finds;
  }
  StateString Scan() override {
    ++scans;
    return state;
  }
  bool Execute(const std::vector<ActionCode>& actions) override {
    executed.push_back(actions);
    if (during_execute) during_execute();
    return true;
  }
  std::vector<ActionCode> Decide(const StateString& s) override {
    ++decides;
    return decide ? decide(s) : std::vector<ActionCode>{};
  }
  bool IsPrimaryButtonDown() override { return primary_button_down && primary_button_down(); }
  std::vector<WinRect> AreasRead() override {
    // The search finds the game where it is; until then the search areas are read.
    return IsGameFound() ? game_area : search_areas;
  }

  bool window_found = true;
  bool game_found = true;
  bool in_front = true;
  bool search_finds = true;
  // The screen rectangles read once the game is found, and before.
  std::vector<WinRect> game_area;
  std::vector<WinRect> search_areas;
  StateString state = MakeBlankState();
  std::function<std::vector<ActionCode>(const StateString&)> decide;
  std::function<void()> during_execute;
  // The real check on the desktop's buttons; the world sets it.
  std::function<bool()> primary_button_down;

  int scans = 0;
  int decides = 0;
  int searches = 0;
  int brought_to_front = 0;
  std::vector<std::vector<ActionCode>> executed;
};

inline StateString StateWith(std::initializer_list<int> positions) {
  StateString s = MakeBlankState();
  for (int p : positions) s[static_cast<size_t>(p)] = 'X';
  return s;
}

struct LoopWorld {
  LoopWorld() {
    game.primary_button_down = [this] { return IsPrimaryButtonDown(*ctx.platform.input); };
    sim.desktop.SetCursorPos({300, 300});
  }

  void RunFor(uint32_t ms) { world.RunFor(ms); }
  void Press(int id) { world.DispatchCommand(id); }

  // The solver finishes with this answer.
  void SolverAnswers(Point answer) {
    ctx.play.SetAnswerPoint(answer);
    ctx.play.SolverBusy = false;
  }

  std::optional<uint32_t> Period(int timer) const { return sim.timers.PeriodOf(timer); }

  ScriptedGame game;
  // No pictures and no files, downloads or sound: the scripted game needs none.
  sim::PlayWorld world{{.program_at = Point{1000, 100}, .game = &game}};
  sim::SimBackend& sim = world.sim;
  sim::ProgramWindow& window = world.window;
  app::Program& program = world.program;
  Context& ctx = world.ctx;
  ui::MainWindow& model = program.window();
  ui::NimboDisplay& display = program.display();
  app::PlayLoop& loop = program.loop();
};

}  // namespace nimbo::test
