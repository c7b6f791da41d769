/*
 * Puts the program's main window on the simulated desktop as a top-level window with one child
 * window per control. Enabled flags and texts are kept here, while visibility and placement live
 * in the desktop. WindowShell callers on any thread only raise the two atomic dirty flags.
 * PaintPending, on the desktop's thread, consumes them: it redraws the display picture, then the
 * window picture that Paint copies out. A press and release on the same visible, enabled button
 * calls the attached command callback.
 */
#include "sim/program_window.h"

#include <utility>

#include "app/program.h"
#include "gfx/geometry.h"
#include "ui/image_canvas.h"
#include "ui/skin.h"

namespace nimbo::sim {
namespace {

// Every control except the display gets class "Button".
bool IsButton(int id) {
  return id != ui::control::kDisplay;
}

// Moves all four edges by the same amount, e.g. {5, 5, 20, 15} by {100, 40} gives {105, 45, 120,
// 55}.
WinRect Offset(const WinRect& r, Point by) {
  return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

}  // namespace

ProgramWindow::ProgramWindow(Desktop& desktop, Point top_left) : desktop_(desktop) {
  WindowAttributes desc;
  desc.class_name = kClassName;
  desc.title = ui::kWindowTitle;
  desc.rect = {top_left.x, top_left.y, top_left.x + ui::kSkinSize.x, top_left.y + ui::kSkinSize.y};
  desc.client = this;
  desc.fill = ui::kSkinlessBackground;
  window_ = desktop_.CreateWindow(desc);

  for (size_t i = 0; i < kControlCount; ++i) {
    WindowAttributes child;
    child.class_name = IsButton(ui::kControls[i]) ? "Button" : "Static";
    // Template places are window-relative, so each child is shifted by top_left to its screen
    // position.
    child.rect = Offset(ui::ControlPlace(ui::kControls[i]), top_left);
    child.parent = window_;
    controls_[i] = desktop_.CreateWindow(child);
    enabled_[i] = true;
  }
  // Only the collapse control starts with text; the others stay empty until SetControlText.
  texts_[IndexOf(ui::control::kCollapse)] = ui::kCollapseText;
}

ProgramWindow::~ProgramWindow() {
  desktop_.DestroyWindow(window_);
}

void ProgramWindow::Attach(const ui::MainWindow* model, ui::NimboDisplay* display,
                           std::function<void(int id)> on_command) {
  model_ = model;
  display_ = display;
  on_command_ = std::move(on_command);
  // Both flags are raised so the next PaintPending draws the new model and display.
  display_dirty_ = true;
  window_dirty_ = true;
}

void ProgramWindow::Attach(app::Program& program) {
  // The lambda holds the program by reference, so the program must outlive any command this window
  // dispatches.
  Attach(&program.window(), &program.display(), [&program](int id) { program.OnCommand(id); });
}

size_t ProgramWindow::IndexOf(int id) {
  for (size_t i = 0; i < kControlCount; ++i) {
    if (ui::kControls[i] == id) return i;
  }
  // kControlCount doubles as the not-found value that every caller checks before indexing.
  return kControlCount;
}

bool ProgramWindow::IsEnabled(int id) const {
  const size_t i = IndexOf(id);
  return i < kControlCount && enabled_[i];
}

bool ProgramWindow::IsControlVisible(int id) {
  const size_t i = IndexOf(id);
  return i < kControlCount && desktop_.IsVisible(controls_[i]);
}

const std::string& ProgramWindow::ControlText(int id) const {
  static const std::string kNone;
  const size_t i = IndexOf(id);
  return i < kControlCount ? texts_[i] : kNone;
}

void ProgramWindow::EnableControl(int id, bool enabled) {
  const size_t i = IndexOf(id);
  if (i == kControlCount) return;
  enabled_[i] = enabled;
  window_dirty_ = true;
}

void ProgramWindow::ShowControl(int id, bool visible) {
  const size_t i = IndexOf(id);
  if (i == kControlCount) return;
  desktop_.ShowWindow(controls_[i], visible);
  window_dirty_ = true;
}

void ProgramWindow::SetControlText(int id, const std::string& text) {
  const size_t i = IndexOf(id);
  if (i < kControlCount) texts_[i] = text;
}

platform::WindowHandle ProgramWindow::ControlWindow(int id) {
  const size_t i = IndexOf(id);
  return i < kControlCount ? controls_[i] : platform::kNoWindow;
}

WinRect ProgramWindow::ControlRect(int id) {
  const size_t i = IndexOf(id);
  if (i == kControlCount) return {};
  const WinRect screen = desktop_.WindowRect(controls_[i]).value_or(WinRect{});
  const WinRect main = WindowRect();
  // Screen rect minus the main window's top-left gives client coordinates; a window the desktop
  // does not report reads as an empty rect.
  return Offset(screen, {-main.left, -main.top});
}

void ProgramWindow::MoveControl(int id, const WinRect& client_rect) {
  const size_t i = IndexOf(id);
  if (i == kControlCount) return;
  const WinRect main = WindowRect();
  // The inverse of ControlRect: client coordinates are shifted back to screen coordinates.
  desktop_.MoveWindow(controls_[i], Offset(client_rect, {main.left, main.top}));
  window_dirty_ = true;
}

WinRect ProgramWindow::WindowRect() {
  return desktop_.WindowRect(window_).value_or(WinRect{});
}

void ProgramWindow::MoveWindow(const WinRect& screen_rect) {
  desktop_.MoveWindow(window_, screen_rect);
  window_dirty_ = true;
}

void ProgramWindow::Repaint(int id) {
  if (id == ui::control::kDisplay) {
    display_dirty_ = true;
  } else {
    window_dirty_ = true;
  }
}

void ProgramWindow::PaintPending() {
  // The display is repainted only when what it shows changed; a hidden one keeps its requests
  // until it shows again.
  if (display_ != nullptr && IsControlVisible(ui::control::kDisplay)) {
    const WinRect r = ControlRect(ui::control::kDisplay);
    if (ui::UpdateDisplayPicture(*display_, display_dirty_.exchange(false), r.width(), r.height(),
                                 display_picture_)) {
      ++display_paints_;
      // The window picture embeds the display picture, so a redrawn display means a redrawn
      // window.
      window_dirty_ = true;
    }
  }
  // Clearing before painting keeps a request raised on another thread during PaintWindow for the
  // next call.
  if (!window_dirty_.exchange(false)) return;
  PaintWindow();
  desktop_.Invalidate(window_);
}

// As Windows draws it: the dialog's client area first, then its child windows over it.
void ProgramWindow::PaintWindow() {
  const WinRect main = WindowRect();
  const int32_t w = main.width();
  const int32_t h = main.height();
  // Reallocated only when the window's size changed.
  if (picture_.width() != w || picture_.height() != h) picture_ = PixelImage(w, h);
  if (!picture_.valid()) return;
  ui::ImageCanvas canvas(picture_);
  if (model_ == nullptr) {
    canvas.Fill({0, 0, w, h}, ui::kSkinlessBackground);
    return;
  }
  std::array<ui::DrawnButton, ui::kButtons.size()> buttons;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const int id = ui::kButtons[i];
    buttons[i] = {id, ControlRect(id), IsControlVisible(id), IsEnabled(id)};
  }
  static const PixelImage kNoPicture;
  const bool display_shown = IsControlVisible(ui::control::kDisplay);
  // A hidden display is drawn with an empty picture so its last contents do not show.
  ui::PaintDrawnWindow(canvas, *model_, nullptr, display_shown ? display_picture_ : kNoPicture,
                       ControlRect(ui::control::kDisplay), buttons, pressed_);
}

void ProgramWindow::Paint(PixelImage& canvas) {
  if (!picture_.valid()) return;
  ui::ImageCanvas(canvas).Copy(picture_, {0, 0}, {0, 0}, picture_.width(), picture_.height());
}

void ProgramWindow::OnMouseButton(int button, bool down, Point window_pt) {
  if (button != platform::vk::kLButton) return;  // the primary button, whichever the user chose
  int hit = 0;
  for (int id : ui::kButtons) {
    // Where rectangles overlap, the later button in kButtons wins; hit stays 0 off every visible,
    // enabled button.
    if (IsControlVisible(id) && IsEnabled(id) && PointInWinRect(ControlRect(id), window_pt)) hit = id;
  }
  if (down) {
    // A press on no button records 0, so its release can fire nothing.
    pressed_ = hit;
    if (hit != 0) window_dirty_ = true;
    return;
  }
  // A button's command comes when it is released over the button it was pressed on.
  const int pressed = std::exchange(pressed_, 0);
  // Every release clears the pressed state, even one outside the button, and repaints it as up.
  if (pressed != 0) window_dirty_ = true;
  if (hit != 0 && hit == pressed && on_command_) on_command_(hit);
}

}  // namespace nimbo::sim
