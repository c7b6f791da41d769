// The main window's model: the skinned dialog's controls and layout, its five status lines, the
// faces of its bitmap buttons and when they are enabled, and the collapse geometry. The play loop
// and start-up talk to the model; a backend's window (the Windows dialog, the simulated window)
// owns the native controls behind the WindowShell seam and renders the model.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/image.h"
#include "platform/platform.h"
#include "ui/notices.h"

namespace nimbo::ui {

constexpr const char* kWindowTitle = "Crossword Nimbo 4.4 - Pogo version";

// Control ids of the main window's dialog.
namespace control {
constexpr int kAutoPlay = 1003;
constexpr int kShowHint = 1004;
constexpr int kPlayHint = 1005;
constexpr int kCollapse = 1006;
constexpr int kDisplay = 1009;
}  // namespace control

// The four bitmap buttons, and every control: the buttons and the display.
constexpr std::array<int, 4> kButtons = {control::kAutoPlay, control::kShowHint, control::kPlayHint,
                                         control::kCollapse};
constexpr std::array<int, 5> kControls = {control::kAutoPlay, control::kShowHint, control::kPlayHint,
                                          control::kCollapse, control::kDisplay};

// Status lines 0 to 4 by what writes them; line 3 is the bug report's.
namespace status_line {
constexpr int kMain = 0;     // game found, monitoring, playing
constexpr int kElapsed = 1;  // auto-play time as hours, minutes and seconds
constexpr int kGames = 2;    // the games count
constexpr int kCount = 5;
}  // namespace status_line

// The notice while the game shows drawn at `percent` % instead of 100 %.
std::string GameScaleNotice(int32_t percent);

// The skin bitmap, whose size is the window's at 96 dots per inch.
constexpr int kSkinBitmap = 156;
constexpr Point kSkinSize{227, 328};

constexpr int32_t kButtonWidth = 98;
constexpr int32_t kButtonHeight = 38;
// The hint display's place: the skin's DISPLAY panel.
constexpr WinRect kDisplayPlace{8, 11, 228, 191};
// How far the buttons, and the window's bottom edge, move when the window collapses; also the
// skin row drawn at the top while collapsed.
constexpr int32_t kCollapseOffset = 232;

constexpr std::string_view kCollapseText = "Collapse";
constexpr std::string_view kExpandText = "Expand";

// Where a control sits in the expanded window's client area: the dialog template's places, which
// start-up sets again for the buttons. An empty rectangle for an id that is not a control.
WinRect ControlPlace(int id);

// Where status line `line` (0..4) is drawn in a client area of the given size. The rectangles
// hang from the right and bottom edges, so they follow a collapse.
WinRect StatusLineRect(int line, int32_t client_width, int32_t client_height);

// The main window's size on a screen whose LOGPIXELSX + LOGPIXELSY is `density_sum`, from the
// skin's size; nullopt below 194, where the window keeps the size the skinned dialog gives it.
std::optional<Point> DensityWindowSize(int32_t density_sum, Point skin_size);

// The set of four faces a bitmap button shows.
enum class ButtonLook { kNone, kAutoPlay, kStop, kShowHint, kPlayHint, kCollapse, kExpand };
// Which face of its set a button shows.
enum class FaceState { kNormal, kHover, kPressed, kDisabled };

// The face bitmaps of a look (resource ids), and the label a renderer without them writes.
struct FaceSet {
  int normal = 0;
  int hover = 0;
  int pressed = 0;
  int disabled = 0;
  std::string_view label;
};
const FaceSet& FacesOf(ButtonLook look);

// What the window system knows of one button.
struct ButtonState {
  bool pressed = false;
  bool hover = false;
  bool enabled = true;
};

// The owner-draw choice: pressed, else hover, else disabled, else normal. So a button still
// hovered when it is disabled keeps its hover face.
FaceState ChooseFace(const ButtonState& state);

struct ButtonFace {
  ButtonLook look = ButtonLook::kNone;
  FaceState state = FaceState::kNormal;
  // The face's resource bitmap.
  int bitmap() const;
};

// What the model needs of a backend's window: its native controls and geometry. Control
// rectangles are client coordinates, the window's screen coordinates. Called on the window's
// thread, except EnableControl and Repaint of the display, which the data file updater also
// calls from its thread.
class WindowShell {
 public:
  virtual ~WindowShell() = default;

