/*
 * Holds the main window's fixed layout (button and status-line rectangles, the face bitmaps of
 * each button look) and MainWindow's rules over its shell. MainWindow caches the status texts, the
 * look flags and the collapse state. Every change to a native control goes through the
 * WindowShell, and each state change ends with a repaint request: of the whole window, of one
 * status line or of the display only. LayOutButtons places the buttons; FitToScreenDensity then
 * resizes the window from the skin bitmap on dense screens.
 */
#include "ui/main_window.h"

#include <iterator>
#include <utility>

#include "gfx/geometry.h"

namespace nimbo::ui {
namespace {

// Below this sum of LOGPIXELSX and LOGPIXELSY (96 dots per inch) the window keeps its size.
constexpr int32_t kDensityThreshold = 194;

constexpr WinRect ButtonAt(int32_t x, int32_t y) {
  return {x, y, x + kButtonWidth, y + kButtonHeight};
}

constexpr FaceSet kNoFaces{};
// Indexed by ButtonLook minus one, so the rows must follow the enum from kAutoPlay to kExpand.
constexpr FaceSet kFaceSets[] = {
    {150, 151, 152, 164, "AUTOPLAY"},  {153, 154, 155, 159, "STOP"},     {147, 148, 149, 163, "SHOW HINT"},
    {144, 145, 146, 162, "PLAY HINT"}, {138, 139, 140, 160, "COLLAPSE"}, {141, 142, 143, 161, "EXPAND"},
};

}  // namespace

WinRect ControlPlace(int id) {
  switch (id) {
    case control::kShowHint:
      return ButtonAt(7, 226);
    case control::kPlayHint:
      return ButtonAt(7, 264);
    case control::kAutoPlay:
      return ButtonAt(117, 226);
    case control::kCollapse:
      return ButtonAt(117, 264);
    case control::kDisplay:
      return kDisplayPlace;
    default:
      return {};
  }
}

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

std::string GameScaleNotice(int32_t percent) {
  return "display scaling or browser zoom is " + std::to_string(percent) + " %: set both to 100 %";
}

std::optional<Point> DensityWindowSize(int32_t density_sum, Point skin_size) {
  if (density_sum < kDensityThreshold) return std::nullopt;
  // At 240 (120 dots per inch each way) the factor is 1.18, so the 227 by 328 skin gives 233 by
  // 387 after truncation; the width always grows by 3 %.
  const double height_factor = density_sum >= 290 ? 1.39 : density_sum >= 242 ? 1.21 : 1.18;
  return Point{static_cast<int32_t>(skin_size.x * 1.03), static_cast<int32_t>(skin_size.y * height_factor)};
}

const FaceSet& FacesOf(ButtonLook look) {
  const auto index = static_cast<size_t>(look);
  // kNone, and any value past the table, fall back to an all-zero set with no label.
  if (look == ButtonLook::kNone || index > std::size(kFaceSets)) return kNoFaces;
  return kFaceSets[index - 1];
}

FaceState ChooseFace(const ButtonState& state) {
  if (state.pressed) return FaceState::kPressed;
  if (state.hover) return FaceState::kHover;
  if (!state.enabled) return FaceState::kDisabled;
  return FaceState::kNormal;
}

int ButtonFace::bitmap() const {
  const FaceSet& faces = FacesOf(look);
  switch (state) {
    case FaceState::kHover:
      return faces.hover;
    case FaceState::kPressed:
      return faces.pressed;
    case FaceState::kDisabled:
      return faces.disabled;
    case FaceState::kNormal:
      break;
  }
  return faces.normal;
}

bool MainWindow::SetStatusText(int line, const std::string& text, bool repaint) {
  if (line < 0 || line >= status_line::kCount) return false;
  std::string& shown = status_[static_cast<size_t>(line)];
  const uint32_t bit = 1u << line;
  if (shown != text) {
    shown = text;
    unpainted_lines_ |= bit;
  }
  // The monitor tick and the statistics say the same text again at every step: a line whose
  // picture would not change is not painted again, and a line that changed alone is painted alone.
  if (!repaint || (unpainted_lines_ & bit) == 0) return true;
  if (unpainted_lines_ == bit) {
    shell_.RepaintStatusLine(line);
  } else {
    shell_.RepaintWindow();
  }
  // The repaint covered every pending line, so all bits clear.
  unpainted_lines_ = 0;
  return true;
}

const std::string& MainWindow::StatusText(int line) const {
  static const std::string kNone;
  if (line < 0 || line >= status_line::kCount) return kNone;
  return status_[static_cast<size_t>(line)];
}

void MainWindow::SetAutoPlayLook(bool on) {
  auto_play_look_ = on;
  // Uses the real expanded state, not the Collapse button's look.
  shell_.EnableControl(control::kShowHint, !on && expanded_);
  shell_.EnableControl(control::kPlayHint, !on);
  shell_.RepaintWindow();
}

void MainWindow::SetExpandedLook(bool expanded) {
  expanded_look_ = expanded;
  shell_.RepaintWindow();
}

ButtonLook MainWindow::LookOf(int id) const {
  switch (id) {
    case control::kAutoPlay:
      return auto_play_look_ ? ButtonLook::kStop : ButtonLook::kAutoPlay;
    case control::kShowHint:
      return ButtonLook::kShowHint;
    case control::kPlayHint:
      return ButtonLook::kPlayHint;
    case control::kCollapse:
      return expanded_look_ ? ButtonLook::kCollapse : ButtonLook::kExpand;
    default:
      return ButtonLook::kNone;
  }
}

void MainWindow::EnableButtons(bool enabled) {
  for (int id : kButtons) shell_.EnableControl(id, enabled);
}

void MainWindow::SetNotice(Notice notice, std::string text) {
  // Repaints only when the board reports a change, so repeating the same notice from any thread
  // asks for nothing.
  if (notices_.Set(notice, std::move(text))) shell_.Repaint(control::kDisplay);
}

void MainWindow::ClearNotice(Notice notice) {
  if (notices_.Clear(notice)) shell_.Repaint(control::kDisplay);
}

void MainWindow::LayOutButtons() {
  for (int id : {control::kShowHint, control::kPlayHint, control::kAutoPlay, control::kCollapse}) {
    shell_.MoveControl(id, ControlPlace(id));
  }
}

void MainWindow::FitToScreenDensity(platform::Resources& resources) {
  const int32_t density_sum = shell_.ScreenDensitySum();
  // At 96 dots per inch each way (192) the dialog keeps its template size; DensityWindowSize
  // checks the same threshold, so the optional below always holds a value here.
  if (density_sum < kDensityThreshold) return;
  const auto skin = resources.Bitmap(kSkinBitmap);
  // Without the skin bitmap the window stays as it is.
  if (!skin) return;
  const auto size = DensityWindowSize(density_sum, {skin->width(), skin->height()});
  const WinRect r = shell_.WindowRect();
  shell_.MoveControl(control::kDisplay, kDisplayPlace);
  shell_.MoveWindow({r.left, r.top, r.left + size->x, r.top + size->y});
}

void MainWindow::ToggleCollapse(bool auto_play_on) {
  const WinRect window = shell_.WindowRect();
  std::array<WinRect, kButtons.size()> buttons;
  // Current rectangles are read before anything moves, so the shift applies to where the buttons
  // are now.
  for (size_t i = 0; i < kButtons.size(); ++i) buttons[i] = shell_.ControlRect(kButtons[i]);
  collapse_offset_ = kCollapseOffset;

  const bool collapse = expanded_;
  const int32_t shift = collapse ? -kCollapseOffset : kCollapseOffset;
  shell_.ShowControl(control::kDisplay, !collapse);
  for (size_t i = 0; i < kButtons.size(); ++i) shell_.MoveControl(kButtons[i], ShiftRectY(buttons[i], shift));
  shell_.MoveWindow({window.left, window.top, window.right, window.bottom + shift});
  shell_.EnableControl(control::kShowHint, !collapse && !auto_play_on);
  shell_.SetControlText(control::kCollapse, std::string(collapse ? kExpandText : kCollapseText));
  // expanded_ changes before SetExpandedLook, so its repaint draws with the new skin row.
  expanded_ = !collapse;
  SetExpandedLook(!collapse);
}

}  // namespace nimbo::ui
