// The "Send Bug Report" window, as the Windows program's support library shows it: the user
// describes what went wrong; Send saves a report folder beside the program (the text, a picture
// of the game's window taken as the window opened, the program's version and where the report
// was asked for) and says where it is. Its class and title are the ones the monitor tick looks
// for, so the game is left alone while a report is written.
#pragma once

#include <optional>
#include <string>

#include "gfx/image.h"
#include "platform/platform.h"
#include "x11/app/drawn_dialog.h"

namespace nimbo::x11app {

class BugReportWindow {
 public:
  // `game` is the game's window (kNoWindow when none is known), pictured now.
  BugReportWindow(Display* d, platform::Platform platform, const std::string& origin,
                  platform::WindowHandle game, std::string support_address);

  bool ended() const { return ended_; }
  bool Handle(const XEvent& e) { return dialog_.Handle(e); }
  void PaintPending() { dialog_.PaintPending(); }

 private:
  void Send();
  void SetStatus(const std::string& text);

  platform::Platform platform_;
  std::string origin_;
  std::optional<PixelImage> screenshot_;
  std::string support_address_;
  DrawnDialog dialog_;
  bool sent_ = false;
  bool ended_ = false;
};

}  // namespace nimbo::x11app
