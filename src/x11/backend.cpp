// The X11 backend. Top-level windows are the window manager's clients (the windows programs
// make), listed by _NET_CLIENT_LIST_STACKING; their outer rectangle takes in the frame the
// manager draws around them (_NET_FRAME_EXTENTS), as a Windows window's rectangle takes in its
// borders and caption.
#include "x11/backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "linux/curl_downloader.h"
#include "linux/embedded_resources.h"
#include "linux/files.h"
#include "x11/keys.h"

extern char** environ;

namespace nimbo::x11 {

namespace {

using platform::kNoWindow;
using platform::WindowHandle;

// Xlib reports a failed request (a window gone between two calls, shared memory refused)
// through one handler per process, not to the caller; the handler counts, and callers that
// must know compare the count around a synchronised request.
std::atomic<unsigned> g_x_errors{0};

int CountError(Display*, XErrorEvent*) {
  g_x_errors.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

Window ToWindow(WindowHandle w) {
  return static_cast<Window>(w);
}

// The atoms the backend asks for, interned once per connection.
struct Atoms {
  explicit Atoms(Display* d)
      : client_list_stacking(XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False)),
        active_window(XInternAtom(d, "_NET_ACTIVE_WINDOW", False)),
        frame_extents(XInternAtom(d, "_NET_FRAME_EXTENTS", False)),
        wm_state(XInternAtom(d, "WM_STATE", False)),
        net_wm_state(XInternAtom(d, "_NET_WM_STATE", False)),
        state_hidden(XInternAtom(d, "_NET_WM_STATE_HIDDEN", False)),
        window_type(XInternAtom(d, "_NET_WM_WINDOW_TYPE", False)),
        type_normal(XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False)),
        type_dialog(XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False)),
        net_wm_name(XInternAtom(d, "_NET_WM_NAME", False)),
        utf8_string(XInternAtom(d, "UTF8_STRING", False)) {}
  Atom client_list_stacking, active_window, frame_extents, wm_state, net_wm_state, state_hidden, window_type,
      type_normal, type_dialog, net_wm_name, utf8_string;
};

// A property's items, as longs for format 32 (Xlib's convention) and as bytes for format 8.
struct Property {
  Atom type = None;
  int format = 0;
  std::vector<unsigned long> items;
  std::string text;
};

std::optional<Property> ReadProperty(Display* d, Window w, Atom name, Atom type = AnyPropertyType) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, name, 0, 1 << 16, False, type, &actual, &format, &count, &after, &data) !=
          Success ||
      actual == None) {
    if (data != nullptr) XFree(data);
    return std::nullopt;
  }
  Property p;
  p.type = actual;
  p.format = format;
  if (format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    p.items.assign(longs, longs + count);
  } else if (format == 8) {
    p.text.assign(reinterpret_cast<const char*>(data), count);
  }
  XFree(data);
  return p;
}

std::string Cut(std::string s, int max_chars) {
  if (max_chars <= 0) return {};
  if (s.size() > static_cast<size_t>(max_chars)) s.resize(static_cast<size_t>(max_chars));
  return s;
}

class Windows : public platform::WindowSystem {
 public:
  Windows(Display* d, const Atoms& atoms) : d_(d), atoms_(atoms), root_(DefaultRootWindow(d)) {}

