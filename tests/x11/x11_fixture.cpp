/*
 * Gives the conformance tests real X11 windows, made on a display connection of the fixture's own
 * and separate from the backend's, so the backend sees them as another client's. MakeWindow
 * records each window's screen rectangle, parent and optional picture in windows_; Drain reads
 * this connection's events, repainting pictures on Expose and filing button and key events under
 * their top-level window, which TakeReceived then hands over. Settle syncs both connections,
 * drains and pumps the backend a few times. The pointer mapping read at construction is put back
 * in the destructor, undoing SetSwapButtons.
 */
#include "x11/x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>

#include "x11/backend.h"
#include "x11/keys.h"

namespace nimbo::conformance {

namespace {

using platform::WindowHandle;

void SleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class X11Fixture : public Fixture {
 public:
  X11Fixture(std::unique_ptr<x11::Backend> backend, Display* d) : backend_(std::move(backend)), d_(d) {
    // Timer events from the backend go to whatever handler SetTimerHandler last set; before one is
    // set they are dropped.
    backend_->on_timer = [this](int id) {
      if (handler_) handler_(id);
    };
    // The mapping as found, at most 32 entries, kept so the destructor can restore it.
    map_size_ = XGetPointerMapping(d_, original_map_, sizeof(original_map_));
  }
  ~X11Fixture() override {
    for (auto& [w, win] : windows_) {
      // Only top-level windows are destroyed, as destroying an X window also destroys its
      // subwindows; every stored image is freed, and with it the pixel buffer MakeImage gave it.
      if (win.parent == platform::kNoWindow) XDestroyWindow(d_, w);
      if (win.image != nullptr) XDestroyImage(win.image);
    }
    XSetPointerMapping(d_, original_map_, map_size_);
    XSync(d_, False);
    XCloseDisplay(d_);
    if (!temp_.empty()) std::filesystem::remove_all(temp_);
  }

  platform::Platform platform() override { return backend_->platform(); }

  // Top-level windows come without decoration, as a browser draws its own frame, at the place
  // asked for (a position the user gave, which the manager keeps).
  WindowHandle MakeWindow(const TestWindow& wanted) override {
    const Window root = DefaultRootWindow(d_);
    WinRect at = wanted.rect;
    Window parent = root;
    if (wanted.parent != platform::kNoWindow) {
      parent = static_cast<Window>(wanted.parent);
      const WinRect p = windows_.at(wanted.parent).rect;
      // X places a child relative to its parent, so the screen rectangle is shifted by the
      // parent's corner: a parent at (100, 50) and a wanted child at (120, 70, 220, 170) give (20,
      // 20, 120, 120). The parent must already be in windows_, else at() throws.
      at = {at.left - p.left, at.top - p.top, at.right - p.left, at.bottom - p.top};
    }
    const Window w = XCreateSimpleWindow(d_, parent, at.left, at.top, static_cast<unsigned>(at.width()),
                                         static_cast<unsigned>(at.height()), 0, 0, 0);
    // XClassHint takes non-const char pointers, so the name goes through writable copies.
    std::string res_name = wanted.class_name;
    std::string res_class = wanted.class_name;
    XClassHint hint{res_name.data(), res_class.data()};
    XSetClassHint(d_, w, &hint);
    XStoreName(d_, w, wanted.title.c_str());
    XChangeProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False), XInternAtom(d_, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(wanted.title.data()),
                    static_cast<int>(wanted.title.size()));
    if (parent == root) {
      XSizeHints size{};
      size.flags = USPosition | USSize;
      size.x = at.left;
      size.y = at.top;
      size.width = at.width();
      size.height = at.height();
      XSetWMNormalHints(d_, w, &size);
      // Motif hints: flags = decorations, decorations = none.
      const long motif[5] = {2, 0, 0, 0, 0};
      const Atom motif_atom = XInternAtom(d_, "_MOTIF_WM_HINTS", False);
      XChangeProperty(d_, w, motif_atom, motif_atom, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(motif), 5);
    }
    XSelectInput(d_, w,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                     StructureNotifyMask);
    Win win;
    // The stored rectangle stays in screen coordinates, since Drain measures root positions
    // against it.
    win.rect = wanted.rect;
    win.parent = wanted.parent;
    win.image = MakeImage(wanted.picture);
    windows_[w] = win;
    // Mapped only after the entry is stored, so the first Expose finds the picture to draw.
    XMapWindow(d_, w);
    XFlush(d_);
    return w;
  }
  void Hide(WindowHandle w) override {
    XUnmapWindow(d_, static_cast<Window>(w));
    XFlush(d_);
  }
  void Destroy(WindowHandle w) override {
    XDestroyWindow(d_, static_cast<Window>(w));
    XFlush(d_);
    auto it = windows_.find(w);
    if (it != windows_.end()) {
      if (it->second.image != nullptr) XDestroyImage(it->second.image);
      windows_.erase(it);
    }
  }
  void Minimize(WindowHandle w) override {
    XIconifyWindow(d_, static_cast<Window>(w), DefaultScreen(d_));
    XFlush(d_);
  }
  // Through XTest, as the physical pointer: the button the user's mapping makes primary.
  void HoldPrimaryButton(bool down, Point at) override {
    Window root_return = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned mask = 0;
    XQueryPointer(d_, DefaultRootWindow(d_), &root_return, &child, &x, &y, &wx, &wy, &mask);
    unsigned char map[32];
    const int n = XGetPointerMapping(d_, map, sizeof(map));
    // map[0] is the logical button physical button 1 produces; when it is not 1, as after
    // SetSwapButtons(true), physical button 3 is pressed to produce the primary one.
    const unsigned physical = n >= 3 && map[0] != 1 ? 3 : 1;
    XTestFakeMotionEvent(d_, DefaultScreen(d_), at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(d_, physical, down ? True : False, CurrentTime);
    // Moving back leaves the pointer where XQueryPointer found it, so only the press or release
    // happens at `at`.
    XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, CurrentTime);
    XSync(d_, False);
  }
  std::vector<Received> TakeReceived(WindowHandle w) override {
    Drain();
    // Draining first picks up events already at the server; the list is returned and left empty,
    // so each event is handed over once.
    return std::exchange(received_[w], {});
  }
  void SetSwapButtons(bool swapped) override {
    unsigned char map[32];
    // Built from the original mapping, not the current one, so each call lands on a known state;
    // only entries 0 and 2 change, and not at all when fewer than three buttons exist.
    std::memcpy(map, original_map_, sizeof(map));
    if (map_size_ >= 3) {
      map[0] = swapped ? 3 : 1;
      map[2] = swapped ? 1 : 3;
    }
    // The server refuses a new mapping while a button is down; it is not, in these cases.
    XSetPointerMapping(d_, map, map_size_);
    XSync(d_, False);
  }
  void SetTimerHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void LetTimePass(uint32_t ms) override { SleepMs(ms); }
  // The window manager and the server act on their own time: a few rounds of letting them,
  // dispatching what arrived on both connections meanwhile.
  void Settle() override {
    for (int round = 0; round < 4; ++round) {
      XSync(static_cast<Display*>(backend_->display()), False);
      XSync(d_, False);
      Drain();
      backend_->platform().pump->PumpMessages();
      SleepMs(25);
    }
    Drain();
  }
  std::string TempFolder() override {
    // Made once, on first call, under a unique mkdtemp name, and reused until the destructor
    // removes it.
    if (temp_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "nimbo_x11conf_XXXXXX").string();
      temp_ = mkdtemp(pattern.data());
    }
    return temp_;
  }
  std::string EndlessFile() override { return "/dev/zero"; }

