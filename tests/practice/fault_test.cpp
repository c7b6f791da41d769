// Faults of the desktop and of the data files in the middle of play, one row each: the
// program's scans keep answering while the fault lasts, find the game again once it goes, and
// never touch the data files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "practice/data.h"
#include "practice_world.h"
#include "questions/questions_file.h"
#include "screen/scan.h"

namespace nimbo::practice::testing {
namespace {

const DataFiles& Files() {
  static const DataFiles files = FormatDataFiles(CollectPuzzleData());
  return files;
}

// The practice game's first puzzle with the generated data files, located and recognised.
struct FaultWorld {
  FaultWorld() {
    world.files.Put("questions.txt", Files().questions);
    world.files.Put("mps.txt", Files().mps);
    LoadQuestions(world.files, world.ctx.questions, world.ctx.questionsLoaded, [](uint32_t) {});
    world.game().OpenPuzzle(0);
  }
  // One play step's recognition: the game-area search, then the scan.
  StateString Step() {
    world.screen.SearchGameArea();
    return world.screen.Scan();
  }
  // True once a step within a few reads the puzzle screen afresh: its layout, its six clue
  // lines and the puzzle they belong to.
  bool Recognises() {
    ScanResults& s = world.ctx.scan;
    for (int step = 0; step < 8; ++step) {
      s.ScreenLayout = layout::kNone;
      s.ClueLines.clear();
      Step();
      if (s.ScreenLayout == layout::kPuzzle && s.ClueLines.size() == 6 &&
          s.PuzzleKey == Puzzles()[0].name()) {
        return true;
      }
    }
    return false;
  }
  sim::Desktop& desktop() { return world.backend.desktop; }
  platform::WindowHandle frame() const { return world.browser.frame(); }

  PracticeWorld world;
  // What a fault opens, closed when it goes.
  std::optional<platform::WindowHandle> extra;
  std::unique_ptr<BrowserWindow> reopened;
};

struct FaultCase {
  const char* name;
  std::function<void(FaultWorld&)> fault;
  std::function<void(FaultWorld&)> heal;
  // Whether the game is still read while the fault lasts.
  bool recognised_meanwhile;
};

sim::WindowAttributes TopLevel(const char* class_name, const char* title, WinRect rect) {
  sim::WindowAttributes wanted;
  wanted.class_name = class_name;
  wanted.title = title;
  wanted.rect = rect;
  return wanted;
}

const FaultCase kFaults[] = {
    {"game window minimised", [](FaultWorld& w) { w.desktop().SetMinimized(w.frame(), true); },
     [](FaultWorld& w) { w.desktop().SetMinimized(w.frame(), false); }, false},
    {"game window resized",
     [](FaultWorld& w) {
       w.desktop().MoveWindow(w.frame(), {40, 30, 40 + 500, 30 + 380});
     },
     [](FaultWorld& w) { w.desktop().MoveWindow(w.frame(), BrowserSetup().rect); }, false},
    {"game window covered",
     [](FaultWorld& w) {
       w.extra = w.desktop().CreateWindow(TopLevel("Notepad", "notes", {0, 0, 1000, 800}));
       w.desktop().SetForegroundWindow(*w.extra);
     },
     [](FaultWorld& w) { w.desktop().DestroyWindow(*w.extra); }, false},
    {"browser showing another page",
     [](FaultWorld& w) {
       w.extra = w.desktop().CreateWindow(TopLevel(kFrameClass, "News - Chrome", BrowserSetup().rect));
       w.desktop().SetForegroundWindow(*w.extra);
     },
     [](FaultWorld& w) { w.desktop().DestroyWindow(*w.extra); }, false},
    {"game window closed, then opened again", [](FaultWorld& w) { w.desktop().DestroyWindow(w.frame()); },
     [](FaultWorld& w) {
       w.reopened = std::make_unique<BrowserWindow>(w.desktop(), PracticeWorld::DefaultSetup());
       w.reopened->game().OpenPuzzle(0);
     },
     false},
    {"data files replaced during a vote",
     [](FaultWorld& w) {
       // The backslash key forces a vote on every scan; the files change between the scans.
       w.desktop().SetPhysicalKey(platform::vk::kOem5, true);
       w.world.files.Put("mps.txt", std::string("Harbour:\0garbage", 16) + "\n" + std::string(5000, ':'));
       w.world.files.Put("questions.txt", "");
     },
     [](FaultWorld& w) {
       w.world.files.Put("mps.txt", Files().mps);
       w.world.files.Put("questions.txt", Files().questions);
       w.desktop().SetPhysicalKey(platform::vk::kOem5, false);
     },
     true},
};

TEST(Faults, ScansKeepAnsweringAndRecoverWhenTheFaultGoes) {
  for (const FaultCase& c : kFaults) {
    FaultWorld w;
    ASSERT_TRUE(w.Recognises()) << c.name << ": before the fault";
    c.fault(w);
    EXPECT_EQ(w.Recognises(), c.recognised_meanwhile) << c.name << ": during the fault";
    c.heal(w);
    EXPECT_TRUE(w.Recognises()) << c.name << ": after the fault went";
    // The program reads the data files; it never writes them.
    EXPECT_EQ(w.world.files.files.at("/practice/questions.txt"), Files().questions) << c.name;
    EXPECT_EQ(w.world.files.files.at("/practice/mps.txt"), Files().mps) << c.name;
    EXPECT_TRUE(w.world.ctx.questionsLoaded) << c.name;
  }
}

}  // namespace
}  // namespace nimbo::practice::testing
