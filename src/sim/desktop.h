// The simulated desktop: a real backend of the platform seam for tests and `nimbo play`.
// Top-level windows in Z order with children, a screen composed from what they paint, input
// routed as Windows routes it, main-window timers and a virtual clock.
//
// Threads: the desktop belongs to the thread that created it (the "main window's thread").
// Other threads may read the clock; their Sleep does not advance virtual time, and their
// PumpMessages dispatches nothing (they own no window).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo::sim {

using platform::WindowHandle;

// What a window shows and how it reacts. Points are window coordinates: (0, 0) is the outer
// top-left corner of the top-level window, as in the scan's frame.
//
// The desktop calls a client only from its own thread. A client may call back into the desktop
// (Invalidate, SetTitle, even CreateWindow) from any of these callbacks except Paint.
class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // Draws the window's whole outer area; `canvas` has the window's size and arrives filled
  // with the window's `fill` colour (unless PaintsEveryPixel). Called only when the window was
  // invalidated (see Desktop::Invalidate), so a client that keeps no animation state paints once.
  virtual void Paint(PixelImage& canvas) = 0;
  // True when Paint sets every pixel of the canvas, so the desktop need not fill it first (as a
  // window that erases its own background).
  virtual bool PaintsEveryPixel() const { return false; }
  virtual void OnMouseMove(Point /*window_pt*/) {}
  // button: platform::vk::kLButton for the primary button, kRButton for the other, as window
  // messages name them: with the buttons swapped the physical right button is kLButton.
  virtual void OnMouseButton(int /*button*/, bool /*down*/, Point /*window_pt*/) {}
  virtual void OnKey(uint16_t /*vk*/, bool /*down*/) {}
  virtual void OnResize(int32_t /*width*/, int32_t /*height*/) {}
  // Called as virtual time passes, so a client can animate (blinks, overlays appearing).
  // A client whose picture changes here calls Desktop::Invalidate.
  virtual void OnTime(uint32_t /*now_ms*/) {}
};

// A window showing a still picture from its top-left corner; it reacts to nothing.
class PictureClient : public WindowClient {
 public:
  PictureClient() = default;
  explicit PictureClient(PixelImage still) : picture(std::move(still)) {}
  void Paint(PixelImage& canvas) override;
  PixelImage picture;
};

struct WindowAttributes {
  std::string class_name;
  std::string title;
  WinRect rect;  // screen coordinates
  WindowHandle parent = platform::kNoWindow;
  bool visible = true;
  bool minimized = false;
  // Not owned. A top-level window without a client paints `fill`; a child without a client
  // paints nothing of its own (its top-level's client draws its area, as a browser draws its
  // page area), while a child with a client paints over its area.
  WindowClient* client = nullptr;
  Color fill = MakeColor(0xC0, 0xC0, 0xC0);
  // The frame drawn around the client area, inside `rect` (borders and caption, as a window
  // manager draws them on X11): ClientRect leaves it out. None for a child.
  struct Frame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
  };
  Frame frame{};
};

// Virtual milliseconds; starts at a fixed tick and a fixed local date so runs repeat exactly.
class VirtualClock : public platform::Clock {
 public:
  explicit VirtualClock(uint32_t start_tick = 1000000, double start_days = 46000.5);
  // The low 32 bits of start_tick + elapsed time, so it wraps like GetTickCount.
  uint32_t TickCount() override;
  // On the owner thread, advances virtual time by `ms`. A worker of DeferredThreads is parked
  // until the owner's pumps reach its wake-up time. Any other thread only yields about 1 ms of
  // real time: two threads advancing one clock would make time jump by the sum of their waits
  // and runs would no longer repeat.
  void Sleep(uint32_t ms) override;
  double LocalTimeDays() override;
  int64_t UnixSeconds() override;
  // Parks worker threads that sleep (see DeferredThreads); set by the threads themselves.
  void set_worker_sleeper(std::function<bool(uint32_t ms)> sleeper) { worker_sleeper_ = std::move(sleeper); }
  // Moves virtual time forward, then calls on_advance. Owner thread only.
  void Advance(uint32_t ms);
  // Virtual milliseconds since the clock was made; never wraps.
  uint64_t ElapsedMs() const { return elapsed_ms_.load(); }
  bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }
  // Called after every advance with the new TickCount (the desktop uses it to let clients
  // animate).
  std::function<void(uint32_t now)> on_advance;

 private:
  std::atomic<uint64_t> elapsed_ms_{0};
  std::function<bool(uint32_t ms)> worker_sleeper_;
  uint32_t start_tick_;
  double start_days_;
  std::thread::id owner_;
};

