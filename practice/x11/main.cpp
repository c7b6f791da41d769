// nimbo-practice: the practice game as an X11 program, for the Linux program's runs. A
// top-level window of class "NimboPractice" without the manager's frame (it draws a browser's
// own) with a "NimboPracticePage" child over the page area, showing and playing the same
// BrowserView as the simulated desktop's browser and NimboPractice.exe.
//
//   nimbo-practice [COUNTERS_FILE] [--at X,Y] [--zoom PERCENT] [--scale PERCENT] [--seed N]
//
// The counters are written to COUNTERS_FILE, whole, whenever one changes, so a test can read
// them while the game runs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "practice/browser_view.h"
#include "practice/window_options.h"
#include "x11/keys.h"
#include "x11/window.h"

namespace nimbo::practice {
namespace {

constexpr int kTickMs = 20;

uint32_t NowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

class PracticeWindow {
 public:
  PracticeWindow(Display* d, const WindowOptions& o)
      : d_(d),
        counters_path_(o.counters_path),
        view_(o.game, kFittedWidth, kFittedHeight, o.zoom_percent, o.scale_percent) {}

  void Create(int x, int y) {
    frame_ = x11::MakeTopLevel(d_, {.instance = "nimbo-practice",
                                    .class_name = kX11FrameClass,
                                    .title = kWindowTitle,
                                    .rect = {x, y, x + view_.width(), y + view_.height()},
                                    .frame = x11::Frame::kNone});
    const WinRect area = view_.PageArea();
    page_ = XCreateSimpleWindow(d_, frame_, area.left, area.top, static_cast<unsigned>(area.width()),
                                static_cast<unsigned>(area.height()), 0, 0, 0);
    x11::SetClass(d_, page_, "nimbo-practice-page", kX11PageClass);
    XSelectInput(d_, page_,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                     KeyReleaseMask);
    XMapWindow(d_, page_);
    XFlush(d_);
    WriteCounters();
  }

  // Until the window is closed.
  void Run() {
    uint32_t next_tick = NowMs() + kTickMs;
    for (;;) {
      while (XPending(d_) > 0) {
        XEvent e;
        XNextEvent(d_, &e);
        if (x11::IsCloseRequest(d_, e)) return;
        if (e.type == DestroyNotify && e.xdestroywindow.window == frame_) return;
        Handle(e);
      }
      const uint32_t now = NowMs();
      if (static_cast<int32_t>(now - next_tick) >= 0) {
        next_tick = now + kTickMs;
        if (view_.Tick(now)) Changed();
      }
      if (dirty_) Repaint();
      pollfd fd{ConnectionNumber(d_), POLLIN, 0};
      const int32_t wait = static_cast<int32_t>(next_tick - NowMs());
      poll(&fd, 1, wait > 0 ? wait : 0);
    }
  }

 private:
  // Both windows come here; points are turned into the frame's coordinates.
  Point FramePoint(Window w, int x, int y) const {
    if (w == page_) {
      const WinRect area = view_.PageArea();
      return {x + area.left, y + area.top};
    }
    return {x, y};
  }

  void Handle(const XEvent& e) {
    switch (e.type) {
      case Expose:
        if (e.xexpose.count == 0) dirty_ = true;
        break;
      case ButtonPress:
      case ButtonRelease: {
        // The logical buttons: 1 is the primary one, whichever physical button the user chose.
        const unsigned b = e.xbutton.button;
        if (b != 1 && b != 3) break;
        view_.MouseButton(b == 1 ? platform::vk::kLButton : platform::vk::kRButton, e.type == ButtonPress,
                          FramePoint(e.xbutton.window, e.xbutton.x, e.xbutton.y));
        Changed();
        break;
      }
      case MotionNotify:
        view_.MouseMove(FramePoint(e.xmotion.window, e.xmotion.x, e.xmotion.y));
        break;
      case KeyPress:
      case KeyRelease: {
        XKeyEvent key = e.xkey;
        const uint16_t vk = x11::VirtualKeyOfKeysym(XLookupKeysym(&key, 0));
        if (vk == 0) break;
        view_.Key(vk, e.type == KeyPress);
        Changed();
        break;
      }
      case ConfigureNotify:
        if (e.xconfigure.window == frame_ &&
            (e.xconfigure.width != view_.width() || e.xconfigure.height != view_.height())) {
          view_.Resize(e.xconfigure.width, e.xconfigure.height);
          // The browser fits its page area to its window.
          const WinRect area = view_.PageArea();
          XMoveResizeWindow(d_, page_, area.left, area.top, static_cast<unsigned>(std::max(area.width(), 1)),
                            static_cast<unsigned>(std::max(area.height(), 1)));
          Changed();
        }
        break;
      default:
        break;
    }
  }

  void Changed() {
    dirty_ = true;
    WriteCounters();
  }

  void Repaint() {
    dirty_ = false;
    if (picture_.width() != view_.width() || picture_.height() != view_.height())
      picture_ = PixelImage(std::max(view_.width(), 1), std::max(view_.height(), 1));
    view_.Paint(picture_);
    frame_painter_.Put(d_, frame_, picture_);
    const WinRect area = view_.PageArea();
    if (area.width() > 0 && area.height() > 0) page_painter_.Put(d_, page_, picture_, area.left, area.top);
    XFlush(d_);
  }

  // Written beside and moved over the old file, so a reader never sees half of it.
  void WriteCounters() {
    if (counters_path_.empty()) return;
    const std::string text = CountersText(view_.game().stats());
    if (text == written_) return;
    const std::string temp = counters_path_ + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, counters_path_, ec);
    if (!ec) written_ = text;
  }

  Display* d_;
  std::string counters_path_;
  BrowserView view_;
  Window frame_ = None;
  Window page_ = None;
  PixelImage picture_;
  x11::ImagePainter frame_painter_;
  x11::ImagePainter page_painter_;
  bool dirty_ = true;
  std::string written_;
};

}  // namespace
}  // namespace nimbo::practice

int main(int argc, char** argv) {
  using namespace nimbo::practice;
  std::string error;
  const auto options = ParseWindowOptions(argc, argv, "nimbo-practice", error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "nimbo-practice: cannot open the display\n");
    return 1;
  }
  {
    PracticeWindow window(d, *options);
    window.Create(options->x, options->y);
    window.Run();
  }
  XCloseDisplay(d);
  return 0;
}
