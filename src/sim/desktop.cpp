// The simulated desktop: windows, the composed screen and input routing.
#include "sim/desktop.h"

#include <algorithm>
#include <array>

#include "gfx/geometry.h"
#include "gfx/paint.h"

namespace nimbo::sim {

void PictureClient::Paint(PixelImage& canvas) {
  Blit(canvas, picture, {0, 0});
}

using platform::kNoWindow;
namespace mouse_flags = platform::mouse_flags;
namespace vk = platform::vk;

namespace {

constexpr WindowHandle kDesktopHandle = 0x10010;
constexpr WindowHandle kFirstHandle = 0x20004;
constexpr WindowHandle kHandleStep = 4;
// left <= x < right, top <= y < bottom: the Windows rectangle rule.
bool Covers(const WinRect& r, Point p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

struct Window {
  WindowHandle handle = kNoWindow;
  std::string class_name;
  std::string title;
  WinRect rect;
  WindowHandle parent = kNoWindow;
  bool visible = true;
  bool minimized = false;
  WindowClient* client = nullptr;
  Color fill = 0;
  WindowAttributes::Frame frame;
  std::vector<WindowHandle> children;  // topmost first
  PixelImage canvas;
  bool needs_paint = true;
};

}  // namespace

struct Desktop::Impl {
  Impl(int32_t w, int32_t h, VirtualClock& c, Color bg) : width(w), height(h), clock(c), background(bg) {}

  int32_t width;
  int32_t height;
  VirtualClock& clock;
  Color background;
  std::function<void(uint32_t)> previous_on_advance;

  std::map<WindowHandle, std::unique_ptr<Window>> windows;
  std::vector<WindowHandle> top_level;  // topmost first
  WindowHandle foreground = kNoWindow;
  WindowHandle next_handle = kFirstHandle;

  Point cursor;
  bool swapped = false;
  // One state per key and button, whoever pressed it: as on Windows, a release the program sends
  // ends a press the user's hand made.
  std::array<bool, 256> key_down{};

  PixelImage screen;
  // The part of the screen to compose again: where a window was invalidated, or all of it after
  // anything else changed (windows moved, shown, hidden, raised, made or destroyed).
  WinRect damage{0, 0, width, height};

  void DamageAll() { damage = {0, 0, width, height}; }
  void Damage(const WinRect& r) { damage = Union(damage, Intersect(r, {0, 0, width, height})); }

  Window* Find(WindowHandle w) {
    const auto it = windows.find(w);
    return it == windows.end() ? nullptr : it->second.get();
  }

  std::vector<WindowHandle>& SiblingsOf(const Window& win) {
    return win.parent == kNoWindow ? top_level : Find(win.parent)->children;
  }

  WindowHandle TopLevelOf(WindowHandle w) {
    Window* win = Find(w);
    while (win != nullptr && win->parent != kNoWindow) win = Find(win->parent);
    return win == nullptr ? kNoWindow : win->handle;
  }

  bool Shown(const Window& win) const { return win.visible && !win.minimized; }

  void Raise(Window& win) {
    auto& siblings = SiblingsOf(win);
    siblings.erase(std::find(siblings.begin(), siblings.end(), win.handle));
    siblings.insert(siblings.begin(), win.handle);
    DamageAll();
  }

  void Activate(WindowHandle w) {
    Window* win = Find(TopLevelOf(w));
    if (win == nullptr) return;
    Raise(*win);
    foreground = win->handle;
  }

  // The foreground window left the screen: the next window in Z order takes over.
  void ReplaceForegroundIfGone() {
    Window* fg = Find(foreground);
    if (fg != nullptr && Shown(*fg)) return;
    foreground = kNoWindow;
    for (WindowHandle w : top_level) {
      if (Shown(*Find(w))) {
        foreground = w;
        return;
      }
    }
  }

  // Sets a visibility flag; the window, when the flag changed.
  Window* ChangeState(WindowHandle w, bool Window::*flag, bool value) {
    Window* win = Find(w);
    if (win == nullptr || win->*flag == value) return nullptr;
    win->*flag = value;
    ReplaceForegroundIfGone();
    DamageAll();
    return win;
  }