// The core's worker threads on the virtual clock. Work started is held until the owner thread
// next pumps messages; the pump then runs it on a thread of its own while the owner waits, so a
// worker and the owner never run at once. A worker that sleeps (VirtualClock::Sleep) hands the
// turn back and is resumed by the first pump at or after its wake-up time; RunNext stops there.
// So a solver run ends within no virtual time, the updater's waits take exactly their virtual
// time, and runs repeat exactly however busy the machine is.
class DeferredThreads : public platform::Threads {
 public:
  // Becomes the clock's sleeper for worker threads.
  explicit DeferredThreads(VirtualClock& clock);
  // Ends parked workers by unwinding them from their sleep; work not yet started is dropped.
  ~DeferredThreads() override;
  DeferredThreads(const DeferredThreads&) = delete;
  DeferredThreads& operator=(const DeferredThreads&) = delete;

  // Queues `body` and returns a thread that is not joinable.
  std::optional<std::thread> Start(std::function<void()> body) override;
  // Gives the turn, in order of starting, to every piece of work not yet started and to every
  // parked one whose wake-up time has come, each until it ends or sleeps again; work started
  // meanwhile runs too. Owner thread only.
  void RunPending();
  // The earliest wake-up time (VirtualClock::ElapsedMs) of a parked worker.
  std::optional<uint64_t> NextWakeMs() const;
  // True while any work is queued or parked.
  bool HasPending() const;
  // Called by VirtualClock::Sleep off the owner thread: parks the calling worker for `ms`
  // virtual milliseconds and returns once it has the turn again. False, at once, for a thread
  // that is not one of these workers.
  bool SleepWorker(uint32_t ms);

  struct Work;  // one started body and its thread

 private:
  void GiveTurn(Work& work, std::unique_lock<std::mutex>& lock);

  VirtualClock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable turn_;
  std::vector<std::unique_ptr<Work>> work_;
};

// Timers and the message pump of one window (our main window), with Windows semantics.
// Periods below 10 ms run at 10 ms, as USER_TIMER_MINIMUM does.
class WindowTimers : public platform::Timers, public platform::MessagePump {
 public:
  // Pending work of `threads` runs at the start of every PumpMessages on the owner thread.
  WindowTimers(VirtualClock& clock, DeferredThreads& threads);
  void SetTimer(int id, uint32_t period_ms) override;  // restarts a running timer
  void KillTimer(int id) override;
  // Runs the pending work of the threads, then dispatches every timer due now, each at most once per call,
  // earliest due first and then by id. A dispatched timer is due again one period after the dispatch, so a
  // handler that pumps again (PumpWait) sees its own timer only when a whole period has passed meanwhile. A
  // timer killed or re-armed by an earlier handler is honoured. Re-entrant; on a thread other than the owner
  // it dispatches nothing.
  void PumpMessages() override;
  bool IsRunning(int id) const;
  // Period of a running timer.
  std::optional<uint32_t> PeriodOf(int id) const;
  // Virtual time (VirtualClock::ElapsedMs) at which the earliest running timer is due.
  std::optional<uint64_t> NextDueMs() const;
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
  DeferredThreads& threads_;
  mutable std::mutex mutex_;
  std::map<int, Timer> timers_;
  std::thread::id owner_;
  uint64_t Now() const;
};

// Windows behaviour the desktop follows, where Windows leaves a choice to the caller:
// - A new visible, non-minimised top-level window goes on top and becomes the foreground, as
//   ShowWindow(SW_SHOW) does. SetForegroundWindow and a button press on an inactive window
//   activate and raise; restoring a minimised window (SetMinimized false) does too.
// - When the foreground window is hidden, minimised or destroyed, the topmost remaining
//   visible, non-minimised top-level window becomes the foreground (none if there is none).
// - Child rectangles are screen coordinates; moving a window moves its descendants with it,
//   resizing does not move them (Windows children are placed relative to their parent).
// - Mouse input goes to the client of the top-level window under the cursor; keys go to the
//   foreground window's client.
class Desktop : public platform::WindowSystem, public platform::ScreenSource, public platform::Input {
 public:
  static constexpr Color kDefaultBackground = MakeColor(0x3A, 0x6E, 0xA5);

