// The narrow seam between the portable core and an operating system. Every operation the core
// needs from the desktop goes through one of these interfaces; a backend (win32/, sim/)
// implements them in one folder. No OS type crosses this header: windows are opaque handles.
//
// Semantics follow Windows, so the Win32 backend maps each call onto one API call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gfx/image.h"

namespace nimbo::platform {

// An opaque window handle; 0 is "no window".
using WindowHandle = std::uintptr_t;
constexpr WindowHandle kNoWindow = 0;

// Top-level and child windows, their geometry and the foreground.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Every top-level window in Z order, topmost first (EnumWindows).
  virtual std::vector<WindowHandle> TopLevelWindows() = 0;
  // Every descendant of `parent`, depth first in Z order (EnumChildWindows).
  virtual std::vector<WindowHandle> ChildWindows(WindowHandle parent) = 0;
  virtual bool Exists(WindowHandle w) = 0;
  virtual bool IsVisible(WindowHandle w) = 0;
  virtual bool IsMinimized(WindowHandle w) = 0;
  // Class name and title, cut to at most `max_chars` characters as GetClassNameA and
  // GetWindowTextA do with a buffer of max_chars + 1.
  virtual std::string ClassName(WindowHandle w, int max_chars) = 0;
  virtual std::string Title(WindowHandle w, int max_chars) = 0;
  // Outer rectangle in screen coordinates (GetWindowRect).
  virtual std::optional<WinRect> WindowRect(WindowHandle w) = 0;
  // The client area in screen coordinates (GetClientRect mapped by ClientToScreen): the outer
  // rectangle less the borders and caption the system or the window manager draws around it.
  virtual std::optional<WinRect> ClientRect(WindowHandle w) = 0;
  virtual WindowHandle DesktopWindow() = 0;
  // The parent (GetParent); kNoWindow for a top-level window.
  virtual WindowHandle Parent(WindowHandle w) = 0;
  // The deepest visible window under a screen point (WindowFromPoint).
  virtual WindowHandle WindowFromPoint(Point screen) = 0;
  virtual WindowHandle ForegroundWindow() = 0;
  virtual bool SetForegroundWindow(WindowHandle w) = 0;
  // Changes the outer size, keeping position and Z order (SetWindowPos with 0x206).
  virtual bool SetWindowSize(WindowHandle w, int32_t width, int32_t height) = 0;
  // First top-level window with exactly this class and title (FindWindowA).
  virtual WindowHandle FindWindow(const std::string& class_name, const std::string& title) = 0;
};

// Reads pixels of the live screen.
class ScreenSource {
 public:
  virtual ~ScreenSource() = default;
  // Copies the inclusive screen rectangle; pixels outside the screen read as black.
  // An empty or inverted rectangle gives an invalid image.
  virtual PixelImage Capture(const Rect& screen_rect) = 0;
  // The same into `out`; a backend may reuse out's memory when it has the size already (the
  // scan takes one window-sized frame at every step).
  virtual void CaptureInto(const Rect& screen_rect, PixelImage& out) { out = Capture(screen_rect); }
  virtual int32_t ScreenWidth() = 0;
  virtual int32_t ScreenHeight() = 0;
};

// Windows input constants the core speaks in.
namespace mouse_flags {
constexpr uint32_t kMove = 0x0001;
constexpr uint32_t kLeftDown = 0x0002;
constexpr uint32_t kLeftUp = 0x0004;
constexpr uint32_t kRightDown = 0x0008;
constexpr uint32_t kRightUp = 0x0010;
constexpr uint32_t kAbsolute = 0x8000;
}  // namespace mouse_flags

namespace vk {
constexpr int kLButton = 0x01;
constexpr int kRButton = 0x02;
constexpr int kBack = 0x08;
constexpr int kControl = 0x11;
constexpr int kZero = 0x30;
constexpr int kOem5 = 0xDC;  // the backslash key
}  // namespace vk

struct MouseEvent {
  int32_t dx = 0;  // absolute moves: 0..65535 across the primary display
  int32_t dy = 0;
  uint32_t flags = 0;
};

struct KeyEvent {
  uint16_t vk = 0;
  bool key_up = false;
};

// Synthetic input and the physical input state.
class Input {
 public:
  virtual ~Input() = default;
  // One SendInput call with one mouse event.
  virtual void SendMouse(const MouseEvent& e) = 0;
  // One SendInput call holding these key events in order.
  virtual void SendKeys(std::span<const KeyEvent> events) = 0;
  // GetAsyncKeyState: the high bit (0x8000) is set while the key is held.
  virtual uint16_t AsyncKeyState(int vk) = 0;
  virtual Point CursorPos() = 0;
  virtual void SetCursorPos(Point screen) = 0;
  // GetSystemMetrics(SM_SWAPBUTTON) != 0.
  virtual bool ButtonsSwapped() = 0;
};

// Time as the program sees it; a simulated backend runs a virtual clock.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since start, wrapping like GetTickCount.
  virtual uint32_t TickCount() = 0;
  // Blocks the calling thread; dispatches nothing.
  virtual void Sleep(uint32_t ms) = 0;
  // Local date-time as days since 30 December 1899, the fraction being the time of day.
  virtual double LocalTimeDays() = 0;
  // Seconds since 1970, as time() returns (seeds the random generator).
  virtual int64_t UnixSeconds() = 0;
};

