// The X11 backend of the platform seam: windows over EWMH, capture with MIT-SHM, input with
// XTest. This header names no X type, so portable code (and tests) can hold the backend.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace nimbo::x11 {

// How the screen is read.
enum class CaptureMethod {
  kUnset = 0,
  kAuto,          // shared memory when the server offers it to this client, else XGetImage
  kSharedMemory,  // XShmGetImage only; Capture gives invalid images when it is missing
  kGetImage,      // XGetImage, a copy through the socket
};

struct BackendOptions {
  // The display to open; empty for $DISPLAY.
  std::string display;
  // Where the program's files live; empty for the folder of the running executable.
  std::string program_folder;
  CaptureMethod capture = CaptureMethod::kAuto;
};

// Owns the display connection and the services; a Platform made from it is valid while it
// lives. Belongs to the thread that created it: only its pump fires the timers.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual platform::Platform platform() = 0;
  // True when captures go through shared memory.
  virtual bool SharedMemoryCapture() const = 0;
  // The connection, for a shell that draws its own windows on it (an X11 Display*).
  virtual void* display() const = 0;
  // Called with the timer id for every timer that fires at a pump.
  std::function<void(int id)> on_timer;
  // Called at a pump with every X event that arrived on the connection (an XEvent*), before
  // the due timers fire.
  std::function<void(const void* event)> on_event;
};

// Nullptr when the display cannot be opened.
std::unique_ptr<Backend> CreatePlatform(const BackendOptions& options = {});

// A screen source on a connection of its own (for tools and benchmarks); nullptr when the
// display cannot be opened.
std::unique_ptr<platform::ScreenSource> CreateScreenSource(const std::string& display, CaptureMethod method);

}  // namespace nimbo::x11