  std::vector<WindowHandle> TopLevelWindows() override {
    std::vector<WindowHandle> out;
    for (Window w : Clients()) {
      if (IsOrdinary(w)) out.push_back(w);
    }
    return out;
  }
  std::vector<WindowHandle> ChildWindows(WindowHandle parent) override {
    std::vector<WindowHandle> out;
    CollectChildren(ToWindow(parent), out);
    return out;
  }
  bool Exists(WindowHandle w) override {
    XWindowAttributes a;
    return w != kNoWindow && XGetWindowAttributes(d_, ToWindow(w), &a) != 0;
  }
  // A minimised window counts as visible, as on Windows; the window manager unmaps it.
  bool IsVisible(WindowHandle w) override {
    XWindowAttributes a;
    if (w == kNoWindow || XGetWindowAttributes(d_, ToWindow(w), &a) == 0) return false;
    return a.map_state == IsViewable || IsMinimized(w);
  }
  bool IsMinimized(WindowHandle w) override {
    if (w == kNoWindow) return false;
    if (const auto state = ReadProperty(d_, ToWindow(w), atoms_.wm_state, atoms_.wm_state)) {
      if (!state->items.empty() && state->items[0] == IconicState) return true;
    }
    if (const auto net = ReadProperty(d_, ToWindow(w), atoms_.net_wm_state, XA_ATOM)) {
      return std::find(net->items.begin(), net->items.end(), atoms_.state_hidden) != net->items.end();
    }
    return false;
  }
  // The class part of WM_CLASS ("Chromium", "firefox-esr"), which names the program.
  std::string ClassName(WindowHandle w, int max_chars) override {
    XClassHint hint{nullptr, nullptr};
    if (w == kNoWindow || XGetClassHint(d_, ToWindow(w), &hint) == 0) return {};
    std::string out = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return Cut(std::move(out), max_chars);
  }
  std::string Title(WindowHandle w, int max_chars) override {
    if (w == kNoWindow) return {};
    if (auto name = ReadProperty(d_, ToWindow(w), atoms_.net_wm_name, atoms_.utf8_string))
      return Cut(std::move(name->text), max_chars);
    if (auto name = ReadProperty(d_, ToWindow(w), XA_WM_NAME, XA_STRING))
      return Cut(std::move(name->text), max_chars);
    return {};
  }
  std::optional<WinRect> WindowRect(WindowHandle w) override {
    auto r = ClientRect(w);
    if (r && IsClient(ToWindow(w))) {
      const auto e = Extents(ToWindow(w));
      r = WinRect{r->left - e[0], r->top - e[2], r->right + e[1], r->bottom + e[3]};
    }
    return r;
  }
  // The X window itself: what its program draws, inside the manager's frame.
  std::optional<WinRect> ClientRect(WindowHandle w) override {
    XWindowAttributes a;
    if (w == kNoWindow || XGetWindowAttributes(d_, ToWindow(w), &a) == 0) return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XTranslateCoordinates(d_, ToWindow(w), root_, 0, 0, &x, &y, &child)) return std::nullopt;
    return WinRect{x, y, x + a.width, y + a.height};
  }
  WindowHandle DesktopWindow() override { return root_; }
  WindowHandle Parent(WindowHandle w) override {
    if (w == kNoWindow || IsClient(ToWindow(w))) return kNoWindow;
    const Window parent = XParent(ToWindow(w));
    return parent == root_ ? kNoWindow : parent;
  }
  // The deepest mapped window under the point; a point on a frame the manager draws belongs to
  // the client inside it, as a Windows caption belongs to its window.
  WindowHandle WindowFromPoint(Point screen) override {
    Window current = root_;
    Window client = None;
    for (;;) {
      int x = 0;
      int y = 0;
      Window child = None;
      if (!XTranslateCoordinates(d_, root_, current, screen.x, screen.y, &x, &y, &child) || child == None)
        break;
      current = child;
      if (client == None && IsClient(current)) client = current;
    }
    if (client != None || current == root_) return current;
    // The deepest window is the manager's (a frame or its decoration): find its client.
    for (Window w : Clients()) {
      for (Window up = w; up != None && up != root_; up = XParent(up)) {
        if (up == current) return w;
      }
    }
    return current;
  }
  WindowHandle ForegroundWindow() override {
    if (const auto active = ReadProperty(d_, root_, atoms_.active_window, XA_WINDOW)) {
      if (!active->items.empty()) return active->items[0];
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d_, &focus, &revert);
    return focus == PointerRoot ? kNoWindow : focus;
  }
  // Asks the window manager, as a pager does (source indication 2): managers refuse the
  // activation requests of ordinary programs that steal the focus.
  bool SetForegroundWindow(WindowHandle w) override {
    if (!Exists(w)) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = ToWindow(w);
    e.xclient.message_type = atoms_.active_window;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(d_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d_);
    return sent != 0;
  }
  // The outer size less the frame is the client's size; the manager keeps the position.
  bool SetWindowSize(WindowHandle w, int32_t width, int32_t height) override {
    if (!Exists(w)) return false;
    const auto e = IsClient(ToWindow(w)) ? Extents(ToWindow(w)) : std::array<int32_t, 4>{};
    const long client_width = width - e[0] - e[1];
    const long client_height = height - e[2] - e[3];
    if (client_width < 1 || client_height < 1) return false;
    XResizeWindow(d_, ToWindow(w), static_cast<unsigned>(client_width), static_cast<unsigned>(client_height));
    XFlush(d_);
    return true;
  }
  WindowHandle FindWindow(const std::string& class_name, const std::string& title) override {
    for (Window w : Clients()) {
      if (ClassName(w, INT_MAX) == class_name && Title(w, INT_MAX) == title) return w;
    }
    return kNoWindow;
  }

 private:
  // The manager's clients, topmost first; without a manager, the root's mapped children.
  std::vector<Window> Clients() {
    std::vector<Window> out;
    if (const auto list = ReadProperty(d_, root_, atoms_.client_list_stacking, XA_WINDOW)) {
      for (auto it = list->items.rbegin(); it != list->items.rend(); ++it) out.push_back(*it);
      return out;
    }
    Window root_return = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d_, root_, &root_return, &parent, &children, &count) == 0) return out;
    for (unsigned i = count; i-- > 0;) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d_, children[i], &a) != 0 && !a.override_redirect) out.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return out;
  }
  // A window the manager manages (ICCCM: it sets WM_STATE on its clients), or, without a
  // manager, a child of the root.
  bool IsClient(Window w) {
    if (ReadProperty(d_, w, atoms_.wm_state, atoms_.wm_state)) return true;
    return XParent(w) == root_;
  }
  // Normal windows and dialogs; docks, menus, tool bars, splash screens and the desktop are not
  // what a user plays in. A window that names no type is normal.
  bool IsOrdinary(Window w) {
    const auto types = ReadProperty(d_, w, atoms_.window_type, XA_ATOM);
    if (!types || types->items.empty()) return true;
    const Atom first = types->items[0];
    return first == atoms_.type_normal || first == atoms_.type_dialog;
  }
  // left, right, top, bottom
  std::array<int32_t, 4> Extents(Window w) {
    std::array<int32_t, 4> e{};
    if (const auto p = ReadProperty(d_, w, atoms_.frame_extents, XA_CARDINAL)) {
      for (size_t i = 0; i < 4 && i < p->items.size(); ++i) e[i] = static_cast<int32_t>(p->items[i]);
    }
    return e;
  }
  Window XParent(Window w) {
    Window root_return = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d_, w, &root_return, &parent, &children, &count) == 0) return None;
    if (children != nullptr) XFree(children);
    return parent;
  }
  // Depth first, each level topmost first (XQueryTree lists bottom to top).
  void CollectChildren(Window w, std::vector<WindowHandle>& out) {
    Window root_return = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d_, w, &root_return, &parent, &children, &count) == 0) return;
    const std::vector<Window> list(children, children + count);
    if (children != nullptr) XFree(children);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      out.push_back(*it);
      CollectChildren(*it, out);
    }
  }

  Display* d_;
  const Atoms& atoms_;
  Window root_;
};