// The main window's message queue: timers fire through it.
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Removes and dispatches every pending message of the calling thread, due timers included.
  // Handlers may call back into the core re-entrantly.
  virtual void PumpMessages() = 0;
  // Returns when a message arrives for the calling thread (a due timer included) or `limit_ms`
  // have passed, whichever comes first, and dispatches nothing (MsgWaitForMultipleObjects with
  // QS_ALLINPUT). This fallback sleeps 1 ms on `clock`, so a waiting loop looks at its queue
  // every millisecond; a backend whose queue can be waited on overrides it.
  virtual void WaitForMessages(Clock& clock, uint32_t limit_ms) {
    (void)limit_ms;
    clock.Sleep(1);
  }
};

// Window timers of the main window, with Windows semantics: setting a running timer restarts
// it with the new period; a timer fires through the message pump, never by itself.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual void SetTimer(int id, uint32_t period_ms) = 0;
  virtual void KillTimer(int id) = 0;
};

// Pictures shipped with the program: reference bitmaps and skin bitmaps by numeric id.
class Resources {
 public:
  virtual ~Resources() = default;
  // A fresh copy of the bitmap, or nullopt when the id does not exist.
  virtual std::optional<PixelImage> Bitmap(int id) = 0;
};

// Files beside the program. Paths are the backend's native form.
class Files {
 public:
  virtual ~Files() = default;
  // Folder of the running program, without a trailing separator.
  virtual std::string ProgramFolder() = 0;
  // Joins a folder and a file name with the backend's separator.
  virtual std::string Join(const std::string& folder, const std::string& name) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // The whole file, or nullopt when it cannot be opened or read.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // As Read, but nullopt too when the file holds more than `max_bytes` bytes. Every data file
  // is read through this with its own limit. This fallback reads first and checks after; a
  // backend overrides it to check the size before it spends the memory.
  virtual std::optional<std::string> ReadAtMost(const std::string& path, size_t max_bytes) {
    auto bytes = Read(path);
    if (bytes && bytes->size() > max_bytes) return std::nullopt;
    return bytes;
  }
  // Creates or replaces the file; false on failure.
  virtual bool Write(const std::string& path, const std::string& bytes) = 0;
  virtual bool Delete(const std::string& path) = 0;
  // Renames `from` to `to`, replacing `to` when `replace` is set.
  virtual bool Move(const std::string& from, const std::string& to, bool replace) = 0;
};

// Fetches a URL into a file.
class Downloader {
 public:
  virtual ~Downloader() = default;
  // HRESULT-style result: 0 on success; 0x800C0008 (INET_E_DOWNLOAD_FAILURE) when the server
  // could not be reached or the transfer broke off.
  virtual uint32_t DownloadToFile(const std::string& url, const std::string& path) = 0;
  // Drops any cached copy so that the next download asks the server.
  virtual void DropCache(const std::string& url) = 0;
  // Called from another thread when the program closes: the transfer under way breaks off at its
  // next progress report (returning E_ABORT from URLDownloadToFileA's progress callback) and
  // every later download fails at once; both return kDownloadFailure. A downloader whose
  // transfers cannot hang (the simulated one, test doubles) may leave it as it is.
  virtual void Cancel() {}
};

constexpr uint32_t kDownloadFailure = 0x800C0008u;  // INET_E_DOWNLOAD_FAILURE
constexpr uint32_t kOutOfMemory = 0x8007000Eu;      // E_OUTOFMEMORY

// Sound playback of a .wav file, asynchronous; failures are silent.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void PlayAsync(const std::string& path) = 0;
};

// Worker threads of the core: the solver and the data file updater.
class Threads {
 public:
  virtual ~Threads() = default;
  // Runs `body` on a new thread (CreateThread); nullopt when no thread could be made. The caller
  // joins a joinable result. A result that is not joinable means the backend runs the body
  // later by itself: the simulated desktop runs it at its next message pump, so that the work
  // takes no virtual time and a run repeats exactly whatever the machine's load.
  virtual std::optional<std::thread> Start(std::function<void()> body) = 0;
};

// Threads on std::thread, for every backend whose time is real.
class StdThreads : public Threads {
 public:
  std::optional<std::thread> Start(std::function<void()> body) override;
};

// The set of services one backend provides. Pointers are owned by the backend and outlive
// every user; a missing service is a bug of the run's wiring (see MissingService).
struct Platform {
  WindowSystem* windows = nullptr;
  ScreenSource* screen = nullptr;
  Input* input = nullptr;
  Clock* clock = nullptr;
  MessagePump* pump = nullptr;
  Timers* timers = nullptr;
  Resources* resources = nullptr;
  Files* files = nullptr;
  Downloader* downloader = nullptr;
  Sound* sound = nullptr;
  Threads* threads = nullptr;
};

// A run wired without one of its services. Program refuses a platform that lacks one, and the
// stand-in a simulated run gets for a service it was not given refuses every call; either way
// the message names the service as its Platform field is named.
class MissingService : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The name of the first service `p` lacks, or nullptr when it has every one.
const char* FirstMissingService(const Platform& p);

}  // namespace nimbo::platform
