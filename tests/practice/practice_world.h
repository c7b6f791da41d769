// The practice game in its browser window on a simulated desktop, watched by the program's own
// recognition with the committed reference pictures.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/context.h"
#include "app/game_screen.h"
#include "linux/folder_resources.h"
#include "memory_files.h"
#include "practice/browser.h"
#include "practice/scenes.h"
#include "screen/detectors.h"
#include "screen/scan.h"
#include "sim/backend.h"

namespace nimbo::practice::testing {

inline std::string RefsFolder() {
  return std::string(NIMBO_SOURCE_DIR) + "/resources/refs";
}

struct PracticeWorld {
  explicit PracticeWorld(const BrowserSetup& setup = DefaultSetup())
      : resources(RefsFolder()),
        ctx(sim::CreatePlatform(backend, {.resources = &resources, .files = &files})),
        screen(ctx),
        browser(backend.desktop, setup) {}

  static BrowserSetup DefaultSetup() {
    BrowserSetup setup;
    setup.game = SceneOptions();
    return setup;
  }

  Game& game() { return browser.game(); }

  // Runs the game-area search through its whole cycle until the game is located; false when
  // no call located it. `repaint` first repaints the window, as after a jump between scenes.
  bool Locate(bool repaint = true) {
    if (repaint) backend.desktop.Invalidate(browser.frame());
    for (int call = 0; call < 8; ++call) {
      if (screen.SearchGameArea() && ctx.scan.ScreenLayout != layout::kHomePage) return true;
    }
    return ctx.area.GameLocated;
  }

  // The clue-line steps of the scan over the last frame.
  char Marker(int marker, int half) {
    return DetectClueMarker(resources, screen.frame(), screen.game.origin, screen.game.ActionRects, marker,
                            half);
  }
  void ReadClueLines() {
    nimbo::ReadClueLines(resources, screen.frame(), screen.game.origin, screen.game.ActionRects, ctx.scan);
  }

  // A game point in window coordinates (the program's coordinates).
  Point Window(Point game_point) const { return browser.ToWindow(game_point); }
  Rect Window(const Rect& r) const {
    const Point a = Window(Point{r.left, r.top});
    const Point b = Window(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
  }

  // Puts the pointer on a game point, as the user's mouse would.
  void Hover(Point game_point) {
    const auto frame = backend.desktop.WindowRect(browser.frame()).value();
    const Point w = Window(game_point);
    backend.desktop.SetCursorPos({frame.left + w.x, frame.top + w.y});
    platform::MouseEvent move;
    move.flags = platform::mouse_flags::kMove;
    backend.desktop.SendMouse(move);
  }

  sim::SimBackend backend;
  linux_backend::FolderResources resources;
  nimbo::testing::MemoryFiles files{"/practice"};
  Context ctx;
  GameScreen screen;
  BrowserWindow browser;
};

}  // namespace nimbo::practice::testing
