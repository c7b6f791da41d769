// A window shell for model tests: native controls as plain values.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/main_window.h"

namespace nimbo::ui {

// Native controls as plain values: every control enabled and visible, at no place, until told.
class FakeShell : public WindowShell {
 public:
  // The main window is handle 1, and each control's handle is its own id.
  platform::WindowHandle MainWindow() override { return 1; }
  platform::WindowHandle ControlWindow(int id) override { return static_cast<platform::WindowHandle>(id); }
  // The setters only record values in the public maps below; SetTopmost and Repaint ignore their
  // arguments.
  void EnableControl(int id, bool on) override { enabled[id] = on; }
  void ShowControl(int id, bool on) override { visible[id] = on; }
  void SetControlText(int id, const std::string& text) override { texts[id] = text; }
  // Reading through operator[] adds a default WinRect for a control that was never moved.
  WinRect ControlRect(int id) override { return rects[id]; }
  void MoveControl(int id, const WinRect& r) override { rects[id] = r; }
  WinRect WindowRect() override { return window; }
  void MoveWindow(const WinRect& r) override { window = r; }
  WinRect WorkArea() override { return work_area; }
  void SetTopmost(bool) override {}
  int32_t ScreenDensitySum() override { return density_sum; }
  void Repaint(int) override {}
  void RepaintWindow() override { ++window_repaints; }
  void RepaintStatusLine(int line) override { line_repaints.push_back(line); }

  // A control never set counts as enabled, and likewise as visible below; only an explicit false
  // turns it off.
  bool IsEnabled(int id) const { return !enabled.count(id) || enabled.at(id); }
  bool IsVisible(int id) const { return !visible.count(id) || visible.at(id); }

  std::map<int, bool> enabled;
  std::map<int, bool> visible;
  std::map<int, std::string> texts;
  std::map<int, WinRect> rects;
  // Returned by WindowRect and replaced by MoveWindow; being public, tests can also set it
  // directly.
  WinRect window{1000, 100, 1227, 428};
  WinRect work_area{0, 0, 1280, 1024};
  int32_t density_sum = 192;
  int window_repaints = 0;
  // Every status-line repaint in call order, repeats included; RepaintWindow only bumps
  // window_repaints.
  std::vector<int> line_repaints;
};

}  // namespace nimbo::ui