  Desktop(int32_t screen_width, int32_t screen_height, VirtualClock& clock,
          Color background = kDefaultBackground);
  ~Desktop() override;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Window management (what a user or an application does).
  WindowHandle CreateWindow(const WindowAttributes& desc);  // new windows go on top of their siblings
  void DestroyWindow(WindowHandle w);                       // and every descendant
  void ShowWindow(WindowHandle w, bool visible);            // never activates
  void SetMinimized(WindowHandle w, bool minimized);
  void MoveWindow(WindowHandle w, const WinRect& screen_rect);
  void SetTitle(WindowHandle w, const std::string& title);
  void BringToTop(WindowHandle w);  // Z order among its siblings only, no activation

  // The window's picture changed: it is painted again at the next Compose or Capture. Input
  // delivered to a client invalidates its window by itself; time passing (OnTime) does not.
  void Invalidate(WindowHandle w);

  // The physical hand of the user, for tests: hold a mouse button or key, swap buttons.
  void SetPhysicalKey(int vk, bool down);
  void SetSwapButtons(bool swapped);

  // Every synthetic event sent through SendMouse and SendKeys, in order, for tests that check
  // what the program sent. SetCursorPos is not an input event and is not recorded.
  struct SentEvent {
    bool is_key;
    platform::MouseEvent mouse;
    platform::KeyEvent key;
    Point cursor;  // cursor position after the event
  };
  const std::vector<SentEvent>& sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }

  // The whole screen as the windows paint it now (bottom of the Z order first). The composed
  // screen is cached and recomposed only after something changed.
  PixelImage Compose();
  const PixelImage& Screen();

  // platform::WindowSystem
  std::vector<WindowHandle> TopLevelWindows() override;
  std::vector<WindowHandle> ChildWindows(WindowHandle parent) override;
  bool Exists(WindowHandle w) override;
  bool IsVisible(WindowHandle w) override;  // the window and all its ancestors
  bool IsMinimized(WindowHandle w) override;
  std::string ClassName(WindowHandle w, int max_chars) override;
  std::string Title(WindowHandle w, int max_chars) override;
  std::optional<WinRect> WindowRect(WindowHandle w) override;
  std::optional<WinRect> ClientRect(WindowHandle w) override;
  WindowHandle DesktopWindow() override;
  WindowHandle Parent(WindowHandle w) override;
  // The desktop window for a screen point that no window covers, kNoWindow off the screen.
  WindowHandle WindowFromPoint(Point screen) override;
  WindowHandle ForegroundWindow() override;
  bool SetForegroundWindow(WindowHandle w) override;  // a child activates its top-level window
  bool SetWindowSize(WindowHandle w, int32_t width, int32_t height) override;
  WindowHandle FindWindow(const std::string& class_name, const std::string& title) override;

  // platform::ScreenSource
  PixelImage Capture(const Rect& screen_rect) override;
  void CaptureInto(const Rect& screen_rect, PixelImage& out) override;
  int32_t ScreenWidth() override;
  int32_t ScreenHeight() override;

  // platform::Input
  // Absolute moves map 0..65535 onto 0..width-1 rounding to the nearest pixel, so the
  // program's own normalisation (truncate(65535.0 / (W - 1) * x)) lands on exactly x.
  // Relative moves add to the cursor. The cursor stays on the screen.
  void SendMouse(const platform::MouseEvent& e) override;
  void SendKeys(std::span<const platform::KeyEvent> events) override;
  uint16_t AsyncKeyState(int vk) override;
  Point CursorPos() override;
  void SetCursorPos(Point screen) override;
  bool ButtonsSwapped() override;

  // The pixel an absolute coordinate lands on, on an axis of `pixels` pixels.
  static int32_t AbsoluteToPixel(int32_t normalized, int32_t pixels);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<SentEvent> sent_;
};

}  // namespace nimbo::sim