// Copies a 32-bit ZPixmap (blue, green, red, pad in memory on a little-endian server) into the
// image's rows at (dx, dy).
void CopyImage(const XImage& from, PixelImage& to, int32_t dx, int32_t dy) {
  for (int32_t y = 0; y < from.height; ++y) {
    const auto* src =
        reinterpret_cast<const uint8_t*>(from.data) + static_cast<size_t>(y) * from.bytes_per_line;
    uint8_t* dst = to.Row(dy + y) + 3 * static_cast<size_t>(dx);
    for (int32_t x = 0; x < from.width; ++x) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst += 3;
      src += 4;
    }
  }
}

class Screen : public platform::ScreenSource {
 public:
  Screen(Display* d, CaptureMethod method) : d_(d), root_(DefaultRootWindow(d)) {
    const bool want_shm = method == CaptureMethod::kSharedMemory || method == CaptureMethod::kAuto;
    use_shm_ = want_shm && XShmQueryExtension(d_) != False;
    shm_only_ = method == CaptureMethod::kSharedMemory;
  }
  ~Screen() override { DropSegment(); }

  bool shared_memory() const { return use_shm_; }

  PixelImage Capture(const Rect& r) override {
    PixelImage out;
    CaptureInto(r, out);
    return out;
  }
  void CaptureInto(const Rect& r, PixelImage& out) override {
    if (r.right < r.left || r.bottom < r.top) {
      out = PixelImage();
      return;
    }
    const int32_t width = r.right - r.left + 1;
    const int32_t height = r.bottom - r.top + 1;
    if (out.width() == width && out.height() == height) {
      std::fill(out.bytes().begin(), out.bytes().end(), uint8_t{0});
    } else {
      out = PixelImage(width, height);
      if (!out.valid()) return;
    }
    // Only the part on the screen is read; the rest stays black.
    const int32_t left = std::max(r.left, 0);
    const int32_t top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, ScreenWidth() - 1);
    const int32_t bottom = std::min(r.bottom, ScreenHeight() - 1);
    if (left > right || top > bottom) return;
    const int32_t w = right - left + 1;
    const int32_t h = bottom - top + 1;
    if (use_shm_ && ShmRead(left, top, w, h, out, left - r.left, top - r.top)) return;
    if (shm_only_) {
      out = PixelImage();
      return;
    }
    XImage* image = XGetImage(d_, root_, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return;
    if (image->bits_per_pixel == 32) CopyImage(*image, out, left - r.left, top - r.top);
    XDestroyImage(image);
  }
  int32_t ScreenWidth() override { return DisplayWidth(d_, DefaultScreen(d_)); }
  int32_t ScreenHeight() override { return DisplayHeight(d_, DefaultScreen(d_)); }

