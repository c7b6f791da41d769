// What the play loop needs of its window: the skinned dialog's status lines and button looks,
// its controls and its geometry. The Windows program implements it on the real dialog, the
// simulated desktop on a window of its own. Called on the window's thread, except
// EnableControl, which the data file updater also calls from its thread.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo::app {

// Control ids of the main window.
namespace control {
constexpr int kAutoPlay = 1003;
constexpr int kShowHint = 1004;
constexpr int kPlayHint = 1005;
constexpr int kCollapse = 1006;
constexpr int kDisplay = 1009;
}  // namespace control

constexpr int kStatusLineCount = 5;

class Host {
 public:
  virtual ~Host() = default;

  // The program's own main window.
  virtual platform::WindowHandle MainWindow() = 0;

  // Status lines 0 to 4 (SetStatusText): false and nothing changed for any other line.
  virtual bool SetStatusText(int line, const std::string& text, bool repaint) = 0;
  // On: the AutoPlay button shows STOP, Show Hint and Play Hint are disabled. Off: AUTOPLAY,
  // Play Hint enabled, Show Hint enabled only while Expanded.
  virtual void SetAutoPlayLook(bool on) = 0;
  // The Collapse button shows COLLAPSE (expanded) or EXPAND.
  virtual void SetExpandedLook(bool expanded) = 0;

  // The skinned dialog's Expanded flag and the skin row drawn at the top while collapsed.
  virtual bool Expanded() = 0;
  virtual void SetExpanded(bool expanded) = 0;
  virtual void SetCollapseOffset(int32_t rows) = 0;

  // Controls by id (EnableWindow, ShowWindow, SetDlgItemText, GetDlgItem).
  virtual void EnableControl(int id, bool enabled) = 0;
  virtual void ShowControl(int id, bool visible) = 0;
  virtual void SetControlText(int id, const std::string& text) = 0;
  virtual platform::WindowHandle ControlWindow(int id) = 0;
  // A control's rectangle in client coordinates, and moving it there with repaint.
  virtual WinRect ControlRect(int id) = 0;
  virtual void MoveControl(int id, const WinRect& client_rect) = 0;
  // The main window's outer rectangle in screen coordinates, and moving it with repaint.
  virtual WinRect WindowRect() = 0;
  virtual void MoveWindow(const WinRect& screen_rect) = 0;
  // Makes the main window topmost or not, without moving it.
  virtual void SetTopmost(bool topmost) = 0;
  // LOGPIXELSX + LOGPIXELSY of the screen: 192 at 96 dots per inch.
  virtual int32_t ScreenDensitySum() = 0;

  // Asks for a repaint of a control with background erase.
  virtual void Repaint(int id) = 0;
};

}  // namespace nimbo::app
