// The program's main window on the simulated desktop: a skin-less stand-in for the skinned
// dialog. It is a top-level window of class "#32770" with child windows for the four buttons
// and the hint display, paints the display, the buttons and the five status lines, and turns a
// primary-button click on an enabled button into that button's command.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "app/host.h"
#include "sim/desktop.h"
#include "ui/hint_display.h"

namespace nimbo::sim {

class ProgramWindow : public app::Host, public WindowClient {
 public:
  static constexpr const char* kClassName = "#32770";
  static constexpr const char* kTitle = "Crossword Nimbo 4.4 - Pogo version";
  // The skin's size, which the skinned dialog takes at 96 dots per inch.
  static constexpr int32_t kWidth = 227;
  static constexpr int32_t kHeight = 328;
  static constexpr WinRect kDisplayRect{8, 11, 228, 191};

  ProgramWindow(Desktop& desktop, Point top_left);
  ~ProgramWindow() override;
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // The display painted into the display control, and where button commands go.
  void Attach(ui::NimboDisplay* display, std::function<void(int id)> on_command);
  // Paints what was asked for since the last call. The owner calls it after every dispatched
  // message, as Windows paints once the message queue is empty.
  void PaintPending();
  // The whole window as last painted.
  const PixelImage& picture() const { return picture_; }
  // The hint display as last painted.
  const PixelImage& display_picture() const { return display_picture_; }

  const std::string& StatusText(int line) const { return status_[static_cast<size_t>(line)]; }
  bool IsEnabled(int id) const;
  bool IsControlVisible(int id);
  const std::string& ControlText(int id) const;
  bool auto_play_look() const { return auto_play_look_; }
  bool expanded_look() const { return expanded_look_; }
  int32_t collapse_offset() const { return collapse_offset_; }
  bool topmost() const { return topmost_; }
  void set_density_sum(int32_t sum) { density_sum_ = sum; }

  // app::Host
  platform::WindowHandle MainWindow() override { return window_; }
  bool SetStatusText(int line, const std::string& text, bool repaint) override;
  void SetAutoPlayLook(bool on) override;
  void SetExpandedLook(bool expanded) override;
  bool Expanded() override { return expanded_; }
  void SetExpanded(bool expanded) override { expanded_ = expanded; }
  void SetCollapseOffset(int32_t rows) override { collapse_offset_ = rows; }
  void EnableControl(int id, bool enabled) override;
  void ShowControl(int id, bool visible) override;
  void SetControlText(int id, const std::string& text) override;
  platform::WindowHandle ControlWindow(int id) override;
  WinRect ControlRect(int id) override;
  void MoveControl(int id, const WinRect& client_rect) override;
  WinRect WindowRect() override;
  void MoveWindow(const WinRect& screen_rect) override;
  void SetTopmost(bool topmost) override { topmost_ = topmost; }
  int32_t ScreenDensitySum() override { return density_sum_; }
  void Repaint(int id) override;

  // WindowClient
  void Paint(PixelImage& canvas) override;
  void OnMouseButton(int button, bool down, Point window_pt) override;

 private:
  static constexpr int kControlCount = 5;
  static constexpr std::array<int, kControlCount> kControls = {
      app::control::kAutoPlay, app::control::kShowHint, app::control::kPlayHint, app::control::kCollapse,
      app::control::kDisplay};
  static size_t IndexOf(int id);
  void PaintWindow();

  Desktop& desktop_;
  platform::WindowHandle window_ = platform::kNoWindow;
  std::array<platform::WindowHandle, kControlCount> controls_{};
  std::array<std::atomic<bool>, kControlCount> enabled_;
  std::array<std::string, kControlCount> texts_;
  std::array<std::string, app::kStatusLineCount> status_;
  ui::NimboDisplay* display_ = nullptr;
  std::function<void(int id)> on_command_;
  bool auto_play_look_ = false;
  bool expanded_look_ = true;
  bool expanded_ = true;
  int32_t collapse_offset_ = 0;
  bool topmost_ = false;
  int32_t density_sum_ = 192;
  int pressed_ = 0;
  // Set from any thread (the updater enables buttons); painting happens on the desktop's.
  std::atomic<bool> window_dirty_{true};
  bool display_dirty_ = true;
  PixelImage picture_;
  PixelImage display_picture_;
};

}  // namespace nimbo::sim