 private:
  // One segment, made again only when the size read changes.
  bool ShmRead(int32_t x, int32_t y, int32_t w, int32_t h, PixelImage& out, int32_t dx, int32_t dy) {
    if (image_ == nullptr || image_->width != w || image_->height != h) {
      DropSegment();
      if (!MakeSegment(w, h)) {
        // The server cannot reach our memory (another host, or shared memory forbidden).
        use_shm_ = false;
        return false;
      }
    }
    if (!XShmGetImage(d_, root_, image_, x, y, AllPlanes)) return false;
    CopyImage(*image_, out, dx, dy);
    return true;
  }
  bool MakeSegment(int32_t w, int32_t h) {
    const int screen = DefaultScreen(d_);
    image_ = XShmCreateImage(d_, DefaultVisual(d_, screen), static_cast<unsigned>(DefaultDepth(d_, screen)),
                             ZPixmap, nullptr, &segment_, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (image_ == nullptr) return false;
    if (image_->bits_per_pixel != 32) {
      DropSegment();
      return false;
    }
    segment_.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      DropSegment();
      return false;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    const unsigned errors = g_x_errors.load();
    const bool attached = XShmAttach(d_, &segment_) != False;
    XSync(d_, False);
    // Marked for removal now: it goes when both sides have let go, even if we crash.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    attached_ = attached && g_x_errors.load() == errors;
    if (!attached_) DropSegment();
    return attached_;
  }
  void DropSegment() {
    if (image_ == nullptr) return;
    if (attached_) {
      XShmDetach(d_, &segment_);
      XSync(d_, False);
    }
    if (segment_.shmaddr != nullptr && segment_.shmaddr != reinterpret_cast<char*>(-1))
      shmdt(segment_.shmaddr);
    if (segment_.shmid >= 0 && !attached_) shmctl(segment_.shmid, IPC_RMID, nullptr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    segment_ = XShmSegmentInfo{};
    segment_.shmid = -1;
    attached_ = false;
  }

  Display* d_;
  Window root_;
  bool use_shm_ = false;
  bool shm_only_ = false;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{0, -1, nullptr, False};
  bool attached_ = false;
};

class Keyboard : public platform::Input {
 public:
  Keyboard(Display* d, platform::ScreenSource& screen)
      : d_(d), screen_(screen), root_(DefaultRootWindow(d)) {}

  // The flags name physical buttons: left is X's button 1 and right its button 3, which the
  // server maps to logical buttons through the user's pointer mapping, as Windows applies its
  // button swap to sent input.
  void SendMouse(const platform::MouseEvent& e) override {
    if ((e.flags & platform::mouse_flags::kMove) != 0) {
      if ((e.flags & platform::mouse_flags::kAbsolute) != 0) {
        const Point p{FromAbsolute(e.dx, screen_.ScreenWidth()), FromAbsolute(e.dy, screen_.ScreenHeight())};
        XTestFakeMotionEvent(d_, DefaultScreen(d_), p.x, p.y, CurrentTime);
      } else {
        XTestFakeRelativeMotionEvent(d_, e.dx, e.dy, CurrentTime);
      }
    }
    const struct {
      uint32_t flag;
      unsigned button;
      bool down;
    } kButtons[] = {
        {platform::mouse_flags::kLeftDown, 1, true},
        {platform::mouse_flags::kLeftUp, 1, false},
        {platform::mouse_flags::kRightDown, 3, true},
        {platform::mouse_flags::kRightUp, 3, false},
    };
    for (const auto& b : kButtons) {
      if ((e.flags & b.flag) != 0) XTestFakeButtonEvent(d_, b.button, b.down ? True : False, CurrentTime);
    }
    XFlush(d_);
  }
  void SendKeys(std::span<const platform::KeyEvent> events) override {
    for (const platform::KeyEvent& k : events) {
      const KeyCode code = KeyCodeOf(k.vk);
      if (code != 0) XTestFakeKeyEvent(d_, code, k.key_up ? False : True, CurrentTime);
    }
    XFlush(d_);
  }
  // Buttons by physical position (as GetAsyncKeyState reads them): the physical left button is
  // down when the logical button it maps to is.
  uint16_t AsyncKeyState(int vk) override {
    if (vk == platform::vk::kLButton || vk == platform::vk::kRButton) {
      const unsigned logical = LogicalButton(vk == platform::vk::kLButton ? 1 : 3);
      static constexpr unsigned kMasks[] = {0,           Button1Mask, Button2Mask,
                                            Button3Mask, Button4Mask, Button5Mask};
      if (logical == 0 || logical > 5) return 0;
      return (PointerState().mask & kMasks[logical]) != 0 ? 0x8000 : 0;
    }
    const KeyCode code = KeyCodeOf(static_cast<uint16_t>(vk));
    if (code == 0) return 0;
    char keys[32];
    XQueryKeymap(d_, keys);
    return (keys[code / 8] & (1 << (code % 8))) != 0 ? 0x8000 : 0;
  }
  Point CursorPos() override {
    const auto s = PointerState();
    return {s.x, s.y};
  }
  void SetCursorPos(Point screen) override {
    XWarpPointer(d_, None, root_, 0, 0, 0, 0, screen.x, screen.y);
    XFlush(d_);
  }
  bool ButtonsSwapped() override { return LogicalButton(1) != 1; }

 private:
  struct Pointer {
    int x = 0;
    int y = 0;
    unsigned mask = 0;
  };
  Pointer PointerState() {
    Window root_return = None;
    Window child = None;
    Pointer p;
    int wx = 0;
    int wy = 0;
    XQueryPointer(d_, root_, &root_return, &child, &p.x, &p.y, &wx, &wy, &p.mask);
    return p;
  }
  unsigned LogicalButton(unsigned physical) {
    unsigned char map[32];
    const int n = XGetPointerMapping(d_, map, sizeof(map));
    return physical <= static_cast<unsigned>(n) ? map[physical - 1] : physical;
  }
  KeyCode KeyCodeOf(uint16_t vk) {
    const unsigned long keysym = KeysymOfVirtualKey(vk);
    return keysym == 0 ? 0 : XKeysymToKeycode(d_, keysym);
  }
  // The inverse of the core's pixel-to-absolute scaling (0..65535 over the screen's width less
  // one), rounded: the scaling truncates, so rounding lands on the pixel aimed at.
  static int32_t FromAbsolute(int32_t v, int32_t size) {
    const double span = size > 1 ? size - 1 : 1;
    return static_cast<int32_t>(std::lround(static_cast<double>(v) * span / 65535.0));
  }

  Display* d_;
  platform::ScreenSource& screen_;
  Window root_;
};

class SystemClock : public platform::Clock {
 public:
  uint32_t TickCount() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  double LocalTimeDays() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local seconds since 1970: the UTC count shifted by the zone's offset at that moment.
    const double seconds = static_cast<double>(t + local.tm_gmtoff) +
                           std::chrono::duration<double>(now.time_since_epoch()).count() -
                           static_cast<double>(t);
    constexpr double kDays1899To1970 = 25569;
    return kDays1899To1970 + seconds / 86400.0;
  }
  int64_t UnixSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
};

// Window timers with Windows' rules: a timer is due a period after it was set or last fired;
// it fires only at a pump, once however many periods passed, and setting it again restarts it.
class Pump : public platform::MessagePump, public platform::Timers {
 public:
  Pump(Display* d, platform::Clock& clock, Backend& owner) : d_(d), clock_(clock), owner_(owner) {}
  void PumpMessages() override {
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      if (owner_.on_event) owner_.on_event(&e);
    }
    // Each due timer fires once per pump; a handler may set, kill or pump meanwhile.
    std::vector<int> ids;
    for (const auto& [id, t] : timers_) ids.push_back(id);
    for (int id : ids) {
      const auto it = timers_.find(id);
      const uint32_t now = clock_.TickCount();
      if (it == timers_.end() || now - it->second.set_at < it->second.period_ms) continue;
      it->second.set_at = now;
      if (owner_.on_timer) owner_.on_timer(id);
    }
  }
  void SetTimer(int id, uint32_t period_ms) override {
    timers_[id] = {std::max<uint32_t>(period_ms, 1), clock_.TickCount()};
  }
  void KillTimer(int id) override { timers_.erase(id); }