 private:
  struct Win {
    WinRect rect;
    WindowHandle parent = platform::kNoWindow;
    XImage* image = nullptr;
  };

  XImage* MakeImage(const PixelImage& picture) {
    if (!picture.valid()) return nullptr;
    const int screen = DefaultScreen(d_);
    // Three bytes per source pixel become four, the fourth zero: a 100 by 50 picture takes 20000
    // bytes.
    const size_t bytes = static_cast<size_t>(picture.width()) * picture.height() * 4;
    auto* data = static_cast<char*>(std::malloc(bytes));
    for (int32_t y = 0; y < picture.height(); ++y) {
      const uint8_t* src = picture.Row(y);
      auto* dst = reinterpret_cast<uint8_t*>(data) + static_cast<size_t>(y) * picture.width() * 4;
      for (int32_t x = 0; x < picture.width(); ++x) {
        dst[4 * x] = src[3 * x];
        dst[4 * x + 1] = src[3 * x + 1];
        dst[4 * x + 2] = src[3 * x + 2];
        dst[4 * x + 3] = 0;
      }
    }
    // Bytes per line of 0 lets Xlib work out the stride from the width and the 32-bit pad; the
    // image takes the malloc'd buffer.
    return XCreateImage(d_, DefaultVisual(d_, screen), static_cast<unsigned>(DefaultDepth(d_, screen)),
                        ZPixmap, 0, data, static_cast<unsigned>(picture.width()),
                        static_cast<unsigned>(picture.height()), 32, 0);
  }