  // The program's own main window, and a control's window (GetDlgItem).
  virtual platform::WindowHandle MainWindow() = 0;
  virtual platform::WindowHandle ControlWindow(int id) = 0;
  // EnableWindow, ShowWindow, SetDlgItemText.
  virtual void EnableControl(int id, bool enabled) = 0;
  virtual void ShowControl(int id, bool visible) = 0;
  virtual void SetControlText(int id, const std::string& text) = 0;
  // A control's rectangle, and moving it there with repaint.
  virtual WinRect ControlRect(int id) = 0;
  virtual void MoveControl(int id, const WinRect& client_rect) = 0;
  // The window's outer rectangle, and moving it with repaint.
  virtual WinRect WindowRect() = 0;
  virtual void MoveWindow(const WinRect& screen_rect) = 0;
  // The work area of the screen the window is on: the monitor nearest to it, without the task
  // bar (MonitorFromWindow, GetMonitorInfo's rcWork).
  virtual WinRect WorkArea() = 0;
  // Makes the window topmost or not, without moving it.
  virtual void SetTopmost(bool topmost) = 0;
  // LOGPIXELSX + LOGPIXELSY of the screen: 192 at 96 dots per inch.
  virtual int32_t ScreenDensitySum() = 0;
  // Asks for a repaint with background erase: of one control, or of the whole window.
  virtual void Repaint(int id) = 0;
  virtual void RepaintWindow() = 0;
  // Asks for a repaint of one status line's rectangle (StatusLineRect) alone; by default, of the
  // whole window.
  virtual void RepaintStatusLine(int line) {
    (void)line;
    RepaintWindow();
  }
};

// The skinned dialog's state and the main window's rules over its shell. Everything runs on the
// window's thread, except EnableButtons and the notices.
class MainWindow {
 public:
  explicit MainWindow(WindowShell& shell) : shell_(shell) {}
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  WindowShell& shell() { return shell_; }

  // SetStatusText: stores the text of line 0..4 and repaints when asked, unless no line's text
  // changed since the last repaint asked for; false and nothing changed for any other line.
  bool SetStatusText(int line, const std::string& text, bool repaint);
  const std::string& StatusText(int line) const;

  // On: the AutoPlay button shows STOP, Show Hint and Play Hint are disabled. Off: AUTOPLAY,
  // Play Hint enabled, Show Hint enabled only while Expanded.
  void SetAutoPlayLook(bool on);
  // The Collapse button shows COLLAPSE (expanded) or EXPAND.
  void SetExpandedLook(bool expanded);
  // The set of faces control `id` shows now; kNone for the display.
  ButtonLook LookOf(int id) const;
  ButtonFace FaceOf(int id, const ButtonState& state) const { return {LookOf(id), ChooseFace(state)}; }

  // Enables or disables the four buttons; any thread (the updater keeps them off until it ends).
  void EnableButtons(bool enabled);

  // Shows or takes away a notice on the hint display; any thread.
  void SetNotice(Notice notice, std::string text);
  void ClearNotice(Notice notice);
  const NoticeBoard& notices() const { return notices_; }

  // Start-up: the four buttons at their places, then, on a screen of 194 or more dots per inch
  // (both directions summed), the display at its place and the window at the size the skin's
  // size gives, keeping its top-left corner.
  void LayOutButtons();
  void FitToScreenDensity(platform::Resources& resources);

  // The Collapse button: collapsed, the display hides, the buttons and the window's bottom edge
  // move up by kCollapseOffset and Show Hint is disabled; expanded, all of it comes back, with
  // Show Hint enabled only while `auto_play_on` is false.
  void ToggleCollapse(bool auto_play_on);

  bool Expanded() const { return expanded_; }
  int32_t collapse_offset() const { return collapse_offset_; }
  // The skin row drawn at the client area's top.
  int32_t SkinRow() const { return expanded_ ? 0 : collapse_offset_; }
  bool auto_play_look() const { return auto_play_look_; }
  bool expanded_look() const { return expanded_look_; }

 private:
  WindowShell& shell_;
  std::array<std::string, status_line::kCount> status_;
  // Lines whose text changed since they were last asked to paint, one bit a line.
  uint32_t unpainted_lines_ = 0;
  NoticeBoard notices_;
  bool expanded_ = true;
  int32_t collapse_offset_ = 0;
  bool auto_play_look_ = false;
  bool expanded_look_ = true;
};

}  // namespace nimbo::ui
