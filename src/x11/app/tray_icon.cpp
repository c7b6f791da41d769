/*
 * Docks a small icon window in the XEmbed system tray and paints a picture into it. The
 * constructor interns the screen's tray selection; Add looks up that selection's owner, creates a
 * 22-pixel window with XEmbed info and sends the owner a dock request. Handle takes only the icon
 * window's events: exposures and resizes repaint, a left-button release calls on_click and a
 * right-button press calls on_menu. Paint scales the picture into a cached image sized to the
 * window.
 */
#include "x11/app/tray_icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

#include "ui/image_canvas.h"

namespace nimbo::x11app {
namespace {

constexpr long kRequestDock = 0;  // SYSTEM_TRAY_REQUEST_DOCK
constexpr long kXembedMapped = 1;
constexpr unsigned kDefaultSize = 22;
// What shows through the icon's transparent pixels: a host's background is not known.
constexpr Color kIconBackground = MakeColor(0x40, 0x40, 0x40);

}  // namespace

TrayIcon::TrayIcon(Display* d) : d_(d) {
  // Screen 0 gives "_NET_SYSTEM_TRAY_S0".
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d_));
  selection_ = XInternAtom(d_, name.c_str(), False);
}

TrayIcon::~TrayIcon() {
  Remove();
}

bool TrayIcon::HostPresent() const {
  return XGetSelectionOwner(d_, selection_) != None;
}

bool TrayIcon::Add(const PixelImage& picture) {
  const Window host = XGetSelectionOwner(d_, selection_);
  if (host == None) return false;
  // Replaces an earlier icon window rather than leaving it docked.
  Remove();
  picture_ = picture;
  XSetWindowAttributes a{};
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
  a.background_pixel = kIconBackground;
  window_ = XCreateWindow(d_, DefaultRootWindow(d_), 0, 0, kDefaultSize, kDefaultSize, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWEventMask | CWBackPixel, &a);
  x11::SetClass(d_, window_, "crossword-nimbo-tray", "CrosswordNimboTray");
  // The size the host gives an embedded window starts from the one it asks for.
  XSizeHints size{};
  size.flags = PMinSize | PBaseSize;
  size.min_width = size.min_height = 16;
  size.base_width = size.base_height = kDefaultSize;
  XSetWMNormalHints(d_, window_, &size);
  XStoreName(d_, window_, "Crossword Nimbo");
  // Version 0 with the mapped flag: the host maps the window, so it is not mapped here.
  const long info[2] = {0, kXembedMapped};
  const Atom xembed_info = XInternAtom(d_, "_XEMBED_INFO", False);
  XChangeProperty(d_, window_, xembed_info, xembed_info, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = host;
  e.xclient.message_type = XInternAtom(d_, "_NET_SYSTEM_TRAY_OPCODE", False);
  e.xclient.format = 32;
  // Dock request layout: time, opcode, then the window to embed.
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = kRequestDock;
  e.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(d_, host, False, NoEventMask, &e);
  XFlush(d_);
  return true;
}

void TrayIcon::Remove() {
  if (window_ == None) return;
  XDestroyWindow(d_, window_);
  window_ = None;
  XFlush(d_);
}

bool TrayIcon::Handle(const XEvent& e) {
  if (window_ == None || e.xany.window != window_) return false;
  switch (e.type) {
    case Expose:
      // Only the last exposure of a series repaints.
      if (e.xexpose.count == 0) Paint();
      break;
    case ConfigureNotify:
      // The host resized the window; Paint rebuilds the image at the new size.
      Paint();
      break;
    case ButtonRelease:
      if (e.xbutton.button == 1 && on_click) on_click();
      break;
    case ButtonPress:
      // Right button acts on press with screen coordinates, the left button on release.
      if (e.xbutton.button == 3 && on_menu) on_menu({e.xbutton.x_root, e.xbutton.y_root});
      break;
    default:
      break;
  }
  return true;
}

void TrayIcon::Paint() {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d_, window_, &a) || a.width <= 0 || a.height <= 0 || !picture_.valid()) return;
  // Rebuilt only on a size change; a 24×32 window gets a 24-pixel square at offset (0, 4).
  if (shown_.width() != a.width || shown_.height() != a.height) {
    shown_ = PixelImage(a.width, a.height, kIconBackground);
    const int32_t side = std::min(a.width, a.height);
    ui::ImageCanvas canvas(shown_);
    canvas.StretchTransparent(picture_, {(a.width - side) / 2, (a.height - side) / 2}, side, side);
  }
  painter_.Put(d_, window_, shown_);
  XFlush(d_);
}

}  // namespace nimbo::x11app
