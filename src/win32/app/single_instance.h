// One program per user session: the first start holds a named mutex for its whole run; a later
// start asks the first one's main window to come to the front and ends.
#pragma once

#include <windows.h>

#include <cstdint>

namespace nimbo::win32app {

// Posted to the main window by a second start: the window comes back and to the front, as a
// double click on its tray icon brings it.
UINT ShowMainWindowMessage();

class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another start of the program runs in this session.
  bool first() const { return first_; }

  // Asks the first program's main window to come to the front, waiting up to `limit_ms` for the
  // window while that program is still starting. False when no window came.
  static bool ShowFirst(uint32_t limit_ms);

 private:
  HANDLE mutex_ = nullptr;
  bool first_ = true;
};

}  // namespace nimbo::win32app