  // Follows parent links up to a window with no parent; a handle not in windows_ is returned
  // unchanged.
  WindowHandle TopOf(WindowHandle w) const {
    for (auto it = windows_.find(w); it != windows_.end() && it->second.parent != platform::kNoWindow;
         it = windows_.find(w)) {
      w = it->second.parent;
    }
    return w;
  }

  void Drain() {
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      const WindowHandle w = e.xany.window;
      const auto it = windows_.find(w);
      // Events for windows not made here, or already destroyed, are skipped.
      if (it == windows_.end()) continue;
      const WindowHandle top = TopOf(w);
      const WinRect top_rect = windows_.at(top).rect;
      switch (e.type) {
        case Expose:
          // count is zero on the last Expose of a series, so the whole picture is drawn once per
          // series rather than once per damaged area.
          if (e.xexpose.count == 0 && it->second.image != nullptr) {
            GC gc = DefaultGC(d_, DefaultScreen(d_));
            XPutImage(d_, e.xexpose.window, gc, it->second.image, 0, 0, 0, 0,
                      static_cast<unsigned>(it->second.image->width),
                      static_cast<unsigned>(it->second.image->height));
          }
          break;
        case ButtonPress:
        case ButtonRelease:
          // Only buttons 1 and 3 are kept, as logical buttons after the mapping. Root positions
          // become top-level window positions: a press at root (150, 80) on a window at (100, 50)
          // is recorded at (50, 30).
          if (e.xbutton.button == 1 || e.xbutton.button == 3) {
            received_[top].push_back(
                {false, e.xbutton.button == 1 ? platform::vk::kLButton : platform::vk::kRButton, 0,
                 e.type == ButtonPress,
                 Point{e.xbutton.x_root - top_rect.left, e.xbutton.y_root - top_rect.top}});
          }
          break;
        case KeyPress:
        case KeyRelease: {
          // The keysym at index 0, without Shift, is turned into the virtual key, so Shift does
          // not change the key reported.
          const uint16_t vk = x11::VirtualKeyOfKeysym(XLookupKeysym(&e.xkey, 0));
          received_[top].push_back({true, 0, vk, e.type == KeyPress, {}});
          break;
        }
        default:
          break;
      }
    }
    XFlush(d_);
  }

  std::unique_ptr<x11::Backend> backend_;
  Display* d_;
  unsigned char original_map_[32] = {};
  int map_size_ = 0;
  std::map<WindowHandle, Win> windows_;
  std::map<WindowHandle, std::vector<Received>> received_;
  std::function<void(int)> handler_;
  std::string temp_;
};

}  // namespace

// The backend and the fixture each open a display connection; nullptr when either fails, the
// backend then being released.
std::unique_ptr<Fixture> MakeX11Fixture(x11::CaptureMethod capture) {
  x11::BackendOptions options;
  options.capture = capture;
  auto backend = x11::CreatePlatform(options);
  if (!backend) return nullptr;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return nullptr;
  return std::make_unique<X11Fixture>(std::move(backend), d);
}

}  // namespace nimbo::conformance
