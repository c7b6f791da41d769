// A dialog window of the Linux program, drawn with the ui canvas as its main window is: a table
// of controls in dialog units (as the Windows program's dialog templates place them), each an
// input-only child window named after it (so that tools and the tests find it), painted by the
// dialog. It handles the mouse and keys itself and tells its owner what the user did: a button
// or link clicked, a checkbox toggled, a list item chosen, the slider moved.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/image.h"
#include "x11/window.h"

namespace nimbo::x11app {

enum class ControlKind {
  kNone = 0,
  kLabel,          // text, left-aligned
  kCenteredLabel,  // text, centred in its rectangle
  kGroup,          // a frame with its caption on the top edge
  kCheck,          // a checkbox with its text
  kButton,         // a push button
  kDefaultButton,  // the push button Enter presses
  kIconButton,     // a push button showing `picture`
  kDropList,       // a drop-down list of `items`, `value` the selected index (-1 for none)
  kEdit,           // one line of text the user types
  kSlider,         // a trackbar from `low` to `high`, `value` its position
  kLink,           // blue text, centred, with the hand cursor
  kPicture,        // `picture` at its own size
  kMultilineEdit,  // several lines of text the user types
};

struct DialogControl {
  int id = 0;  // 0 for controls the owner never asks about
  ControlKind kind = ControlKind::kNone;
  std::string text{};
  WinRect dlu{};       // position and size in dialog units: left, top, right, bottom
  std::string name{};  // the child window's name; the text when empty
  std::vector<std::string> items{};
  int32_t value = 0;
  int32_t low = 0;
  int32_t high = 0;
  bool checked = false;
  bool enabled = true;
  PixelImage picture{};
};

// The Windows dialog command ids a drawn dialog shares.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

struct DialogAttributes {
  std::string class_name;  // WM_CLASS, both parts
  std::string title;
  Point size_dlu;       // the client area in dialog units
  Window owner = None;  // kept above it by the window manager
  bool above = false;   // always on top
};

class DrawnDialog {
 public:
  // Made and shown at the centre of the screen.
  DrawnDialog(Display* d, const DialogAttributes& attributes, std::vector<DialogControl> controls);
  ~DrawnDialog();
  DrawnDialog(const DrawnDialog&) = delete;
  DrawnDialog& operator=(const DrawnDialog&) = delete;

  Window window() const { return window_; }
  // What the user did to control `id`; a close request of the window manager and Escape come as
  // kIdCancel, Enter outside a multi-line edit as the default button's id.
  std::function<void(int id)> on_command;

  // Handles an event of this dialog's windows; false for any other event.
  bool Handle(const XEvent& e);
  // Paints the dialog when something changed since the last paint.
  void PaintPending();

  DialogControl& control(int id);
  const DialogControl& control(int id) const;
  // After the owner changed a control's fields.
  void Changed() { dirty_ = true; }
  void Enable(int id, bool enabled);
  // A control's new text; a window named after its text takes the new name.
  void SetText(int id, const std::string& text);

  // Dialog units to pixels, as MS Sans Serif 8 makes them at 96 dots per inch.
  static int32_t PixelsX(int32_t dlu) { return (dlu * 6 + 2) / 4; }
  static int32_t PixelsY(int32_t dlu) { return (dlu * 13 + 4) / 8; }
  static WinRect PixelRect(const WinRect& dlu);

 private:
  size_t IndexAt(Point client) const;
  void Press(Point client);
  void Release(Point client);
  void Drag(Point client);
  void Key(XKeyEvent& key);
  void SetSliderFrom(DialogControl& c, int32_t x);
  void Drop(size_t list);
  void Undrop();
  void Paint();
  WinRect DropRect(const DialogControl& c) const;
  void Emit(int id) {
    if (on_command) on_command(id);
  }

  Display* d_;
  Window window_ = None;
  std::vector<DialogControl> controls_;
  std::vector<Window> children_;
  size_t pressed_ = SIZE_MAX;         // the button or slider held down
  size_t focus_ = SIZE_MAX;           // the edit that takes typed keys
  size_t dropped_ = SIZE_MAX;         // the list whose items show
  std::vector<Window> item_windows_;  // its items, named after them
  bool dirty_ = true;
  Cursor hand_ = None;
  PixelImage picture_;
  x11::ImagePainter painter_;
};

// A message box: `text` (its '\n' start new paragraphs) wrapped over lines, and OK.
std::unique_ptr<DrawnDialog> MakeMessageBox(Display* d, const std::string& title, const std::string& text,
                                            Window owner);

}  // namespace nimbo::x11app
