/*
 * Carries out the window shell's requests on a Win32 window that holds the controls. Each control
 * is looked up by id with GetDlgItem under the stored handle, and the request goes to the matching
 * user32 call. Control rectangles are mapped into the parent's client coordinates, so MoveControl
 * can take them back unchanged. Display repaints go through an atomic flag: Repaint sets it and
 * posts a single refresh message, the owner clears it with TakeDisplayRefresh, and ShowControl
 * posts again when the display is shown while requests are still set.
 */
#include "win32/dialog_shell.h"

#include <windows.h>

namespace nimbo::win32 {
namespace {

HWND Hwnd(platform::WindowHandle w) {
  return reinterpret_cast<HWND>(w);
}

}  // namespace

platform::WindowHandle DialogShell::ControlWindow(int id) {
  return reinterpret_cast<platform::WindowHandle>(GetDlgItem(Hwnd(window_), id));
}

void DialogShell::EnableControl(int id, bool enabled) {
  EnableWindow(GetDlgItem(Hwnd(window_), id), enabled);
}

void DialogShell::ShowControl(int id, bool visible) {
  ShowWindow(GetDlgItem(Hwnd(window_), id), visible ? SW_SHOW : SW_HIDE);
  // Requests that came while the display was hidden wait for it to show.
  if (id == ui::control::kDisplay && visible && display_refresh_.load()) PostDisplayRefresh();
}

void DialogShell::SetControlText(int id, const std::string& text) {
  SetDlgItemTextA(Hwnd(window_), id, text.c_str());
}

WinRect DialogShell::ControlRect(int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(Hwnd(window_), id), &r);
  // With a null source window the two corners count as screen points. The cast treats the RECT as
  // two POINTs in a row, left-top then right-bottom.
  MapWindowPoints(nullptr, Hwnd(window_), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

void DialogShell::MoveControl(int id, const WinRect& r) {
  ::MoveWindow(GetDlgItem(Hwnd(window_), id), r.left, r.top, r.width(), r.height(), TRUE);
}

WinRect DialogShell::WindowRect() {
  RECT r{};
  GetWindowRect(Hwnd(window_), &r);
  return {r.left, r.top, r.right, r.bottom};
}

void DialogShell::MoveWindow(const WinRect& r) {
  ::MoveWindow(Hwnd(window_), r.left, r.top, r.width(), r.height(), TRUE);
}

WinRect DialogShell::WorkArea() {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // With MONITOR_DEFAULTTONEAREST, a window that lies off every screen still gets the work area of
  // the closest monitor.
  GetMonitorInfoA(MonitorFromWindow(Hwnd(window_), MONITOR_DEFAULTTONEAREST), &info);
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

void DialogShell::SetTopmost(bool topmost) {
  SetWindowPos(Hwnd(window_), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int32_t DialogShell::ScreenDensitySum() {
  HDC dc = GetDC(nullptr);
  // The sum of the screen's horizontal and vertical logical pixels per inch: at 96 by 96 it is
  // 192.
  const int32_t sum = GetDeviceCaps(dc, LOGPIXELSX) + GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return sum;
}

void DialogShell::Repaint(int id) {
  if (id != ui::control::kDisplay) {
    InvalidateRect(GetDlgItem(Hwnd(window_), id), nullptr, TRUE);
  } else if (!display_refresh_.exchange(true)) {
    // exchange returns the earlier value. Only the request that finds the flag clear posts; later
    // requests find it set and share the message already queued.
    PostDisplayRefresh();
  }
}

void DialogShell::PostDisplayRefresh() {
  PostMessageA(Hwnd(window_), kRefreshDisplayMessage, 0, 0);
}

void DialogShell::RepaintStatusLine(int line) {
  RECT client{};
  GetClientRect(Hwnd(window_), &client);
  const WinRect r = ui::StatusLineRect(line, client.right - client.left, client.bottom - client.top);
  const RECT area{r.left, r.top, r.right, r.bottom};
  InvalidateRect(Hwnd(window_), &area, TRUE);
}

void DialogShell::RepaintWindow() {
  InvalidateRect(Hwnd(window_), nullptr, TRUE);
  for (int id : ui::kButtons) Repaint(id);
}

}  // namespace nimbo::win32
