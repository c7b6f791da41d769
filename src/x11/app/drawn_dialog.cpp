/*
 * Draws a classic-looking dialog by hand in an X11 window. The table of controls, given in dialog
 * units, is painted each time into one PixelImage that painter_ puts on the window. Clickable
 * controls, and the items of an open list, get InputOnly child windows named after them. Handle
 * passes events on to Press, Release, Drag and Key, which change the controls' state, set dirty_
 * and call Emit. PaintPending then repaints once for all the changes. pressed_ holds the button or
 * slider under a pointer grab, focus_ the edit that takes keys, and dropped_ the open drop list.
 */
#include "x11/app/drawn_dialog.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cassert>
#include <utility>

#include "gfx/geometry.h"
#include "ui/image_canvas.h"
#include "ui/notices.h"

namespace nimbo::x11app {
namespace {

// The classic Windows dialog look.
constexpr Color kFace = MakeColor(0xF0, 0xF0, 0xF0);
constexpr Color kText = MakeColor(0x00, 0x00, 0x00);
constexpr Color kGreyText = MakeColor(0xA0, 0xA0, 0xA0);
constexpr Color kShadow = MakeColor(0xA0, 0xA0, 0xA0);
constexpr Color kDarkShadow = MakeColor(0x69, 0x69, 0x69);
constexpr Color kLight = MakeColor(0xFF, 0xFF, 0xFF);
constexpr Color kWindow = MakeColor(0xFF, 0xFF, 0xFF);
constexpr Color kDisabledWindow = MakeColor(0xF0, 0xF0, 0xF0);
constexpr Color kSelection = MakeColor(0x33, 0x99, 0xFF);
constexpr Color kLinkBlue = MakeColor(0, 0, 255);
constexpr ui::Font kFont{"MS Sans Serif", 13, 400, ui::FontHeight::kCell};
constexpr int32_t kCheckSize = 13;
constexpr int32_t kListItemHeight = 15;

// These are the controls that take pointer input: IndexAt hit-tests only these, and the
// constructor gives only these a child window.
bool Clickable(ControlKind kind) {
  switch (kind) {
    case ControlKind::kCheck:
    case ControlKind::kButton:
    case ControlKind::kDefaultButton:
    case ControlKind::kIconButton:
    case ControlKind::kDropList:
    case ControlKind::kEdit:
    case ControlKind::kMultilineEdit:
    case ControlKind::kSlider:
    case ControlKind::kLink:
      return true;
    default:
      return false;
  }
}

bool IsButton(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kDefaultButton ||
         kind == ControlKind::kIconButton;
}

bool IsEdit(ControlKind kind) {
  return kind == ControlKind::kEdit || kind == ControlKind::kMultilineEdit;
}

// A one-pixel bevel. The top and left edges take the first colour; the bottom and right edges take
// the second and are drawn last, so the second colour wins at the top-right and bottom-left
// corners.
void Frame(ui::Canvas& c, const WinRect& r, Color top_left, Color bottom_right) {
  c.Fill({r.left, r.top, r.right, r.top + 1}, top_left);
  c.Fill({r.left, r.top, r.left + 1, r.bottom}, top_left);
  c.Fill({r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  c.Fill({r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

WinRect Inset(const WinRect& r, int32_t by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// A thumb's x for slider position `value` in the track of `r`.
int32_t ThumbX(const WinRect& r, const DialogControl& c) {
  // span is at least 1, so a slider whose low equals its high does not divide by zero.
  const int32_t span = std::max(c.high - c.low, 1);
  const int32_t track = r.width() - 12;
  // The track leaves 6 pixels at each end for half the thumb. For example, r.left 10, width 112,
  // low 0, high 10 and value 5 give track 100 and x = 10 + 6 + 5 * 100 / 10 = 66.
  return r.left + 6 + (c.value - c.low) * track / span;
}

}  // namespace

WinRect DrawnDialog::PixelRect(const WinRect& dlu) {
  return {PixelsX(dlu.left), PixelsY(dlu.top), PixelsX(dlu.right), PixelsY(dlu.bottom)};
}

DrawnDialog::DrawnDialog(Display* d, const DialogAttributes& attributes, std::vector<DialogControl> controls)
    : d_(d), controls_(std::move(controls)) {
  const int32_t width = PixelsX(attributes.size_dlu.x);
  const int32_t height = PixelsY(attributes.size_dlu.y);
  const int screen = DefaultScreen(d_);
  // Centred on the default screen, and clamped to 0 when the dialog is larger than the screen.
  const int32_t x = std::max(0, (DisplayWidth(d_, screen) - width) / 2);
  const int32_t y = std::max(0, (DisplayHeight(d_, screen) - height) / 2);
  window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0);
  x11::SetClass(d_, window_, attributes.class_name, attributes.class_name);
  XStoreName(d_, window_, attributes.title.c_str());
  // The title is stored twice: as WM_NAME by XStoreName, and as UTF-8 in _NET_WM_NAME for window
  // managers that read that property.
  XChangeProperty(d_, window_, XInternAtom(d_, "_NET_WM_NAME", False), XInternAtom(d_, "UTF8_STRING", False),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(attributes.title.data()),
                  static_cast<int>(attributes.title.size()));
  // A dialog's frame: neither resized nor maximised.
  XSizeHints size{};
  size.flags = PPosition | PMinSize | PMaxSize;
  size.x = x;
  size.y = y;
  size.min_width = size.max_width = width;
  size.min_height = size.max_height = height;
  XSetWMNormalHints(d_, window_, &size);
  const Atom type = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d_, window_, XInternAtom(d_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  if (attributes.owner != None) XSetTransientForHint(d_, window_, attributes.owner);
  if (attributes.above) {
    // Asked before the window is mapped, as EWMH lets a client set its first state.
    const Atom above = XInternAtom(d_, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(d_, window_, XInternAtom(d_, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
  }
  Atom del = XInternAtom(d_, "WM_DELETE_WINDOW", False);
  // Taking part in WM_DELETE_WINDOW makes the close box arrive as a ClientMessage, which Handle
  // turns into kIdCancel.
  XSetWMProtocols(d_, window_, &del, 1);
  // ButtonMotionMask reports motion only while a button is held, which is the only time Drag acts.
  XSelectInput(d_, window_,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | KeyPressMask |
                   StructureNotifyMask);
  hand_ = XCreateFontCursor(d_, XC_hand2);
  // children_ runs parallel to controls_ by index. Controls that are not clickable keep None,
  // which SetText checks before renaming.
  children_.resize(controls_.size(), None);
  for (size_t i = 0; i < controls_.size(); ++i) {
    const DialogControl& c = controls_[i];
    if (!Clickable(c.kind)) continue;
    const WinRect r = PixelRect(c.dlu);
    XSetWindowAttributes a{};
    children_[i] =
        XCreateWindow(d_, window_, r.left, r.top, static_cast<unsigned>(std::max(r.width(), 1)),
                      static_cast<unsigned>(std::max(r.height(), 1)), 0, 0, InputOnly, CopyFromParent, 0, &a);
    // The child is named after the control's name when there is one, otherwise after its text.
    XStoreName(d_, children_[i], (c.name.empty() ? c.text : c.name).c_str());
    if (c.kind == ControlKind::kLink) XDefineCursor(d_, children_[i], hand_);
    XMapWindow(d_, children_[i]);
  }
  // The picture has the window's pixel size, and Paint keeps that size each time it clears it.
  picture_ = PixelImage(width, height, kFace);
  XMapRaised(d_, window_);
  XFlush(d_);
}

DrawnDialog::~DrawnDialog() {
  // A button or slider still held keeps the pointer grabbed, so the grab is released before the
  // window is destroyed.
  if (pressed_ != SIZE_MAX) XUngrabPointer(d_, CurrentTime);
  XDestroyWindow(d_, window_);
  XFreeCursor(d_, hand_);
  XFlush(d_);
}

DialogControl& DrawnDialog::control(int id) {
  for (DialogControl& c : controls_) {
    if (c.id == id) return c;
  }
  // With assertions off, an unknown id falls back to the first control, which needs a table that
  // is not empty.
  assert(false && "no control with this id in the dialog's table");
  return controls_.front();
}

const DialogControl& DrawnDialog::control(int id) const {
  // The const overload reuses the lookup; the const_cast is only for the search, and nothing is
  // changed.
  return const_cast<DrawnDialog*>(this)->control(id);
}

void DrawnDialog::Enable(int id, bool enabled) {
  DialogControl& c = control(id);
  // Setting the state a control already has asks for no repaint.
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  dirty_ = true;
}

void DrawnDialog::SetText(int id, const std::string& text) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    DialogControl& c = controls_[i];
    if (c.id != id) continue;
    c.text = text;
    // A child named after its name field keeps that name; a child named after its text follows the
    // new text.
    if (children_[i] != None && c.name.empty()) XStoreName(d_, children_[i], text.c_str());
    dirty_ = true;
    return;
  }
}

WinRect DrawnDialog::DropRect(const DialogControl& c) const {
  const WinRect box = PixelRect(c.dlu);
  const int32_t top = box.top + PixelsY(12);
  // The list opens 12 dialog units below the box's top, with one 15-pixel row per item and a pixel
  // of frame above and below. Three items, for example, give 3 * 15 + 2 = 47 pixels.
  return {box.left, top, box.right, top + static_cast<int32_t>(c.items.size()) * kListItemHeight + 2};
}

size_t DrawnDialog::IndexAt(Point client) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    const DialogControl& c = controls_[i];
    // Disabled controls are never hit. Where rectangles overlap, the first match in table order
    // wins.
    if (Clickable(c.kind) && c.enabled && PointInWinRect(PixelRect(c.dlu), client)) return i;
  }
  return SIZE_MAX;
}

bool DrawnDialog::Handle(const XEvent& e) {
  if (e.xany.window != window_) {
    const auto ours = [&](const std::vector<Window>& windows) {
      return std::find(windows.begin(), windows.end(), e.xany.window) != windows.end();
    };
    // Events for the dialog's own window are always claimed. Events for a child or list item
    // window are claimed too, and any other window's event returns false.
    return e.xany.window != None && (ours(children_) || ours(item_windows_));
  }
  switch (e.type) {
    case Expose:
      // count is 0 on the last Expose of a series, so one repaint covers the whole series.
      if (e.xexpose.count == 0) dirty_ = true;
      break;
    case ClientMessage:
      if (x11::IsCloseRequest(d_, e)) Emit(kIdCancel);
      break;
    case ButtonPress:
      // Only the first pointer button presses and releases controls.
      if (e.xbutton.button == 1) Press({e.xbutton.x, e.xbutton.y});
      break;
    case ButtonRelease:
      if (e.xbutton.button == 1) Release({e.xbutton.x, e.xbutton.y});
      break;
    case MotionNotify:
      Drag({e.xmotion.x, e.xmotion.y});
      break;
    case KeyPress: {
      // The event is copied because XLookupString takes a non-const event.
      XKeyEvent key = e.xkey;
      Key(key);
      break;
    }
    default:
      break;
  }
  return true;
}

void DrawnDialog::Press(Point client) {
  if (dropped_ != SIZE_MAX) {
    // A click on an item chooses it; anywhere else closes the list.
    DialogControl& list = controls_[dropped_];
    const WinRect drop = DropRect(list);
    const size_t was = dropped_;
    // The list closes before the click is looked at, so its item windows are gone whatever was
    // hit.
    Undrop();
    if (PointInWinRect(drop, client)) {
      // One is taken off for the frame. A click 20 pixels below drop.top gives (20 - 1) / 15, item
      // 1.
      const int32_t item = (client.y - drop.top - 1) / kListItemHeight;
      if (item >= 0 && item < static_cast<int32_t>(list.items.size())) {
        list.value = item;
        Emit(list.id);
      }
      return;
    }
    // A click on the list's own box only closes it, instead of opening it again.
    if (was == IndexAt(client)) return;
  }
  const size_t i = IndexAt(client);
  if (i == SIZE_MAX) return;
  DialogControl& c = controls_[i];
  // Any hit repaints. focus_ changes only when an edit is hit, so clicking a button leaves the
  // caret where it was.
  dirty_ = true;
  if (IsEdit(c.kind)) {
    focus_ = i;
    return;
  }
  if (c.kind == ControlKind::kDropList) {
    Drop(i);
    return;
  }
  pressed_ = i;
  // The release that ends a press may come anywhere, as a button's capture has it.
  XGrabPointer(d_, window_, False, ButtonReleaseMask | ButtonMotionMask, GrabModeAsync, GrabModeAsync, None,
               None, CurrentTime);
  // A slider jumps to the pressed point at once, then follows Drag while the button is held.
  if (c.kind == ControlKind::kSlider) SetSliderFrom(c, client.x);
}

void DrawnDialog::Drop(size_t list) {
  dropped_ = list;
  dirty_ = true;
  const WinRect drop = DropRect(controls_[list]);
  for (size_t k = 0; k < controls_[list].items.size(); ++k) {
    XSetWindowAttributes a{};
    // One InputOnly window per item, raised above the controls' children, at the same rows Paint
    // draws them.
    const int32_t top = drop.top + 1 + static_cast<int32_t>(k) * kListItemHeight;
    const Window w = XCreateWindow(d_, window_, drop.left + 1, top, static_cast<unsigned>(drop.width() - 2),
                                   kListItemHeight, 0, 0, InputOnly, CopyFromParent, 0, &a);
    XStoreName(d_, w, controls_[list].items[k].c_str());
    XMapRaised(d_, w);
    item_windows_.push_back(w);
  }
  XFlush(d_);
}

void DrawnDialog::Undrop() {
  for (const Window w : item_windows_) XDestroyWindow(d_, w);
  item_windows_.clear();
  dropped_ = SIZE_MAX;
  dirty_ = true;
}

void DrawnDialog::Drag(Point client) {
  if (pressed_ == SIZE_MAX) return;
  DialogControl& c = controls_[pressed_];
  if (c.kind == ControlKind::kSlider) SetSliderFrom(c, client.x);
}

void DrawnDialog::SetSliderFrom(DialogControl& c, int32_t x) {
  const WinRect r = PixelRect(c.dlu);
  // The track is the width less 6 pixels at each end, kept at least 1 so the division below stays
  // defined.
  const int32_t track = std::max(r.width() - 12, 1);
  const int32_t span = c.high - c.low;
  // Clamping makes a drag past either end give low or high.
  const int32_t at = std::clamp(x - r.left - 6, 0, track);
  // Rounds to the nearest value by adding half the track before dividing. With track 100, low 0,
  // high 10 and at 54, this gives (540 + 50) / 100 = 5.
  const int32_t value = c.low + (at * span + track / 2) / track;
  if (value == c.value) return;
  c.value = value;
  dirty_ = true;
  // A command is emitted for every changed value during a drag, not only on release.
  Emit(c.id);
}

void DrawnDialog::Release(Point client) {
  if (pressed_ == SIZE_MAX) return;
  const size_t i = std::exchange(pressed_, SIZE_MAX);
  XUngrabPointer(d_, CurrentTime);
  dirty_ = true;
  DialogControl& c = controls_[i];
  // A slider has already reported its values while it moved. A button reports only when it is
  // released over itself while still enabled, so dragging off it drops the press.
  if (c.kind == ControlKind::kSlider || !c.enabled || !PointInWinRect(PixelRect(c.dlu), client)) return;
  // A check box toggles before its command is emitted, so the handler sees the new state.
  if (c.kind == ControlKind::kCheck) c.checked = !c.checked;
  Emit(c.id);
}

void DrawnDialog::Key(XKeyEvent& key) {
  char text[8] = {};
  KeySym sym = NoSymbol;
  // One byte is kept back for the terminating zero; length is the number of bytes written.
  const int length = XLookupString(&key, text, sizeof(text) - 1, &sym, nullptr);
  if (sym == XK_Escape) {
    // Escape first closes an open list; only when no list is open does it cancel the dialog.
    if (dropped_ != SIZE_MAX) {
      Undrop();
      return;
    }
    Emit(kIdCancel);
    return;
  }
  // Keys go to the focused edit only while it is enabled; a disabled edit keeps focus_ but takes
  // no typing.
  DialogControl* edit = focus_ != SIZE_MAX && controls_[focus_].enabled ? &controls_[focus_] : nullptr;
  if (sym == XK_Return || sym == XK_KP_Enter) {
    // Return in a multiline edit starts a new line. Anywhere else it emits the first enabled
    // default button in table order, if there is one.
    if (edit != nullptr && edit->kind == ControlKind::kMultilineEdit) {
      edit->text += '\n';
      dirty_ = true;
      return;
    }
    for (const DialogControl& c : controls_) {
      if (c.kind == ControlKind::kDefaultButton && c.enabled) return Emit(c.id);
    }
    return;
  }
  if (edit == nullptr) return;
  if (sym == XK_BackSpace) {
    // There is no caret position: backspace removes the last byte, and typing always adds at the
    // end.
    if (!edit->text.empty()) edit->text.pop_back();
    dirty_ = true;
    return;
  }
  // Printable ASCII only: the settings file and the report are 8-bit text.
  if (length == 1 && text[0] >= 0x20 && text[0] < 0x7F) {
    edit->text += text[0];
    dirty_ = true;
  }
}

void DrawnDialog::PaintPending() {
  if (!dirty_) return;
  // Any number of changes between calls add up to a single paint and put.
  dirty_ = false;
  Paint();
  painter_.Put(d_, window_, picture_);
  XFlush(d_);
}

void DrawnDialog::Paint() {
  // Every paint starts from a face-coloured picture of the same size and draws all controls, with
  // an open list last on top.
  picture_ = PixelImage(picture_.width(), picture_.height(), kFace);
  ui::ImageCanvas canvas(picture_);
  const int32_t line = canvas.LineHeight(kFont);
  for (size_t i = 0; i < controls_.size(); ++i) {
    const DialogControl& c = controls_[i];
    const WinRect r = PixelRect(c.dlu);
    const Color text = c.enabled ? kText : kGreyText;
    const bool held = pressed_ == i && IsButton(c.kind);
    switch (c.kind) {
      case ControlKind::kLabel:
        canvas.DrawText(c.text, r, kFont, text, ui::TextPlacement::kTopLeft);
        break;
      case ControlKind::kCenteredLabel:
        canvas.DrawText(c.text, {r.left, r.top, r.right, r.top + line}, kFont, text,
                        ui::TextPlacement::kCentered);
        break;
      case ControlKind::kGroup: {
        // The frame starts half a line down so the caption sits across its top edge. The caption's
        // background is filled with the face colour to cut the frame there.
        const int32_t mid = r.top + line / 2;
        const WinRect box{r.left, mid, r.right, r.bottom};
        Frame(canvas, box, kShadow, kLight);
        Frame(canvas, Inset(box, 1), kLight, kShadow);
        const int32_t width = canvas.TextWidth(c.text, kFont);
        canvas.Fill({r.left + 6, r.top, r.left + 10 + width, r.top + line}, kFace);
        canvas.DrawText(c.text, {r.left + 8, r.top, r.right, r.top + line}, kFont, text,
                        ui::TextPlacement::kTopLeft);
        break;
      }
      case ControlKind::kCheck: {
        const int32_t top = r.top + (r.height() - kCheckSize) / 2;
        const WinRect box{r.left, top, r.left + kCheckSize, top + kCheckSize};
        canvas.Fill(box, c.enabled ? kWindow : kDisabledWindow);
        Frame(canvas, box, kShadow, kLight);
        Frame(canvas, Inset(box, 1), kDarkShadow, kFace);
        if (c.checked) {
          // The tick: a short stroke down, a long one up, three pixels thick.
          for (int32_t k = 0; k < 7; ++k) {
            const int32_t x = box.left + 3 + k;
            // For k from 0 to 2, y goes down from top + 5. From k = 3 it climbs from top + 8, so k
            // = 6 gives top + 5. Each step is a column 3 pixels tall.
            const int32_t y = k < 3 ? box.top + 5 + k : box.top + 9 - (k - 2);
            canvas.Fill({x, y, x + 1, y + 3}, text);
          }
        }
        canvas.DrawText(c.text, {box.right + 4, r.top, r.right, r.bottom}, kFont, text,
                        ui::TextPlacement::kTopLeft);
        break;
      }
      case ControlKind::kButton:
      case ControlKind::kDefaultButton:
      case ControlKind::kIconButton: {
        canvas.Fill(r, kFace);
        // The default button gets an extra outer frame in the text colour, and its bevel moves one
        // pixel in.
        if (c.kind == ControlKind::kDefaultButton) Frame(canvas, r, kText, kText);
        const WinRect inner = c.kind == ControlKind::kDefaultButton ? Inset(r, 1) : r;
        if (held) {
          Frame(canvas, inner, kDarkShadow, kDarkShadow);
        } else {
          Frame(canvas, inner, kLight, kDarkShadow);
          Frame(canvas, Inset(inner, 1), kFace, kShadow);
        }
        // A held button draws flat and shifts its face one pixel down and right.
        const int32_t shift = held ? 1 : 0;
        if (c.kind == ControlKind::kIconButton && c.picture.valid()) {
          const Point at{r.left + (r.width() - c.picture.width()) / 2 + shift,
                         r.top + (r.height() - c.picture.height()) / 2 + shift};
          // A disabled icon shows as its outline's grey, as the platform dims it.
          if (c.enabled) {
            canvas.DrawTransparent(c.picture, at);
          } else {
            PixelImage grey = c.picture;
            for (int32_t y = 0; y < grey.height(); ++y) {
              for (int32_t x = 0; x < grey.width(); ++x) {
                // Every pixel that is not the transparent white becomes grey, so DrawTransparent
                // still leaves the background out.
                if (grey.At(x, y) != ui::kTransparentWhite) grey.Set(x, y, kGreyText);
              }
            }
            canvas.DrawTransparent(grey, at);
          }
        } else {
          canvas.DrawText(c.text, {r.left + shift, r.top + shift, r.right + shift, r.bottom + shift}, kFont,
                          text, ui::TextPlacement::kCentered);
        }
        break;
      }
      case ControlKind::kDropList: {
        // Only the closed box's height, 12 dialog units, is filled. The whole rectangle is used
        // only if that height does not come out positive.
        canvas.Fill(r.top + PixelsY(12) > r.top ? WinRect{r.left, r.top, r.right, r.top + PixelsY(12)} : r,
                    c.enabled ? kWindow : kDisabledWindow);
        const WinRect box{r.left, r.top, r.right, r.top + PixelsY(12)};
        Frame(canvas, box, kShadow, kLight);
        Frame(canvas, Inset(box, 1), kDarkShadow, kFace);
        // The arrow button is 15 pixels wide, inset 2 pixels at the box's right end.
        const WinRect arrow{box.right - 2 - 15, box.top + 2, box.right - 2, box.bottom - 2};
        canvas.Fill(arrow, kFace);
        Frame(canvas, arrow, kLight, kDarkShadow);
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t cx = (arrow.left + arrow.right) / 2;
          const int32_t y = (arrow.top + arrow.bottom) / 2 - 2 + k;
          // Four rows of 7, 5, 3 and 1 pixels, centred on cx, make a triangle pointing down.
          canvas.Fill({cx - 3 + k, y, cx + 4 - k, y + 1}, text);
        }
        // A value outside the item list leaves the box empty.
        if (c.value >= 0 && c.value < static_cast<int32_t>(c.items.size())) {
          const int32_t top = box.top + (box.height() - line) / 2;
          canvas.DrawText(c.items[static_cast<size_t>(c.value)], {box.left + 4, top, arrow.left, box.bottom},
                          kFont, text, ui::TextPlacement::kTopLeft);
        }
        break;
      }
      case ControlKind::kEdit:
      case ControlKind::kMultilineEdit: {
        canvas.Fill(r, c.enabled ? kWindow : kDisabledWindow);
        Frame(canvas, r, kShadow, kLight);
        Frame(canvas, Inset(r, 1), kDarkShadow, kFace);
        const int32_t inner_width = r.width() - 8;
        if (c.kind == ControlKind::kEdit) {
          // Scrolled so that the end of the text, where the caret is, shows.
          std::string shown = c.text;
          while (!shown.empty() && canvas.TextWidth(shown, kFont) > inner_width - 2) shown.erase(0, 1);
          const int32_t top = r.top + (r.height() - line) / 2;
          canvas.DrawText(shown, {r.left + 4, top, r.right, r.bottom}, kFont, text,
                          ui::TextPlacement::kTopLeft);
          if (focus_ == i && c.enabled) {
            const int32_t x = r.left + 4 + canvas.TextWidth(shown, kFont) + 1;
            canvas.Fill({x, top - 1, x + 1, top + line + 1}, kText);
          }
        } else {
          std::vector<std::string> lines(1);
          // Wraps by character, not by word. When a character makes the line too wide, that
          // character moves to start a new line.
          for (const char ch : c.text) {
            if (ch == '\n') {
              lines.emplace_back();
            } else {
              lines.back() += ch;
              if (canvas.TextWidth(lines.back(), kFont) > inner_width) {
                lines.emplace_back(1, ch);
                lines[lines.size() - 2].pop_back();
              }
            }
          }
          // Rows of line + 2 pixels fit into the height less 6 pixels of frame and margin, with at
          // least one row.
          const size_t rows = static_cast<size_t>(std::max((r.height() - 6) / (line + 2), 1));
          // Only the last rows show, so the newest text stays in view.
          const size_t first = lines.size() > rows ? lines.size() - rows : 0;
          int32_t y = r.top + 4;
          for (size_t k = first; k < lines.size(); ++k, y += line + 2)
            canvas.DrawText(lines[k], {r.left + 4, y, r.right, y + line}, kFont, text,
                            ui::TextPlacement::kTopLeft);
          if (focus_ == i) {
            // After the loop, y is one row past the last line drawn; stepping back puts the caret
            // at the end of the last line.
            const int32_t x = r.left + 4 + canvas.TextWidth(lines.back(), kFont) + 1;
            y -= line + 2;
            canvas.Fill({x, y - 1, x + 1, y + line + 1}, kText);
          }
        }
        break;
      }
      case ControlKind::kSlider: {
        const int32_t mid = (r.top + r.bottom) / 2;
        const WinRect track{r.left + 4, mid - 2, r.right - 4, mid + 2};
        Frame(canvas, track, kShadow, kLight);
        DialogControl tick = c;
        // One tick above and below the track for every whole value from low to high, at the x the
        // thumb would take for that value.
        for (int32_t v = c.low; v <= c.high; ++v) {
          tick.value = v;
          const int32_t x = ThumbX(r, tick);
          canvas.Fill({x, r.top, x + 1, r.top + 3}, kText);
          canvas.Fill({x, r.bottom - 3, x + 1, r.bottom}, kText);
        }
        const int32_t x = ThumbX(r, c);
        const WinRect thumb{x - 5, r.top + 4, x + 6, r.bottom - 4};
        canvas.Fill(thumb, kFace);
        Frame(canvas, thumb, kLight, kDarkShadow);
        break;
      }
      case ControlKind::kLink:
        canvas.DrawText(c.text, r, kFont, kLinkBlue, ui::TextPlacement::kCentered);
        break;
      case ControlKind::kPicture:
        if (c.picture.valid()) canvas.DrawTransparent(c.picture, {r.left, r.top});
        break;
      case ControlKind::kNone:
        break;
    }
  }
  // The open list is drawn after every control, so it covers whatever lies below it.
  if (dropped_ != SIZE_MAX) {
    const DialogControl& list = controls_[dropped_];
    const WinRect drop = DropRect(list);
    canvas.Fill(drop, kWindow);
    Frame(canvas, drop, kText, kText);
    for (size_t k = 0; k < list.items.size(); ++k) {
      const int32_t top = drop.top + 1 + static_cast<int32_t>(k) * kListItemHeight;
      const WinRect row{drop.left + 1, top, drop.right - 1, top + kListItemHeight};
      // The item equal to the list's value is drawn highlighted, in light text on the selection
      // colour.
      const bool selected = static_cast<int32_t>(k) == list.value;
      if (selected) canvas.Fill(row, kSelection);
      canvas.DrawText(list.items[k],
                      {row.left + 3, top + (kListItemHeight - line) / 2, row.right, row.bottom}, kFont,
                      selected ? kLight : kText, ui::TextPlacement::kTopLeft);
    }
  }
}

// Each paragraph between line ends is wrapped to the width less 8 dialog units on each side,
// giving one 8-unit label per wrapped line, 9 units apart. An empty paragraph adds a 5-unit gap,
// and an OK default button is centred below the text.
std::unique_ptr<DrawnDialog> MakeMessageBox(Display* d, const std::string& title, const std::string& text,
                                            Window owner) {
  constexpr int32_t kWidthDlu = 220;
  PixelImage probe(1, 1);
  const ui::ImageCanvas canvas(probe);
  std::vector<DialogControl> controls;
  int32_t top = 8;
  size_t start = 0;
  // <= makes the text after the last line end a paragraph too, even when it is empty. find returns
  // npos there, which is clamped to the size; start then passes the size and the loop ends. So
  // "a\n" gives the label "a" and then a 5-unit gap.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    start = end + 1;
    if (paragraph.empty()) {
      top += 5;
      continue;
    }
    for (const std::string& line :
         ui::WrapText(canvas, paragraph, kFont, DrawnDialog::PixelsX(kWidthDlu - 16))) {
      controls.push_back(
          {.kind = ControlKind::kLabel, .text = line, .dlu = {8, top, kWidthDlu - 8, top + 8}});
      top += 9;
    }
  }
  controls.push_back({.id = kIdOk,
                      .kind = ControlKind::kDefaultButton,
                      .text = "OK",
                      .dlu = {kWidthDlu / 2 - 25, top + 6, kWidthDlu / 2 + 25, top + 20}});
  // The height is the bottom of the text plus the 6-unit gap, the 14-unit button and 7 units below
  // it, and the box is kept above other windows.
  return std::make_unique<DrawnDialog>(
      d, DialogAttributes{"crossword-nimbo-message", title, {kWidthDlu, top + 27}, owner, true},
      std::move(controls));
}

}  // namespace nimbo::x11app
