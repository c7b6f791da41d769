// The program's main window on the simulated desktop: a skin-less stand-in for the skinned
// dialog. It is a top-level window of class "#32770" with child windows for the four buttons
// and the hint display; it renders the main-window model (status lines, button faces) and the
// hint display, and turns a primary-button click on an enabled button into that button's
// command.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "sim/desktop.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"

namespace nimbo::app {
class Program;
}

namespace nimbo::sim {

class ProgramWindow : public ui::WindowShell, public WindowClient {
 public:
  static constexpr const char* kClassName = "#32770";

  // The window at the skin's size, its controls at their places in the dialog template.
  ProgramWindow(Desktop& desktop, Point top_left);
  ~ProgramWindow() override;
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // The model this window renders, the display painted into the display control, and where
  // button commands go. Without a model only the controls' areas are painted.
  void Attach(const ui::MainWindow* model, ui::NimboDisplay* display, std::function<void(int id)> on_command);
  // The program's model and display, its commands going to the program.
  void Attach(app::Program& program);
  // Paints what was asked for since the last call. The owner calls it after every dispatched
  // message, as Windows paints once the message queue is empty.
  void PaintPending();
  // The whole window as last painted.
  const PixelImage& picture() const { return picture_; }
  // The hint display as last painted, and how many times it was painted.
  const PixelImage& display_picture() const { return display_picture_; }
  int64_t display_paints() const { return display_paints_; }

  bool IsEnabled(int id) const;
  bool IsControlVisible(int id);
  const std::string& ControlText(int id) const;
  bool topmost() const { return topmost_; }
  void set_density_sum(int32_t sum) { density_sum_ = sum; }

  // ui::WindowShell
  platform::WindowHandle MainWindow() override { return window_; }
  platform::WindowHandle ControlWindow(int id) override;
  void EnableControl(int id, bool enabled) override;
  void ShowControl(int id, bool visible) override;
  void SetControlText(int id, const std::string& text) override;
  WinRect ControlRect(int id) override;
  void MoveControl(int id, const WinRect& client_rect) override;
  WinRect WindowRect() override;
  void MoveWindow(const WinRect& screen_rect) override;
  // The simulated desktop has one screen and no task bar.
  WinRect WorkArea() override { return {0, 0, desktop_.ScreenWidth(), desktop_.ScreenHeight()}; }
  void SetTopmost(bool topmost) override { topmost_ = topmost; }
  int32_t ScreenDensitySum() override { return density_sum_; }
  void Repaint(int id) override;
  void RepaintWindow() override { window_dirty_ = true; }

  // WindowClient
  void Paint(PixelImage& canvas) override;
  void OnMouseButton(int button, bool down, Point window_pt) override;

 private:
  static constexpr size_t kControlCount = ui::kControls.size();
  static size_t IndexOf(int id);
  void PaintWindow();

  Desktop& desktop_;
  platform::WindowHandle window_ = platform::kNoWindow;
  std::array<platform::WindowHandle, kControlCount> controls_{};
  std::array<std::atomic<bool>, kControlCount> enabled_;
  std::array<std::string, kControlCount> texts_;
  const ui::MainWindow* model_ = nullptr;
  ui::NimboDisplay* display_ = nullptr;
  std::function<void(int id)> on_command_;
  bool topmost_ = false;
  int32_t density_sum_ = 192;
  // The button the primary button went down on, shown pressed until it comes up.
  int pressed_ = 0;
  // Set from any thread (the updater enables buttons); painting happens on the desktop's.
  std::atomic<bool> window_dirty_{true};
  // The display's repaint requests, also from any thread (the updater's notices).
  std::atomic<bool> display_dirty_{true};
  int64_t display_paints_ = 0;
  PixelImage picture_;
  PixelImage display_picture_;
};

}  // namespace nimbo::sim