 private:
  struct Timer {
    uint32_t period_ms;
    uint32_t set_at;
  };
  Display* d_;
  platform::Clock& clock_;
  Backend& owner_;
  std::map<int, Timer> timers_;
};

// Plays through the system's ALSA player, detached: a missing player or file stays silent.
class AplaySound : public platform::Sound {
 public:
  void PlayAsync(const std::string& path) override {
    char arg0[] = "aplay";
    char quiet[] = "-q";
    // The core names the file as Windows does (ResolveFilePath joins with backslashes); here the
    // separators are slashes.
    std::string file = path;
    std::replace(file.begin(), file.end(), '\\', '/');
    char* argv[] = {arg0, quiet, file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "aplay", nullptr, nullptr, argv, environ) != 0) return;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
};

std::string ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

Display* Open(const std::string& name) {
  static const bool handler_set = [] {
    XSetErrorHandler(CountError);
    return true;
  }();
  (void)handler_set;
  return XOpenDisplay(name.empty() ? nullptr : name.c_str());
}

class X11Backend : public Backend {
 public:
  X11Backend(Display* d, const BackendOptions& options)
      : d_(d),
        atoms_(d),
        windows_(d, atoms_),
        screen_(d, options.capture),
        input_(d, screen_),
        pump_(d, clock_, *this),
        files_(options.program_folder.empty() ? ExecutableFolder() : options.program_folder) {}
  ~X11Backend() override = default;