  void Invalidate(Window& win) {
    win.needs_paint = true;
    Damage(win.rect);
  }

  void Offset(Window& win, int32_t dx, int32_t dy) {
    win.rect = {win.rect.left + dx, win.rect.top + dy, win.rect.right + dx, win.rect.bottom + dy};
    for (WindowHandle c : win.children) Offset(*Find(c), dx, dy);
  }

  // Deepest shown window under the point among `candidates` (topmost first), or kNoWindow.
  WindowHandle Hit(const std::vector<WindowHandle>& candidates, Point p) {
    for (WindowHandle w : candidates) {
      Window& win = *Find(w);
      if (!Shown(win) || !Covers(win.rect, p)) continue;
      const WindowHandle child = Hit(win.children, p);
      return child != kNoWindow ? child : w;
    }
    return kNoWindow;
  }

  void PaintIfNeeded(Window& win) {
    const int32_t w = win.rect.width();
    const int32_t h = win.rect.height();
    if (!win.needs_paint && win.canvas.width() == w && win.canvas.height() == h) return;
    win.needs_paint = false;
    if (win.canvas.width() != w || win.canvas.height() != h) win.canvas = PixelImage(w, h);
    if (win.client == nullptr || !win.client->PaintsEveryPixel())
      FillRect(win.canvas, {0, 0, win.canvas.width() - 1, win.canvas.height() - 1}, win.fill);
    if (win.client != nullptr && win.canvas.valid()) win.client->Paint(win.canvas);
  }

  // Paints `win` (when it paints anything) and its shown children, bottom-up, clipped to the
  // window and its ancestors.
  void Draw(Window& win, const WinRect& clip) {
    const WinRect inside = Intersect(clip, win.rect);
    if (IsEmpty(inside)) return;
    if (win.parent == kNoWindow || win.client != nullptr) {
      PaintIfNeeded(win);
      Blit(screen, win.canvas, {win.rect.left, win.rect.top}, PixelRectOf(inside));
    }
    for (auto it = win.children.rbegin(); it != win.children.rend(); ++it) {
      Window& child = *Find(*it);
      if (Shown(child)) Draw(child, inside);
    }
  }

  // Only the damaged part is drawn again; every window that needs painting lies in it, since
  // invalidating a window damages its rectangle.
  const PixelImage& Composed() {
    if (!screen.valid()) {
      screen = PixelImage(width, height);
      DamageAll();
    }
    const WinRect clip = Intersect(damage, {0, 0, width, height});
    damage = {};
    if (IsEmpty(clip)) return screen;
    // Top-level windows are opaque: under one that covers the damage no background shows.
    const bool covered = std::any_of(top_level.begin(), top_level.end(), [&](WindowHandle h) {
      const Window& win = *Find(h);
      return Shown(win) && Intersect(clip, win.rect) == clip;
    });
    if (!covered) FillRect(screen, PixelRectOf(clip), background);
    for (auto it = top_level.rbegin(); it != top_level.rend(); ++it) {
      Window& win = *Find(*it);
      if (Shown(win)) Draw(win, clip);
    }
    return screen;
  }

  void CollectDescendants(const Window& win, std::vector<WindowHandle>& out) {
    for (WindowHandle c : win.children) {
      out.push_back(c);
      CollectDescendants(*Find(c), out);
    }
  }

  // Client of the top-level window under the cursor, and the cursor in its coordinates.
  Window* MouseTarget() {
    Window* win = Find(TopLevelOf(Hit(top_level, cursor)));
    return win;
  }

  void DeliverMove() {
    Window* win = MouseTarget();
    if (win == nullptr || win->client == nullptr) return;
    Invalidate(*win);
    win->client->OnMouseMove({cursor.x - win->rect.left, cursor.y - win->rect.top});
  }

