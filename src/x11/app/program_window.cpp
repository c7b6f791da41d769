/*
 * Draws the program's main window under X11: one top-level window painted from a single off-screen
 * PixelImage, with an input-only child window over each control so that tools can find the
 * controls by name. Events, setters and Attach only raise the window and display dirty flags;
 * PaintPending then redraws the picture and puts it on screen. Button presses become commands
 * through OnButton. A right click opens a self-drawn popup menu, which is an override-redirect
 * child of the root window and holds a pointer grab until it closes. Attach must supply the model
 * and display; until then the window paints a plain background.
 */
#include "x11/app/program_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gfx/geometry.h"
#include "ui/image_canvas.h"
#include "ui/skin.h"

namespace nimbo::x11app {
namespace {

// Each control's window is named, so that tools (and the tests, through xdotool) find it.
constexpr const char* kControlNames[] = {"AutoPlay", "Show Hint", "Play Hint", "Collapse", "Display"};
// kControlNames is matched to ui::kControls by index, so both lists must keep the same order,
// starting with AutoPlay.
static_assert(std::size(kControlNames) == ui::kControls.size() && ui::kControls[0] == ui::control::kAutoPlay);

constexpr int32_t kMenuWidth = 190;
constexpr int32_t kMenuItemHeight = 20;
constexpr int32_t kMenuSeparatorHeight = 7;
constexpr Color kMenuHeading = MakeColor(0x60, 0x60, 0x60);
constexpr Color kMenuHot = MakeColor(0x33, 0x99, 0xFF);
constexpr Color kMenuHotText = MakeColor(0xFF, 0xFF, 0xFF);

int32_t LineHeight(const MenuItem& item) {
  return item.label == nullptr ? kMenuSeparatorHeight : kMenuItemHeight;
}

// The 2 counts the one-pixel border at the top and the bottom: kTrayMenu gives 3 items × 20 + 2
// separators × 7 + 2 = 76.
int32_t MenuHeight(const std::vector<MenuItem>& menu) {
  int32_t height = 2;
  for (const MenuItem& item : menu) height += LineHeight(item);
  return height;
}
constexpr ui::Font kMenuFont{"Arial", 13, 400, ui::FontHeight::kCharacter};
constexpr Color kMenuBackground = MakeColor(0xF0, 0xF0, 0xF0);
constexpr Color kMenuText = MakeColor(0x10, 0x10, 0x10);
constexpr Color kMenuBorder = MakeColor(0x70, 0x70, 0x70);

}  // namespace

// Headings are the Windows program's menus; "Always on top" and "Exit" are this window's own, as
// it has no title-bar menu of its own to carry them.
const std::vector<MenuItem> kWindowMenu = {
    {"Options", MenuCommand::kNone},
    {"Program options", MenuCommand::kProgramOptions},
    {nullptr, MenuCommand::kNone},
    {"Request a feature", MenuCommand::kRequestAFeature},
    {"Rooms", MenuCommand::kNone},
    {"Pogo", MenuCommand::kGamePage},
    {"Help", MenuCommand::kNone},
    {"About Crossword Nimbo", MenuCommand::kAbout},
    {nullptr, MenuCommand::kNone},
    {"Website", MenuCommand::kWebsite},
    {"Instructions", MenuCommand::kInstructions},
    {nullptr, MenuCommand::kNone},
    {"Submit a bug report", MenuCommand::kBugReport},
    {nullptr, MenuCommand::kNone},
    {"Always on top", MenuCommand::kAlwaysOnTop},
    {"Exit", MenuCommand::kExit},
};

// In both menus, a null label is a separator, and a label with kNone is a heading that cannot be
// chosen.
const std::vector<MenuItem> kTrayMenu = {
    {"Restore", MenuCommand::kRestore},
    {nullptr, MenuCommand::kNone},
    {"Options", MenuCommand::kProgramOptions},
    {nullptr, MenuCommand::kNone},
    {"Exit", MenuCommand::kExit},
};

ProgramWindow::ProgramWindow(Display* d, platform::WindowSystem& windows, platform::Resources& resources,
                             Point top_left)
    : d_(d), windows_(windows), resources_(resources) {
  // The client area is exactly the skin's size, with top_left as its corner.
  window_ = x11::MakeTopLevel(
      d_, {.instance = "crossword-nimbo",
           .class_name = kClassName,
           .title = ui::kWindowTitle,
           .rect = {top_left.x, top_left.y, top_left.x + ui::kSkinSize.x, top_left.y + ui::kSkinSize.y},
           .frame = x11::Frame::kManager});
  // Every control starts visible and enabled at its skin position; the Show and Enable setters
  // change only these arrays and the child windows.
  for (size_t i = 0; i < kControlCount; ++i) {
    const WinRect r = ui::ControlPlace(ui::kControls[i]);
    // Input-only: the main window's painting shows through; their events go to the main window.
    XSetWindowAttributes attributes{};
    controls_[i] =
        XCreateWindow(d_, window_, r.left, r.top, static_cast<unsigned>(r.width()),
                      static_cast<unsigned>(r.height()), 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    x11::SetClass(d_, controls_[i], "crossword-nimbo-control", "Button");
    XStoreName(d_, controls_[i], kControlNames[i]);
    XMapWindow(d_, controls_[i]);
    rects_[i] = r;
    visible_[i] = true;
    enabled_[i] = true;
  }
  // Only the collapse control is given starting text here.
  texts_[IndexOf(ui::control::kCollapse)] = ui::kCollapseText;
  // Shown before the program starts: the manager ignores a state asked for (always on top) on a
  // window it does not manage yet. A second at most, for a manager that never maps it.
  XSync(d_, False);
  XEvent mapped;
  // This waits at most 100 rounds of 10 ms each and then goes on, mapped or not.
  for (int waited_ms = 0; waited_ms < 1000; waited_ms += 10) {
    if (XCheckTypedWindowEvent(d_, window_, MapNotify, &mapped)) break;
    usleep(10000);
  }
}

ProgramWindow::~ProgramWindow() {
  // The menu is a child of the root window, not of window_, so it has to be closed on its own,
  // which also releases the pointer grab.
  CloseMenu();
  XDestroyWindow(d_, window_);
  XFlush(d_);
}

void ProgramWindow::Attach(const ui::MainWindow* model, ui::NimboDisplay* display,
                           std::function<void(int id)> on_command, std::function<void(MenuCommand)> on_menu) {
  model_ = model;
  display_ = display;
  on_command_ = std::move(on_command);
  on_menu_ = std::move(on_menu);
  // Both flags are set, so the next PaintPending draws the skin with the new model instead of the
  // plain background.
  display_dirty_ = true;
  window_dirty_ = true;
}

// An unknown id returns kControlCount, which every caller checks before it indexes the arrays.
size_t ProgramWindow::IndexOf(int id) {
  for (size_t i = 0; i < kControlCount; ++i) {
    if (ui::kControls[i] == id) return i;
  }
  return kControlCount;
}

bool ProgramWindow::Handle(const XEvent& e) {
  // A close request is the only case that returns false; every other path returns open_.
  if (x11::IsCloseRequest(d_, e) && e.xclient.window == window_) {
    open_ = false;
    return false;
  }
  // With the pointer grabbed, button and motion events report menu_ as their window, and their
  // coordinates are relative to the menu even when the pointer is outside it.
  if (menu_ != None && e.xany.window == menu_) {
    if (e.type == Expose) PaintMenu();
    if (e.type == MotionNotify) {
      const int32_t hot = MenuItemAt({e.xmotion.x, e.xmotion.y});
      if (hot != menu_hot_) {
        menu_hot_ = hot;
        PaintMenu();
      }
    }
    // A release on the press that opened the menu (over its first line) chooses nothing.
    if (e.type == ButtonRelease && e.xbutton.button != 3) {
      const int32_t item = MenuItemAt({e.xbutton.x, e.xbutton.y});
      // A release on a heading or a separator inside the menu keeps it open; a release outside
      // closes it without a command.
      const MenuCommand command =
          item >= 0 ? menu_items_[static_cast<size_t>(item)].command : MenuCommand::kNone;
      const bool outside = e.xbutton.x < 0 || e.xbutton.y < 0 || e.xbutton.x >= kMenuWidth ||
                           e.xbutton.y >= MenuHeight(menu_items_);
      if (command != MenuCommand::kNone || outside) CloseMenu();
      // The menu is closed before the callback runs, so the grab is already released when the
      // command opens anything else.
      if (command != MenuCommand::kNone && on_menu_) on_menu_(command);
    }
    return open_;
  }
  if (e.xany.window != window_) return open_;
  switch (e.type) {
    case UnmapNotify:
      // Unmapping also happens on Hide, so WM_STATE tells a minimize apart from a withdraw.
      if (IsIconic() && on_iconic) on_iconic(true);
      break;
    case MapNotify:
      if (on_iconic) on_iconic(false);
      break;
    case Expose:
      // Only the last Expose of a series marks the window, which gives one repaint per series.
      if (e.xexpose.count == 0) window_dirty_ = true;
      break;
    case ButtonPress:
    case ButtonRelease:
      // Logical button 1 is the primary one, whichever physical button the user chose.
      if (modal_) break;
      if (e.xbutton.button == 1) {
        if (menu_ != None) CloseMenu();
        OnButton(e.type == ButtonPress, {e.xbutton.x, e.xbutton.y});
      } else if (e.xbutton.button == 3 && e.type == ButtonPress) {
        // Root coordinates are used because the menu is a child of the root window.
        OpenMenu(kWindowMenu, {e.xbutton.x_root, e.xbutton.y_root});
      }
      break;
    case KeyPress:
      // Keysym index 0 reads the unshifted symbol of the key.
      if (menu_ != None && XLookupKeysym(const_cast<XKeyEvent*>(&e.xkey), 0) == XK_Escape) CloseMenu();
      break;
    default:
      break;
  }
  return open_;
}

void ProgramWindow::OnButton(bool down, Point client_pt) {
  // Buttons are tested in kButtons order, so where rectangles overlap the last match wins; 0 means
  // no button was hit.
  int hit = 0;
  for (int id : ui::kButtons) {
    const size_t i = IndexOf(id);
    if (visible_[i] && enabled_[i] && PointInWinRect(rects_[i], client_pt)) hit = id;
  }
  if (down) {
    pressed_ = hit;
    if (hit != 0) window_dirty_ = true;
    return;
  }
  // A button's command comes when it is released over the button it was pressed on.
  const int pressed = std::exchange(pressed_, 0);
  if (pressed != 0) window_dirty_ = true;
  if (hit != 0 && hit == pressed && on_command_) on_command_(hit);
}

void ProgramWindow::OpenMenu(const std::vector<MenuItem>& menu, Point screen_pt) {
  // Opening closes any menu already open, so at most one menu and one grab exist at a time.
  CloseMenu();
  menu_items_ = menu;
  menu_hot_ = -1;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const int32_t height = MenuHeight(menu_items_);
  // Kept on the screen: a menu opened near its right or bottom edge opens to the left or above.
  const int screen = DefaultScreen(d_);
  // On a screen 1920 wide, a click at x 1800 gives 1800 + 190 > 1920, so the menu opens at x 1610;
  // std::max keeps a menu that flipped past the edge at 0.
  const int32_t x =
      screen_pt.x + kMenuWidth > DisplayWidth(d_, screen) ? screen_pt.x - kMenuWidth : screen_pt.x;
  const int32_t y = screen_pt.y + height > DisplayHeight(d_, screen) ? screen_pt.y - height : screen_pt.y;
  menu_ = XCreateWindow(d_, DefaultRootWindow(d_), std::max(x, 0), std::max(y, 0), kMenuWidth,
                        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWOverrideRedirect | CWEventMask, &attributes);
  int32_t top = 1;
  for (const MenuItem& item : menu_items_) {
    // Each choosable line gets an input-only child named "menu: " plus its label, so that tools
    // can find it; these children are destroyed together with menu_.
    if (item.command != MenuCommand::kNone) {
      XSetWindowAttributes a{};
      const Window w = XCreateWindow(d_, menu_, 0, top, kMenuWidth, kMenuItemHeight, 0, 0, InputOnly,
                                     CopyFromParent, 0, &a);
      XStoreName(d_, w, (std::string("menu: ") + item.label).c_str());
      XMapWindow(d_, w);
      menu_item_windows_.push_back(w);
    }
    top += LineHeight(item);
  }
  XMapRaised(d_, menu_);
  // The release that picks an item may come over the menu or anywhere else.
  XGrabPointer(d_, menu_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
               GrabModeAsync, None, None, CurrentTime);
  XFlush(d_);
}

int32_t ProgramWindow::MenuItemAt(Point menu_pt) const {
  // Lines start at y 1, below the border. In kTrayMenu, y 25 falls in the separator at 21 to 28
  // and gives -1, while y 30 falls in "Options" at 28 to 48 and gives 2.
  if (menu_pt.x < 0 || menu_pt.x >= kMenuWidth) return -1;
  int32_t top = 1;
  for (size_t i = 0; i < menu_items_.size(); ++i) {
    const int32_t bottom = top + LineHeight(menu_items_[i]);
    if (menu_pt.y >= top && menu_pt.y < bottom)
      return menu_items_[i].command != MenuCommand::kNone ? static_cast<int32_t>(i) : -1;
    top = bottom;
  }
  return -1;
}

void ProgramWindow::CloseMenu() {
  if (menu_ == None) return;
  // The grab is released before the window is destroyed, and the item windows go with their
  // parent, so clearing the list is enough.
  XUngrabPointer(d_, CurrentTime);
  XDestroyWindow(d_, menu_);
  menu_ = None;
  menu_item_windows_.clear();
  XFlush(d_);
}

void ProgramWindow::PaintMenu() {
  const int32_t height = MenuHeight(menu_items_);
  // The whole menu is redrawn from a fresh background on each Expose and each change of the hot
  // line.
  menu_picture_ = PixelImage(kMenuWidth, height, kMenuBackground);
  ui::ImageCanvas canvas(menu_picture_);
  int32_t top = 1;
  for (size_t i = 0; i < menu_items_.size(); ++i) {
    const MenuItem& item = menu_items_[i];
    if (item.label == nullptr) {
      canvas.Fill({4, top + 3, kMenuWidth - 4, top + 4}, kMenuBorder);
    } else if (item.command == MenuCommand::kNone) {
      // Headings sit further left than choosable items and are never highlighted.
      canvas.DrawText(item.label, {6, top + 5, kMenuWidth - 4, top + kMenuItemHeight}, kMenuFont,
                      kMenuHeading, ui::TextPlacement::kTopLeft);
    } else {
      const bool hot = static_cast<int32_t>(i) == menu_hot_;
      if (hot) canvas.Fill({1, top, kMenuWidth - 1, top + kMenuItemHeight}, kMenuHot);
      canvas.DrawText(item.label, {18, top + 5, kMenuWidth - 4, top + kMenuItemHeight}, kMenuFont,
                      hot ? kMenuHotText : kMenuText, ui::TextPlacement::kTopLeft);
    }
    top += LineHeight(item);
  }
  // The four one-pixel border lines are drawn last, over the line backgrounds.
  canvas.Fill({0, 0, kMenuWidth, 1}, kMenuBorder);
  canvas.Fill({0, height - 1, kMenuWidth, height}, kMenuBorder);
  canvas.Fill({0, 0, 1, height}, kMenuBorder);
  canvas.Fill({kMenuWidth - 1, 0, kMenuWidth, height}, kMenuBorder);
  menu_painter_.Put(d_, menu_, menu_picture_);
  XFlush(d_);
}

bool ProgramWindow::IsIconic() const {
  // 3 is ICCCM's IconicState, the first value of WM_STATE.
  constexpr long kIconicState = 3;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom wm_state = XInternAtom(d_, "WM_STATE", False);
  bool iconic = false;
  if (XGetWindowProperty(d_, window_, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32 && count >= 1) {
    iconic = reinterpret_cast<const long*>(data)[0] == kIconicState;
  }
  // Xlib allocates data even on some failed matches, so it is freed whenever it is set.
  if (data != nullptr) XFree(data);
  return iconic;
}

void ProgramWindow::Hide() {
  XWithdrawWindow(d_, window_, DefaultScreen(d_));
  XFlush(d_);
}

void ProgramWindow::Show(bool topmost) {
  // A withdrawn window's first state is its own to set; an iconic one is asked to come back.
  const Atom state = XInternAtom(d_, "_NET_WM_STATE", False);
  const Atom above = XInternAtom(d_, "_NET_WM_STATE_ABOVE", False);
  if (topmost) {
    // The state is set as a property before mapping, which a manager reads from a withdrawn
    // window. Replacing or deleting the property clears any other state held in it.
    XChangeProperty(d_, window_, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
  } else {
    XDeleteProperty(d_, window_, state);
  }
  XMapRaised(d_, window_);
  XFlush(d_);
  window_dirty_ = true;
}

platform::WindowHandle ProgramWindow::ControlWindow(int id) {
  const size_t i = IndexOf(id);
  // An unknown id gives kNoWindow.
  return i < kControlCount ? controls_[i] : platform::kNoWindow;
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
  visible_[i] = visible;
  if (visible) {
    XMapWindow(d_, controls_[i]);
  } else {
    XUnmapWindow(d_, controls_[i]);
  }
  window_dirty_ = true;
}

void ProgramWindow::SetControlText(int id, const std::string& text) {
  const size_t i = IndexOf(id);
  if (i < kControlCount) texts_[i] = text;
}

WinRect ProgramWindow::ControlRect(int id) {
  const size_t i = IndexOf(id);
  return i < kControlCount ? rects_[i] : WinRect{};
}

void ProgramWindow::MoveControl(int id, const WinRect& r) {
  const size_t i = IndexOf(id);
  if (i == kControlCount) return;
  rects_[i] = r;
  // X rejects window sizes of zero, so each side is kept at 1 or more, while rects_ keeps the
  // rectangle as given.
  XMoveResizeWindow(d_, controls_[i], r.left, r.top, static_cast<unsigned>(std::max(r.width(), 1)),
                    static_cast<unsigned>(std::max(r.height(), 1)));
  window_dirty_ = true;
}

WinRect ProgramWindow::WindowRect() {
  return windows_.WindowRect(window_).value_or(WinRect{});
}

// The outer rectangle less the manager's frame is the window's own.
void ProgramWindow::MoveWindow(const WinRect& screen_rect) {
  // Say the outer frame is at (100, 80) and 220 wide, the client sits at (104, 110) and is 212
  // wide: left is 4, top is 30 and extra_width is 8, so a request for x 200 and width 300 moves
  // the client to 204 and makes it 292 wide.
  const WinRect outer = WindowRect();
  int x = 0;
  int y = 0;
  Window child = None;
  XTranslateCoordinates(d_, window_, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
  XWindowAttributes a{};
  XGetWindowAttributes(d_, window_, &a);
  const int32_t left = x - outer.left;
  const int32_t top = y - outer.top;
  const int32_t extra_width = outer.width() - a.width;
  const int32_t extra_height = outer.height() - a.height;
  XMoveResizeWindow(d_, window_, screen_rect.left + left, screen_rect.top + top,
                    static_cast<unsigned>(std::max(screen_rect.width() - extra_width, 1)),
                    static_cast<unsigned>(std::max(screen_rect.height() - extra_height, 1)));
  XFlush(d_);
  window_dirty_ = true;
}

WinRect ProgramWindow::WorkArea() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The full screen is the fallback when the manager publishes no _NET_WORKAREA.
  WinRect area{0, 0, DisplayWidth(d_, DefaultScreen(d_)), DisplayHeight(d_, DefaultScreen(d_))};
  if (XGetWindowProperty(d_, DefaultRootWindow(d_), XInternAtom(d_, "_NET_WORKAREA", False), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count >= 4) {
    // Only the first four values are read: x, y, width and height of the first desktop's work
    // area.
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    area = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[0] + v[2]),
            static_cast<int32_t>(v[1] + v[3])};
  }
  if (data != nullptr) XFree(data);
  return area;
}

// Asks the manager (EWMH _NET_WM_STATE_ABOVE), as a window may not restack itself over others.
void ProgramWindow::SetTopmost(bool topmost) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(d_, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = topmost ? 1 : 0;  // add or remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d_, "_NET_WM_STATE_ABOVE", False));
  e.xclient.data.l[3] = 1;  // a normal program asks
  // EWMH state requests go to the root window with these two masks, where the manager intercepts
  // them.
  XSendEvent(d_, DefaultRootWindow(d_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d_);
}

// The desktop's scaling setting, as LOGPIXELS is Windows': Xft.dpi in the server's resources,
// which desktops set from their scaling choice. Without it, 96: the millimetres a server reports
// are often made up (Xvfb says 100 dots per inch), and no desktop scales from them.
int32_t ProgramWindow::ScreenDensitySum() {
  // The sum is two times the dpi: "Xft.dpi: 144" gives 288, and a missing value or one outside 48
  // to 480 gives 192.
  constexpr int32_t kDefaultDpi = 96;
  int32_t dpi = kDefaultDpi;
  if (const char* resources = XResourceManagerString(d_)) {
    const std::string text = resources;
    const size_t at = text.find("Xft.dpi:");
    // Only the first occurrence is checked, and it counts only where it begins a line, so names
    // that merely end in Xft.dpi are not taken.
    if (at != std::string::npos && (at == 0 || text[at - 1] == '\n')) {
      // 8 is the length of "Xft.dpi:", so atof starts at the value.
      const double value = std::atof(text.c_str() + at + 8);
      if (value >= 48 && value <= 480) dpi = static_cast<int32_t>(std::lround(value));
    }
  }
  return 2 * dpi;
}

void ProgramWindow::Repaint(int id) {
  // Only the display has its own flag; any other id redraws the whole window.
  if (id == ui::control::kDisplay) {
    display_dirty_ = true;
  } else {
    window_dirty_ = true;
  }
}

const PixelImage* ProgramWindow::BitmapOf(int id) {
  auto it = bitmaps_.find(id);
  // Misses are cached as well, so each id is looked up in the resources once.
  if (it == bitmaps_.end()) it = bitmaps_.emplace(id, resources_.Bitmap(id)).first;
  return it->second ? &*it->second : nullptr;
}

void ProgramWindow::PaintPending() {
  const size_t display = IndexOf(ui::control::kDisplay);
  // The display is repainted only when what it shows changed; a hidden one keeps its requests
  // until it shows again.
  if (display_ != nullptr && visible_[display]) {
    const WinRect r = rects_[display];
    // The display picture is rebuilt when it is marked dirty, and the window is marked for repaint
    // when that call reports a change.
    if (ui::UpdateDisplayPicture(*display_, display_dirty_.exchange(false), r.width(), r.height(),
                                 display_picture_))
      window_dirty_ = true;
  }
  // The flag is cleared before painting, so a request raised during the paint leads to one more
  // pass.
  if (!window_dirty_.exchange(false)) return;
  // The picture is reallocated only when its size differs from the skin's, so repeated paints
  // reuse it.
  if (picture_.width() != ui::kSkinSize.x || picture_.height() != ui::kSkinSize.y)
    picture_ = PixelImage(ui::kSkinSize.x, ui::kSkinSize.y);
  ui::ImageCanvas canvas(picture_);
  if (model_ == nullptr) {
    canvas.Fill({0, 0, picture_.width(), picture_.height()}, ui::kSkinlessBackground);
  } else {
    std::array<ui::DrawnButton, ui::kButtons.size()> buttons;
    for (size_t b = 0; b < buttons.size(); ++b) {
      const size_t i = IndexOf(ui::kButtons[b]);
      buttons[b] = {ui::kButtons[b], rects_[i], visible_[i], enabled_[i]};
    }
    // A hidden display is passed as this empty picture, so the skin shows in its place.
    static const PixelImage kNoPicture;
    ui::PaintDrawnWindow(canvas, *model_, BitmapOf(ui::kSkinBitmap),
                         visible_[display] ? display_picture_ : kNoPicture, rects_[display], buttons,
                         pressed_, [this](int id) {
                           const PixelImage* bitmap = BitmapOf(id);
                           return bitmap != nullptr ? std::optional<PixelImage>(*bitmap) : std::nullopt;
                         });
  }
  painter_.Put(d_, window_, picture_);
  XFlush(d_);
}

}  // namespace nimbo::x11app