  platform::Platform platform() override {
    platform::Platform p;
    p.windows = &windows_;
    p.screen = &screen_;
    p.input = &input_;
    p.clock = &clock_;
    p.pump = &pump_;
    p.timers = &pump_;
    p.resources = &resources_;
    p.files = &files_;
    p.downloader = &downloader_;
    p.sound = &sound_;
    p.threads = &threads_;
    return p;
  }
  bool SharedMemoryCapture() const override { return screen_.shared_memory(); }
  void* display() const override { return d_.get(); }

 private:
  struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
  };
  std::unique_ptr<Display, CloseDisplay> d_;  // first: closed after every service let go of it
  Atoms atoms_;
  Windows windows_;
  Screen screen_;
  Keyboard input_;
  SystemClock clock_;
  Pump pump_;
  linux_backend::EmbeddedResources resources_;
  linux_backend::RealFiles files_;
  linux_backend::CurlDownloader downloader_;
  AplaySound sound_;
  platform::StdThreads threads_;
};

// A screen source that owns its connection.
class OwnScreen : public platform::ScreenSource {
 public:
  OwnScreen(Display* d, CaptureMethod method) : d_(d), screen_(std::in_place, d, method) {}
  ~OwnScreen() override {
    screen_.reset();
    XCloseDisplay(d_);
  }
  PixelImage Capture(const Rect& r) override { return screen_->Capture(r); }
  void CaptureInto(const Rect& r, PixelImage& out) override { screen_->CaptureInto(r, out); }
  int32_t ScreenWidth() override { return screen_->ScreenWidth(); }
  int32_t ScreenHeight() override { return screen_->ScreenHeight(); }

 private:
  Display* d_;
  std::optional<Screen> screen_;
};

}  // namespace

std::unique_ptr<Backend> CreatePlatform(const BackendOptions& options) {
  Display* d = Open(options.display);
  if (d == nullptr) return nullptr;
  return std::make_unique<X11Backend>(d, options);
}

std::unique_ptr<platform::ScreenSource> CreateScreenSource(const std::string& display, CaptureMethod method) {
  Display* d = Open(display);
  if (d == nullptr) return nullptr;
  return std::make_unique<OwnScreen>(d, method);
}

}  // namespace nimbo::x11
