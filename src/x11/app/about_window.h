// The About box of the Linux program: the Windows program's template drawn as a DrawnDialog,
// the program's icon, name and version, and two links that open the maker's website and contact
// page with the desktop's handler.
#pragma once

#include <optional>

#include "settings/links.h"
#include "x11/app/drawn_dialog.h"

namespace nimbo::x11app {

class AboutWindow {
 public:
  AboutWindow(Display* d, Window owner, bool above, Links links);

  // Set once OK or the close box ended it.
  bool ended() const { return ended_; }
  bool Handle(const XEvent& e) { return dialog_.Handle(e); }
  void PaintPending() { dialog_.PaintPending(); }

 private:
  Links links_;
  DrawnDialog dialog_;
  bool ended_ = false;
};

}  // namespace nimbo::x11app
