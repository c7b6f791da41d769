// The program's icon in the desktop's notification area, where a tray host runs: the XEmbed
// system tray protocol, whose host owns the selection _NET_SYSTEM_TRAY_S<screen> and embeds the
// icon windows that ask it to dock them. Without a host there is no tray.
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "gfx/image.h"
#include "x11/window.h"

namespace nimbo::x11app {

class TrayIcon {
 public:
  explicit TrayIcon(Display* d);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Whether a tray host owns the screen's tray selection now.
  bool HostPresent() const;
  // Asks the host to dock an icon window showing `picture` (scaled to the size the host gives);
  // false when there is no host. Removing it destroys the window, which the host lets go.
  bool Add(const PixelImage& picture);
  void Remove();
  bool shown() const { return window_ != None; }

  // Left click, and a right click with the screen point, on the icon.
  std::function<void()> on_click;
  std::function<void(Point screen)> on_menu;
  // Handles an event of the icon's window; false for any other event.
  bool Handle(const XEvent& e);

 private:
  void Paint();

  Display* d_;
  Atom selection_;
  Window window_ = None;
  PixelImage picture_;
  PixelImage shown_;
  x11::ImagePainter painter_;
};

}  // namespace nimbo::x11app
