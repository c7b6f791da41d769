// The Linux program's main window: the skinned main window drawn by the ui canvas into an X11
// window. The controls are input-only child windows at their places in the dialog template (so
// that the window under the cursor can be the AutoPlay button, as the mouse-hold rule asks);
// everything they show is painted by the main window from the main-window model.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"
#include "x11/window.h"

namespace nimbo::x11app {

// The commands of the right-click menu (the Windows program's menu bar) and of the tray menu.
enum class MenuCommand {
  kNone = 0,
  kProgramOptions,
  kRequestAFeature,
  kGamePage,
  kAbout,
  kWebsite,
  kInstructions,
  kBugReport,
  kAlwaysOnTop,
  kExit,
  kRestore,
};

// A menu's line: a command, a group's heading (kNone with a label) or a separator (no label).
struct MenuItem {
  const char* label;
  MenuCommand command;
};

// The right-click menu, grouped as the Windows program's menu bar, and the tray menu.
extern const std::vector<MenuItem> kWindowMenu;
extern const std::vector<MenuItem> kTrayMenu;

class ProgramWindow : public ui::WindowShell {
 public:
  static constexpr const char* kClassName = "CrosswordNimbo";

  // The window at the skin's size at `top_left` (its client area; the manager adds its frame).
  ProgramWindow(Display* d, platform::WindowSystem& windows, platform::Resources& resources, Point top_left);
  ~ProgramWindow() override;
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // The model this window renders, its display, where button and menu commands go.
  void Attach(const ui::MainWindow* model, ui::NimboDisplay* display, std::function<void(int id)> on_command,
              std::function<void(MenuCommand)> on_menu);
  // Handles one event of the connection; false once the user closed the window.
  bool Handle(const XEvent& e);
  // Paints what was asked for since the last call (after the events of a pump, as Windows
  // paints once the queue is empty).
  void PaintPending();
  bool open() const { return open_; }
  // As the manager's close: the loop ends at its next turn.
  void Close() { open_ = false; }
  // While a dialog of the program is open the window takes no commands (its timers go on).
  void SetModal(bool modal) { modal_ = modal; }
  // Opens `menu` at a screen point; its command goes where Attach said.
  void OpenMenu(const std::vector<MenuItem>& menu, Point screen_pt);
  // Called when the window manager iconifies the window (true) or shows it again (false).
  std::function<void(bool iconic)> on_iconic;
  // Takes the window off the screen and the task bar, and brings it back as it was (the
  // manager forgets a withdrawn window's state, so always on top is asked for again).
  void Hide();
  void Show(bool topmost);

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
  WinRect WorkArea() override;
  void SetTopmost(bool topmost) override;
  int32_t ScreenDensitySum() override;
  void Repaint(int id) override;
  void RepaintWindow() override { window_dirty_ = true; }

 private:
  static constexpr size_t kControlCount = ui::kControls.size();
  static size_t IndexOf(int id);
  void OnButton(bool down, Point client_pt);
  void CloseMenu();
  void PaintMenu();
  int32_t MenuItemAt(Point menu_pt) const;
  bool IsIconic() const;

  Display* d_;
  platform::WindowSystem& windows_;
  platform::Resources& resources_;
  Window window_ = None;
  std::array<Window, kControlCount> controls_{};
  std::array<WinRect, kControlCount> rects_{};
  std::array<bool, kControlCount> visible_{};
  // Set from the updater's thread too.
  std::array<std::atomic<bool>, kControlCount> enabled_;
  std::array<std::string, kControlCount> texts_;
  const ui::MainWindow* model_ = nullptr;
  ui::NimboDisplay* display_ = nullptr;
  std::function<void(int id)> on_command_;
  std::function<void(MenuCommand)> on_menu_;
  int pressed_ = 0;
  bool open_ = true;
  std::atomic<bool> window_dirty_{true};
  std::atomic<bool> display_dirty_{true};
  PixelImage picture_;
  PixelImage display_picture_;
  x11::ImagePainter painter_;
  bool modal_ = false;
  // The menu while it is open, its items' windows (named, for tools) and the item under the
  // pointer.
  Window menu_ = None;
  std::vector<MenuItem> menu_items_;
  std::vector<Window> menu_item_windows_;
  int32_t menu_hot_ = -1;
  PixelImage menu_picture_;
  x11::ImagePainter menu_painter_;
  // The skin and face bitmaps, loaded once.
  std::map<int, std::optional<PixelImage>> bitmaps_;
  const PixelImage* BitmapOf(int id);
};

}  // namespace nimbo::x11app
