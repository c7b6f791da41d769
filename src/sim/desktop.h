// The simulated desktop: a real backend of the platform seam for tests and `nimbo play`.
// Top-level windows in Z order with children, a screen composed from what they paint, input
// routed as Windows routes it, main-window timers and a virtual clock.
//
// Threads: the desktop belongs to the thread that created it (the "main window's thread").
// Other threads may read the clock; their Sleep does not advance virtual time, and their
// PumpMessages dispatches nothing (they own no window).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "screen/image.h"

namespace nimbo::sim {

using platform::WindowHandle;

// What a window shows and how it reacts. Points are window coordinates: (0, 0) is the outer
// top-left corner of the top-level window, as in the FrameSnapshot.
class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // Draws the window's whole outer area; `canvas` has the window's size.
  virtual void Paint(PixelImage& canvas) = 0;
  virtual void OnMouseMove(Point /*window_pt*/) {}
  // button: platform::vk::kLButton or kRButton (the physical button, before any swap).
  virtual void OnMouseButton(int /*button*/, bool /*down*/, Point /*window_pt*/) {}
  virtual void OnKey(uint16_t /*vk*/, bool /*down*/) {}
  virtual void OnResize(int32_t /*width*/, int32_t /*height*/) {}
  // Called as virtual time passes, so a client can animate (blinks, overlays appearing).
  virtual void OnTime(uint32_t /*now_ms*/) {}
};

struct WindowSpec {
  std::string class_name;
  std::string title;
  Rect rect;  // screen coordinates, Windows style (right - left is the width)
  WindowHandle parent = platform::kNoWindow;
  bool visible = true;
  bool minimized = false;
  WindowClient* client = nullptr;  // not owned; null paints `fill`
  Color fill = MakeColor(0xC0, 0xC0, 0xC0);
};

// Virtual milliseconds; starts at a fixed tick and a fixed local date so runs repeat exactly.
class VirtualClock : public platform::Clock {
 public:
  explicit VirtualClock(uint32_t start_tick = 1000000, double start_days = 46000.5);
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;  // advances virtual time (owner thread only)
  double LocalTimeDays() override;
  int64_t UnixSeconds() override;
  void Advance(uint32_t ms);
  // Called after every advance (the desktop uses it to let clients animate).
  std::function<void(uint32_t now)> on_advance;

 private:
  std::atomic<uint64_t> elapsed_ms_{0};
  uint32_t start_tick_;
  double start_days_;
  std::thread::id owner_;
};

// Timers and the message pump of one window (our main window), with Windows semantics.
class WindowTimers : public platform::Timers, public platform::MessagePump {
 public:
  explicit WindowTimers(VirtualClock& clock);
  void SetTimer(int id, uint32_t period_ms) override;  // restarts a running timer
  void KillTimer(int id) override;
  // Dispatches every timer due now, each once, earliest due first; re-entrant.
  void PumpMessages() override;
  bool IsRunning(int id) const;
  // Advances the clock to the next due timer (at most `max_ms`) and dispatches. False when no
  // timer is running.
  bool RunNext(uint32_t max_ms = 0xFFFFFFFFu);
  std::function<void(int id)> on_timer;

 private:
  struct Timer {
    uint32_t period;
    uint64_t due;
  };
  VirtualClock& clock_;
  std::map<int, Timer> timers_;
  std::thread::id owner_;
  uint64_t Now() const;
};

class Desktop : public platform::WindowSystem, public platform::ScreenSource, public platform::Input {
 public:
  Desktop(int32_t screen_width, int32_t screen_height, VirtualClock& clock);
  ~Desktop() override;

  // Window management (what a user or an application does).
  WindowHandle CreateWindow(const WindowSpec& spec);  // new top-level windows go on top
  void DestroyWindow(WindowHandle w);
  void ShowWindow(WindowHandle w, bool visible);
  void SetMinimized(WindowHandle w, bool minimized);
  void MoveWindow(WindowHandle w, const Rect& screen_rect);
  void SetTitle(WindowHandle w, const std::string& title);
  void BringToTop(WindowHandle w);  // Z order only, no activation

  // The physical hand of the user, for tests: hold a mouse button or key, swap buttons.
  void SetPhysicalKey(int vk, bool down);
  void SetSwapButtons(bool swapped);

  // Every synthetic event, in order, for tests that check what the program sent.
  struct SentEvent {
    bool is_key;
    platform::MouseEvent mouse;
    platform::KeyEvent key;
    Point cursor;  // cursor position after the event
  };
  const std::vector<SentEvent>& sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }

  // The whole screen as the windows paint it now (bottom of the Z order first).
  PixelImage Compose();

  // platform::WindowSystem
  std::vector<WindowHandle> TopLevelWindows() override;
  std::vector<WindowHandle> ChildWindows(WindowHandle parent) override;
  bool Exists(WindowHandle w) override;
  bool IsVisible(WindowHandle w) override;
  bool IsMinimized(WindowHandle w) override;
  std::string ClassName(WindowHandle w, int max_chars) override;
  std::string Title(WindowHandle w, int max_chars) override;
  std::optional<Rect> WindowRect(WindowHandle w) override;
  WindowHandle DesktopWindow() override;
  WindowHandle Parent(WindowHandle w) override;
  WindowHandle WindowFromPoint(Point screen) override;
  WindowHandle ForegroundWindow() override;
  bool SetForegroundWindow(WindowHandle w) override;
  bool SetWindowSize(WindowHandle w, int32_t width, int32_t height) override;
  WindowHandle FindWindow(const std::string& class_name, const std::string& title) override;

  // platform::ScreenSource
  PixelImage Capture(const Rect& screen_rect) override;
  int32_t ScreenWidth() override;
  int32_t ScreenHeight() override;

  // platform::Input
  void SendMouse(const platform::MouseEvent& e) override;
  void SendKeys(std::span<const platform::KeyEvent> events) override;
  uint16_t AsyncKeyState(int vk) override;
  Point CursorPos() override;
  void SetCursorPos(Point screen) override;
  bool ButtonsSwapped() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<SentEvent> sent_;
};

}  // namespace nimbo::sim