  // `button` is the physical one (key state reads it so); the window hears the logical one, as
  // Windows turns the physical right button into WM_LBUTTONDOWN when the user swapped them.
  void DeliverButton(int button, bool down) {
    key_down[button] = down;
    const int logical = swapped ? (button == vk::kLButton ? vk::kRButton : vk::kLButton) : button;
    Window* win = MouseTarget();
    if (win == nullptr) return;
    const WindowHandle handle = win->handle;
    if (down && foreground != handle) Activate(handle);
    win = Find(handle);
    if (win == nullptr || win->client == nullptr) return;
    Invalidate(*win);
    win->client->OnMouseButton(logical, down, {cursor.x - win->rect.left, cursor.y - win->rect.top});
  }

  void SetCursor(Point p) {
    cursor = {std::clamp(p.x, 0, std::max(width - 1, 0)), std::clamp(p.y, 0, std::max(height - 1, 0))};
  }
};

Desktop::Desktop(int32_t screen_width, int32_t screen_height, VirtualClock& clock, Color background)
    : impl_(std::make_unique<Impl>(screen_width, screen_height, clock, background)) {
  impl_->previous_on_advance = clock.on_advance;
  Impl* impl = impl_.get();
  clock.on_advance = [impl](uint32_t now) {
    if (impl->previous_on_advance) impl->previous_on_advance(now);
    // A client may be shared by several windows; it hears the time once. Windows made or
    // destroyed by a client meanwhile are looked up afresh.
    std::vector<WindowHandle> handles;
    handles.reserve(impl->windows.size());
    for (const auto& [h, win] : impl->windows) handles.push_back(h);
    std::vector<WindowClient*> told;
    for (WindowHandle h : handles) {
      Window* win = impl->Find(h);
      if (win == nullptr || win->client == nullptr) continue;
      if (std::find(told.begin(), told.end(), win->client) != told.end()) continue;
      told.push_back(win->client);
      win->client->OnTime(now);
    }
  };
}

Desktop::~Desktop() {
  impl_->clock.on_advance = impl_->previous_on_advance;
}

WindowHandle Desktop::CreateWindow(const WindowAttributes& desc) {
  Window* parent = nullptr;
  if (desc.parent != kNoWindow) {
    parent = impl_->Find(desc.parent);
    if (parent == nullptr) return kNoWindow;  // CreateWindowEx fails for an invalid parent
  }
  auto win = std::make_unique<Window>();
  win->handle = impl_->next_handle;
  impl_->next_handle += kHandleStep;
  win->class_name = desc.class_name;
  win->title = desc.title;
  win->rect = desc.rect;
  win->parent = desc.parent;
  win->visible = desc.visible;
  win->minimized = desc.minimized;
  win->client = desc.client;
  win->fill = desc.fill;
  if (parent == nullptr) win->frame = desc.frame;
  const WindowHandle handle = win->handle;
  const bool activate = parent == nullptr && impl_->Shown(*win);
  auto& siblings = parent == nullptr ? impl_->top_level : parent->children;
  siblings.insert(siblings.begin(), handle);
  impl_->windows.emplace(handle, std::move(win));
  if (activate) impl_->foreground = handle;
  impl_->DamageAll();
  return handle;
}

void Desktop::DestroyWindow(WindowHandle w) {
  Window* win = impl_->Find(w);
  if (win == nullptr) return;
  std::vector<WindowHandle> doomed{w};
  impl_->CollectDescendants(*win, doomed);
  auto& siblings = impl_->SiblingsOf(*win);
  siblings.erase(std::find(siblings.begin(), siblings.end(), w));
  for (WindowHandle h : doomed) impl_->windows.erase(h);
  impl_->ReplaceForegroundIfGone();
  impl_->DamageAll();
}

void Desktop::ShowWindow(WindowHandle w, bool visible) {
  impl_->ChangeState(w, &Window::visible, visible);
}

void Desktop::SetMinimized(WindowHandle w, bool minimized) {
  Window* win = impl_->ChangeState(w, &Window::minimized, minimized);
  if (win != nullptr && !minimized && impl_->Shown(*win)) impl_->Activate(w);
}

void Desktop::MoveWindow(WindowHandle w, const WinRect& screen_rect) {
  Window* win = impl_->Find(w);
  if (win == nullptr) return;
  const WinRect old = win->rect;
  impl_->Offset(*win, screen_rect.left - old.left, screen_rect.top - old.top);
  win->rect = screen_rect;
  impl_->DamageAll();
  const int32_t width = screen_rect.width();
  const int32_t height = screen_rect.height();
  if (width != old.width() || height != old.height()) {
    impl_->Invalidate(*win);
    if (win->client != nullptr) win->client->OnResize(width, height);
  }
}

void Desktop::SetTitle(WindowHandle w, const std::string& title) {
  if (Window* win = impl_->Find(w)) win->title = title;
}

void Desktop::BringToTop(WindowHandle w) {
  if (Window* win = impl_->Find(w)) impl_->Raise(*win);
}

void Desktop::Invalidate(WindowHandle w) {
  if (Window* win = impl_->Find(w)) impl_->Invalidate(*win);
}

void Desktop::SetPhysicalKey(int vk, bool down) {
  if (vk >= 0 && vk < 256) impl_->key_down[vk] = down;
}

void Desktop::SetSwapButtons(bool swapped) {
  impl_->swapped = swapped;
}

PixelImage Desktop::Compose() {
  return impl_->Composed();
}

const PixelImage& Desktop::Screen() {
  return impl_->Composed();
}

// --- platform::WindowSystem

std::vector<WindowHandle> Desktop::TopLevelWindows() {
  return impl_->top_level;
}

std::vector<WindowHandle> Desktop::ChildWindows(WindowHandle parent) {
  std::vector<WindowHandle> out;
  if (parent == kDesktopHandle) {
    // EnumChildWindows of the desktop walks every top-level window and its descendants.
    for (WindowHandle w : impl_->top_level) {
      out.push_back(w);
      impl_->CollectDescendants(*impl_->Find(w), out);
    }
  } else if (Window* win = impl_->Find(parent)) {
    impl_->CollectDescendants(*win, out);
  }
  return out;
}

bool Desktop::Exists(WindowHandle w) {
  return w == kDesktopHandle || impl_->Find(w) != nullptr;
}

bool Desktop::IsVisible(WindowHandle w) {
  if (w == kDesktopHandle) return true;
  Window* win = impl_->Find(w);
  if (win == nullptr) return false;
  for (; win != nullptr; win = impl_->Find(win->parent)) {
    if (!win->visible) return false;
  }
  return true;
}

bool Desktop::IsMinimized(WindowHandle w) {
  Window* win = impl_->Find(w);
  return win != nullptr && win->minimized;
}

std::string Desktop::ClassName(WindowHandle w, int max_chars) {
  Window* win = impl_->Find(w);
  if (win == nullptr || max_chars <= 0) return {};
  return win->class_name.substr(0, static_cast<size_t>(max_chars));
}

std::string Desktop::Title(WindowHandle w, int max_chars) {
  Window* win = impl_->Find(w);
  if (win == nullptr || max_chars <= 0) return {};
  return win->title.substr(0, static_cast<size_t>(max_chars));
}

std::optional<WinRect> Desktop::WindowRect(WindowHandle w) {
  if (w == kDesktopHandle) return WinRect{0, 0, impl_->width, impl_->height};
  Window* win = impl_->Find(w);
  if (win == nullptr) return std::nullopt;
  return win->rect;
}

std::optional<WinRect> Desktop::ClientRect(WindowHandle w) {
  if (w == kDesktopHandle) return WindowRect(w);
  Window* win = impl_->Find(w);
  if (win == nullptr) return std::nullopt;
  const WinRect r = win->rect;
  const WindowAttributes::Frame& f = win->frame;
  // A window smaller than its frame has an empty client area, as on Windows.
  const int32_t left = std::min(r.left + f.left, r.right);
  const int32_t top = std::min(r.top + f.top, r.bottom);
  return WinRect{left, top, std::max(r.right - f.right, left), std::max(r.bottom - f.bottom, top)};
}

WindowHandle Desktop::DesktopWindow() {
  return kDesktopHandle;
}

WindowHandle Desktop::Parent(WindowHandle w) {
  Window* win = impl_->Find(w);
  return win == nullptr ? kNoWindow : win->parent;
}

WindowHandle Desktop::WindowFromPoint(Point screen) {
  if (!Covers({0, 0, impl_->width, impl_->height}, screen)) return kNoWindow;
  const WindowHandle hit = impl_->Hit(impl_->top_level, screen);
  return hit == kNoWindow ? kDesktopHandle : hit;
}

WindowHandle Desktop::ForegroundWindow() {
  return impl_->foreground;
}

bool Desktop::SetForegroundWindow(WindowHandle w) {
  if (impl_->Find(w) == nullptr) return false;
  impl_->Activate(w);
  return true;
}

bool Desktop::SetWindowSize(WindowHandle w, int32_t width, int32_t height) {
  Window* win = impl_->Find(w);
  if (win == nullptr) return false;
  const WinRect r = win->rect;
  MoveWindow(w, {r.left, r.top, r.left + std::max(width, 0), r.top + std::max(height, 0)});
  return true;
}

WindowHandle Desktop::FindWindow(const std::string& class_name, const std::string& title) {
  for (WindowHandle w : impl_->top_level) {
    const Window& win = *impl_->Find(w);
    if (win.class_name == class_name && win.title == title) return w;
  }
  return kNoWindow;
}

// --- platform::ScreenSource

PixelImage Desktop::Capture(const Rect& r) {
  PixelImage out;
  CaptureInto(r, out);
  return out;
}

void Desktop::CaptureInto(const Rect& r, PixelImage& out) {
  // The part of the rectangle off the screen reads black; one wider or taller than an image may
  // be (GDI refuses bitmaps much larger too) gives an invalid image, not gigabytes.
  CropBitmapInto(impl_->Composed(), r, out);
}

int32_t Desktop::ScreenWidth() {
  return impl_->width;
}
int32_t Desktop::ScreenHeight() {
  return impl_->height;
}

// --- platform::Input

int32_t Desktop::AbsoluteToPixel(int32_t normalized, int32_t pixels) {
  if (pixels <= 1) return 0;
  const int64_t n = std::clamp<int64_t>(normalized, 0, 65535);
  // Rounds to nearest; an exact half cannot occur since 65535 is odd.
  return static_cast<int32_t>((n * (pixels - 1) + 65535 / 2) / 65535);
}

void Desktop::SendMouse(const platform::MouseEvent& e) {
  if (e.flags & mouse_flags::kMove) {
    if (e.flags & mouse_flags::kAbsolute) {
      impl_->SetCursor({AbsoluteToPixel(e.dx, impl_->width), AbsoluteToPixel(e.dy, impl_->height)});
    } else {
      impl_->SetCursor({impl_->cursor.x + e.dx, impl_->cursor.y + e.dy});
    }
  }
  sent_.push_back({false, e, {}, impl_->cursor});
  if (e.flags & mouse_flags::kMove) impl_->DeliverMove();
  if (e.flags & mouse_flags::kLeftDown) impl_->DeliverButton(vk::kLButton, true);
  if (e.flags & mouse_flags::kLeftUp) impl_->DeliverButton(vk::kLButton, false);
  if (e.flags & mouse_flags::kRightDown) impl_->DeliverButton(vk::kRButton, true);
  if (e.flags & mouse_flags::kRightUp) impl_->DeliverButton(vk::kRButton, false);
}

void Desktop::SendKeys(std::span<const platform::KeyEvent> events) {
  for (const platform::KeyEvent& e : events) {
    sent_.push_back({true, {}, e, impl_->cursor});
    impl_->key_down[e.vk & 0xFF] = !e.key_up;
    Window* win = impl_->Find(impl_->foreground);
    if (win == nullptr || win->client == nullptr) continue;
    impl_->Invalidate(*win);
    win->client->OnKey(e.vk, !e.key_up);
  }
}

uint16_t Desktop::AsyncKeyState(int vk) {
  if (vk < 0 || vk >= 256) return 0;
  return impl_->key_down[vk] ? 0x8000 : 0;
}

Point Desktop::CursorPos() {
  return impl_->cursor;
}

void Desktop::SetCursorPos(Point screen) {
  impl_->SetCursor(screen);
  impl_->DeliverMove();
}

bool Desktop::ButtonsSwapped() {
  return impl_->swapped;
}

}  // namespace nimbo::sim
