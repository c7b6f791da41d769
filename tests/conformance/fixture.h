// What the platform behaviour table needs from a backend besides the seam itself: windows that
// show known pixels and record the input they receive, and ways to let time pass. One
// implementation per backend (the simulated desktop here, Win32 in tests/wine/).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo::conformance {

struct TestWindow {
  std::string class_name;
  std::string title;
  WinRect rect;  // screen coordinates, children included
  platform::WindowHandle parent = platform::kNoWindow;
  // What the window shows over its whole outer area; the size of `rect`.
  PixelImage picture;
};

// One input message as the window procedure sees it.
struct Received {
  bool is_key = false;
  int button = 0;  // platform::vk::kLButton for the primary button, kRButton for the other
  uint16_t vk = 0;
  bool down = false;
  Point window_pt;  // in the top-level window's outer coordinates
  friend bool operator==(const Received&, const Received&) = default;
};

class Fixture {
 public:
  virtual ~Fixture() = default;
  virtual platform::Platform platform() = 0;
  // A visible window made the backend's ordinary way (a top-level one is shown, not activated
  // by hand); destroyed with the fixture.
  virtual platform::WindowHandle MakeWindow(const TestWindow& wanted) = 0;
  virtual void Hide(platform::WindowHandle w) = 0;
  // What a user or the browser does to a window made by MakeWindow.
  virtual void Destroy(platform::WindowHandle w) = 0;
  virtual void Minimize(platform::WindowHandle w) = 0;
  // The user's own hand presses (or lets go of) the primary button at `at`, a screen point over
  // none of the fixture's windows, and leaves the cursor where it was.
  virtual void HoldPrimaryButton(bool down, Point at) = 0;
  // Mouse buttons and keys received by the top-level window `w` and its children since the
  // last call, in order.
  virtual std::vector<Received> TakeReceived(platform::WindowHandle w) = 0;
  // The user's choice of primary button (the fixture restores it when it ends).
  virtual void SetSwapButtons(bool swapped) = 0;
  // Receives every timer that fires on the timers of platform().
  virtual void SetTimerHandler(std::function<void(int id)> handler) = 0;
  // Lets `ms` milliseconds pass without pumping messages.
  virtual void LetTimePass(uint32_t ms) = 0;
  // Lets input sent and windows made or changed take effect: queued messages are dispatched
  // and the screen shows what the windows paint. Due timers may fire.
  virtual void Settle() = 0;
  // An empty folder for files, in the backend's native path form.
  virtual std::string TempFolder() = 0;
  // A file that reads without end (the system's zero device), or "" where there is none.
  virtual std::string EndlessFile() = 0;
  // Windows applies the user's button swap to mouse input sent with SendInput, as to the
  // physical mouse: a left-button event sent is the secondary button. Wine does not; its run
  // notes the swapped half of the click case instead of failing it.
  virtual bool SentInputFollowsSwap() { return true; }
};

// What a case found: its faults in words (none when the backend behaved) and remarks on
// behaviour it could not check here.
struct Outcome {
  std::vector<std::string> failures;
  std::vector<std::string> notes;
};

struct Case {
  const char* name;
  void (*run)(Fixture& fixture, Outcome& outcome);
};

// The table of behaviours, each run on a fresh fixture.
const std::vector<Case>& Cases();

// Runs every case whose name contains `filter` (all when empty) on fixtures made by `make`;
// reports each result through `report`. Returns the number of failed cases.
int RunCases(const std::function<std::unique_ptr<Fixture>()>& make, const std::string& filter,
             const std::function<void(const Case&, const Outcome&)>& report);

}  // namespace nimbo::conformance
