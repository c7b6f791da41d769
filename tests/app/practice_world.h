// The practice game in a browser at (40, 30), 864 x 688, on the simulated desktop, the program's
// window where a test puts it, the program's data files beside it and no update server. The
// program has started and loaded its questions. A game started minimised has not been seen yet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "memory_files.h"
#include "practice/browser.h"
#include "practice/data.h"
#include "practice/refs.h"
#include "sim/play_world.h"
#include "ui/placement.h"

namespace nimbo::test {

class NoDownloads : public platform::Downloader {
 public:
  uint32_t DownloadToFile(const std::string&, const std::string&) override {
    return platform::kDownloadFailure;
  }
  void DropCache(const std::string&) override {}
};

struct PracticeWorld {
  explicit PracticeWorld(Point program_at, int32_t screen_width = 1280, int32_t screen_height = 1024,
                         bool game_minimised = false)
      : world({.screen_width = screen_width,
               .screen_height = screen_height,
               .browser =
                   [](sim::Desktop& desktop) { return std::make_unique<practice::BrowserWindow>(desktop); },
               .program_at = program_at,
               .outside = {.files = &files, .downloader = &downloads}}) {
    for (auto& [id, picture] : practice::CutReferences()) world.resources.Add(id, std::move(picture));
    const practice::DataFiles data = practice::FormatDataFiles(practice::CollectPuzzleData());
    files.Put("questions.txt", data.questions);
    files.Put("mps.txt", data.mps);
    if (game_minimised) world.sim.desktop.SetMinimized(Game(), true);
    std::thread updater = world.program.Start();
    // The update runs at the pumps, ending before the first monitor tick.
    while (world.sim.threads.HasPending() && world.sim.timers.RunNext()) {
    }
    if (updater.joinable()) updater.join();
    EXPECT_TRUE(world.ctx.questionsLoaded);
  }

  platform::WindowHandle Game() { return world.browser<practice::BrowserWindow>().frame(); }
  WinRect Window() { return world.window.WindowRect(); }
  bool CoversTheGame() { return ui::Covers(Window(), world.program.screen().AreasRead()); }
  std::string Notice() { return world.program.window().notices().Text(ui::Notice::kWindowPlacement); }
  const practice::GameStats& Stats() { return world.browser<practice::BrowserWindow>().game().stats(); }

  testing::MemoryFiles files;
  NoDownloads downloads;
  sim::PlayWorld world;
};

}  // namespace nimbo::test
