// The main window's controls behind ui::WindowShell, for a Win32 window whose children carry
// the control ids: the Windows program's skinned dialog and the play test's plain window.
#pragma once

#include "platform/platform.h"
#include "ui/main_window.h"

namespace nimbo::win32 {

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
  void Repaint(int id) override;
  // The client area and the four buttons: a window that clips its children does not repaint
  // them with itself, and their faces follow the model. The display is left alone, as its
  // paints count towards the marker's blinking.
  void RepaintWindow() override;
  void RepaintStatusLine(int line) override;

 private:
  platform::WindowHandle window_;
};

}  // namespace nimbo::win32
