// The main window's controls behind ui::WindowShell, for a Win32 window whose children carry
// the control ids: the Windows program's skinned dialog and the play test's plain window.
#pragma once

#include <atomic>

#include "platform/platform.h"
#include "ui/main_window.h"

namespace nimbo::win32 {

// Posted to the window by Repaint of the display (WM_APP + 1): its owner calls TakeDisplayRefresh
// and, when that is true, Program::RefreshDisplay, repainting the display only when that says so.
// Posted once for any number of requests before it is taken, as Windows paints once for them.
constexpr unsigned kRefreshDisplayMessage = 0x8000 + 1;

class DialogShell : public ui::WindowShell {
 public:
  // `window` is the HWND holding the controls.
  explicit DialogShell(platform::WindowHandle window) : window_(window) {}

  platform::WindowHandle MainWindow() override { return window_; }
  platform::WindowHandle ControlWindow(int id) override;
  void EnableControl(int id, bool enabled) override;
  void ShowControl(int id, bool visible) override;
  void SetControlText(int id, const std::string& text) override;
  WinRect ControlRect(int id) override;
  void MoveControl(int id, const WinRect& client_rect) override;
  WinRect WindowRect() override;
  void MoveWindow(const WinRect& screen_rect) override;
  WinRect WorkArea() override;
  void SetTopmost(bool topmost) override;
  int32_t ScreenDensitySum() override;
  // The display's requests post kRefreshDisplayMessage; the other controls are invalidated.
  void Repaint(int id) override;
  // The client area and the four buttons: a window that clips its children does not repaint
  // them with itself, and their faces follow the model. The display is left alone: it repaints
  // when what it shows changes.
  void RepaintWindow() override;
  void RepaintStatusLine(int line) override;

  // On kRefreshDisplayMessage: whether display requests are waiting, clearing them. A message
  // that finds none was posted again for requests already taken.
  bool TakeDisplayRefresh() { return display_refresh_.exchange(false); }

 private:
  void PostDisplayRefresh();

  platform::WindowHandle window_;
  // Display requests waiting for the owner, from any thread (the updater's notices).
  std::atomic<bool> display_refresh_{false};
};

}  // namespace nimbo::win32
