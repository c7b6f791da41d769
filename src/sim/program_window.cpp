#include "sim/program_window.h"

#include <utility>

#include "sim/image_canvas.h"

namespace nimbo::sim {
namespace {

constexpr Color kBackground = MakeColor(0x2B, 0x3A, 0x55);
constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kDisabledFace = MakeColor(0x80, 0x80, 0x80);
constexpr int32_t kButtonWidth = 98;
constexpr int32_t kButtonHeight = 38;

bool IsButton(int id) {
  return id != app::control::kDisplay;
}

// Where the skinned dialog draws status line `line` in a client area of w x h pixels; the
// rectangles hang from the right and bottom edges so that they follow a collapse.
WinRect StatusLineRect(int line, int32_t w, int32_t h) {
  switch (line) {
    case 0:
      return {9, h - 21, w - 75, h - 4};
    case 1:
      return {w - 59, h - 21, w, h - 6};
    case 2:
      return {w - 218, h - 132, w - 116, h - 119};
    case 3:
      return {w - 115, h - 132, w - 5, h - 119};
    default:
      return {w - 218, h - 125, w - 116, h - 110};
  }
}

WinRect Offset(const WinRect& r, Point by) {
  return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

bool Inside(const WinRect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

ProgramWindow::ProgramWindow(Desktop& desktop, Point top_left) : desktop_(desktop) {
  WindowSpec desc;
  desc.class_name = kClassName;
  desc.title = kTitle;
  desc.rect = {top_left.x, top_left.y, top_left.x + kWidth, top_left.y + kHeight};
  desc.client = this;
  desc.fill = kBackground;
  window_ = desktop_.CreateWindow(desc);

  // The dialog template's places; start-up lays the buttons out again.
  const std::array<WinRect, kControlCount> places = {
      WinRect{117, 226, 117 + kButtonWidth, 226 + kButtonHeight},
      WinRect{7, 226, 7 + kButtonWidth, 226 + kButtonHeight},
      WinRect{7, 264, 7 + kButtonWidth, 264 + kButtonHeight},
      WinRect{117, 264, 117 + kButtonWidth, 264 + kButtonHeight}, kDisplayRect};
  for (size_t i = 0; i < kControlCount; ++i) {
    WindowSpec child;
    child.class_name = IsButton(kControls[i]) ? "Button" : "Static";
    child.rect = Offset(places[i], top_left);
    child.parent = window_;
    controls_[i] = desktop_.CreateWindow(child);
    enabled_[i] = true;
  }
  texts_[IndexOf(app::control::kCollapse)] = "Collapse";
}

ProgramWindow::~ProgramWindow() {
  desktop_.DestroyWindow(window_);
}

void ProgramWindow::Attach(ui::NimboDisplay* display, std::function<void(int id)> on_command) {
  display_ = display;
  on_command_ = std::move(on_command);
  display_dirty_ = true;
  window_dirty_ = true;
}

size_t ProgramWindow::IndexOf(int id) {
  for (size_t i = 0; i < kControlCount; ++i) {
    if (kControls[i] == id) return i;
  }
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

bool ProgramWindow::SetStatusText(int line, const std::string& text, bool repaint) {
  if (line < 0 || line >= app::kStatusLineCount) return false;
  status_[static_cast<size_t>(line)] = text;
  if (repaint) window_dirty_ = true;
  return true;
}

void ProgramWindow::SetAutoPlayLook(bool on) {
  auto_play_look_ = on;
  EnableControl(app::control::kShowHint, !on && expanded_);
  EnableControl(app::control::kPlayHint, !on);
  window_dirty_ = true;
}

void ProgramWindow::SetExpandedLook(bool expanded) {
  expanded_look_ = expanded;
  window_dirty_ = true;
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
  return Offset(screen, {-main.left, -main.top});
}

void ProgramWindow::MoveControl(int id, const WinRect& client_rect) {
  const size_t i = IndexOf(id);
  if (i == kControlCount) return;
  const WinRect main = WindowRect();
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
  if (id == app::control::kDisplay) display_dirty_ = true;
  window_dirty_ = true;
}

void ProgramWindow::PaintPending() {
  if (!window_dirty_.exchange(false)) return;
  if (display_dirty_ && display_ != nullptr && IsControlVisible(app::control::kDisplay)) {
    const WinRect r = ControlRect(app::control::kDisplay);
    if (display_picture_.width() != r.width() || display_picture_.height() != r.height()) {
      display_picture_ = PixelImage(r.width(), r.height());
    }
    ImageCanvas canvas(display_picture_);
    display_->Paint(canvas);
    display_dirty_ = false;
  }
  PaintWindow();
  desktop_.Invalidate(window_);
}

void ProgramWindow::PaintWindow() {
  const WinRect main = WindowRect();
  const int32_t w = main.width();
  const int32_t h = main.height();
  if (picture_.width() != w || picture_.height() != h) picture_ = PixelImage(w, h);
  if (!picture_.valid()) return;
  ImageCanvas canvas(picture_);
  canvas.Fill({0, 0, w, h}, kBackground);
  if (IsControlVisible(app::control::kDisplay) && display_picture_.valid()) {
    const WinRect r = ControlRect(app::control::kDisplay);
    canvas.Copy(display_picture_, {0, 0}, {r.left, r.top}, r.width(), r.height());
  }
  const ui::Font label_font{"Arial", 13, 700};
  for (int id : kControls) {
    if (!IsButton(id) || !IsControlVisible(id)) continue;
    const WinRect r = ControlRect(id);
    const char* label = id == app::control::kAutoPlay   ? (auto_play_look_ ? "STOP" : "AUTOPLAY")
                        : id == app::control::kShowHint ? "SHOW HINT"
                        : id == app::control::kPlayHint ? "PLAY HINT"
                        : expanded_look_                ? "COLLAPSE"
                                                        : "EXPAND";
    Color face = MakeColor(0x3C, 0x8D, 0x2F);
    if (id == app::control::kAutoPlay && auto_play_look_) face = MakeColor(0xB0, 0x2A, 0x20);
    if (!IsEnabled(id)) face = kDisabledFace;
    canvas.Fill(r, face);
    canvas.DrawText(label, r, label_font, kWhite, ui::TextPlacement::kCentered);
  }
  const ui::Font status_font{"Arial", 13, 400};
  for (int line = 0; line < app::kStatusLineCount; ++line) {
    canvas.DrawText(status_[static_cast<size_t>(line)], StatusLineRect(line, w, h), status_font, kWhite,
                    ui::TextPlacement::kTopLeft);
  }
}

void ProgramWindow::Paint(PixelImage& canvas) {
  if (!picture_.valid()) return;
  ImageCanvas(canvas).Copy(picture_, {0, 0}, {0, 0}, picture_.width(), picture_.height());
}

void ProgramWindow::OnMouseButton(int button, bool down, Point window_pt) {
  const int primary = desktop_.ButtonsSwapped() ? platform::vk::kRButton : platform::vk::kLButton;
  if (button != primary) return;
  int hit = 0;
  for (int id : kControls) {
    if (IsButton(id) && IsControlVisible(id) && IsEnabled(id) && Inside(ControlRect(id), window_pt)) hit = id;
  }
  if (down) {
    pressed_ = hit;
    return;
  }
  // A button's command comes when it is released over the button it was pressed on.
  const int pressed = std::exchange(pressed_, 0);
  if (hit != 0 && hit == pressed && on_command_) on_command_(hit);
}

}  // namespace nimbo::sim
