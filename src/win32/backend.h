// The Windows backend of the platform seam: every service on the Win32 API, one call each.
// This header names no Windows type, so portable code (and tests) can hold the backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"

namespace nimbo::win32 {

// Owns the services; a Platform made from it is valid while it lives. Belongs to the thread
// that created it: the timers go to a window of that thread, and only its pump fires them.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual platform::Platform platform() = 0;
  // The window the timers are set on (an HWND as a handle).
  virtual platform::WindowHandle timer_window() const = 0;
  // Called with the timer id for every WM_TIMER the backend's own timer window receives. A
  // program that passed its own main window handles WM_TIMER itself.
  std::function<void(int id)> on_timer;
};

struct BackendOptions {
  // The program's main window (an HWND); kNoWindow makes the backend create a hidden
  // message-only window of its own for the timers.
  platform::WindowHandle main_window = platform::kNoWindow;
};

std::unique_ptr<Backend> CreatePlatform(const BackendOptions& options = {});

// Single services, for code that needs neither timers nor a pump (the support library).
std::unique_ptr<platform::Files> CreateFiles();
std::unique_ptr<platform::ScreenSource> CreateScreenSource();

// True when the program runs under Wine, whose Win32 differs from Windows in a few places the
// tests know of.
bool UnderWine();

}  // namespace nimbo::win32
