// The Options dialog of the Linux program: the Windows program's dialog template drawn as a
// DrawnDialog, its behaviour (what it shows, the enabling rules, "Default", OK) from the shared
// OptionsModel, so that OK writes the settings file exactly as the Windows program does.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "ui/options.h"
#include "x11/app/drawn_dialog.h"
#include "x11/app/support.h"

namespace nimbo::x11app {

class OptionsWindow {
 public:
  // Opens over `owner` showing the settings in memory. `icons` gives the 16-pixel test and browse
  // pictures (nullopt draws the buttons empty).
  OptionsWindow(Display* d, Window owner, bool above, Context& context, std::optional<PixelImage> test_icon,
                std::optional<PixelImage> browse_icon);
  ~OptionsWindow();

  // kIdOk or kIdCancel once the dialog has ended; nothing while it is open.
  std::optional<int> result() const { return result_; }

  bool Handle(const XEvent& e);
  void PaintPending();
  // Takes the browse button's file chooser's answer when it has one.
  void Poll();

 private:
  void OnCommand(int id);
  OptionsForm Read() const;
  void Show(const OptionsForm& form);
  void Browse();
  void SayNotSaved();

  Display* d_;
  Context& ctx_;
  OptionsModel model_;
  DrawnDialog dialog_;
  // The message that OK could not save; the dialog waits for it.
  std::unique_ptr<DrawnDialog> message_;
  bool message_read_ = false;
  std::unique_ptr<ChildProcess> chooser_;
  std::optional<int> result_;
};

}  // namespace nimbo::x11app
