#include "wine/win32_fixture.h"

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "win32/backend.h"
#include "win32/gdi.h"
#include "win32/messages.h"

namespace nimbo::conformance {
namespace {

using platform::WindowHandle;

HWND ToHwnd(WindowHandle w) {
  return reinterpret_cast<HWND>(w);
}
WindowHandle ToHandle(HWND h) {
  return reinterpret_cast<WindowHandle>(h);
}

class Win32Fixture : public Fixture {
 public:
  Win32Fixture() : backend_(win32::CreatePlatform()) {
    backend_->on_timer = [this](int id) {
      if (handler_) handler_(id);
    };
    swapped_at_start_ = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  }
  ~Win32Fixture() override {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
      if (IsWindow(it->first)) DestroyWindow(it->first);
    }
    Pump();
    SwapMouseButton(swapped_at_start_ ? TRUE : FALSE);
    if (!temp_.empty()) {
      WIN32_FIND_DATAA found;
      HANDLE h = FindFirstFileA((temp_ + "\\*").c_str(), &found);
      if (h != INVALID_HANDLE_VALUE) {
        do {
          DeleteFileA((temp_ + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
      }
      RemoveDirectoryA(temp_.c_str());
    }
  }

  platform::Platform platform() override { return backend_->platform(); }

  WindowHandle MakeWindow(const TestWindow& wanted) override {
    if (registered_.insert(wanted.class_name).second) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
      wc.lpszClassName = wanted.class_name.c_str();
      RegisterClassA(&wc);
    }
    HWND parent = ToHwnd(wanted.parent);
    int32_t x = wanted.rect.left;
    int32_t y = wanted.rect.top;
    if (parent != nullptr) {
      POINT origin{0, 0};
      ClientToScreen(parent, &origin);
      x -= origin.x;
      y -= origin.y;
    }
    const DWORD style =
        (parent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    pending_picture_ = &wanted.picture;
    HWND h =
        CreateWindowExA(0, wanted.class_name.c_str(), wanted.title.c_str(), style, x, y, wanted.rect.width(),
                        wanted.rect.height(), parent, nullptr, GetModuleHandleA(nullptr), this);
    pending_picture_ = nullptr;
    UpdateWindow(h);
    return ToHandle(h);
  }
  void Hide(WindowHandle w) override { ShowWindow(ToHwnd(w), SW_HIDE); }
  void Destroy(WindowHandle w) override { DestroyWindow(ToHwnd(w)); }
  void Minimize(WindowHandle w) override { ShowWindow(ToHwnd(w), SW_MINIMIZE); }
  // A press the system takes as the user's: it sets the key state as a real one does. It lands
  // on no window of ours, so no window's count of presses changes.
  void HoldPrimaryButton(bool down, Point at) override {
    // Input already sent reaches its window first, as it would before a hand could move: Wine
    // routes a queued key to the window that has the focus when the key is read, and a press
    // outside our windows takes the focus away.
    Pump();
    POINT was;
    GetCursorPos(&was);
    SetCursorPos(at.x, at.y);
    const bool right = GetSystemMetrics(SM_SWAPBUTTON) != 0;  // as the core sends the primary button
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                          : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    SendInput(1, &in, sizeof(INPUT));
    Pump();
    SetCursorPos(was.x, was.y);
  }
  std::vector<Received> TakeReceived(WindowHandle w) override {
    return std::exchange(received_[ToHwnd(w)], {});
  }
  void SetSwapButtons(bool swapped) override { SwapMouseButton(swapped ? TRUE : FALSE); }
  void SetTimerHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void LetTimePass(uint32_t ms) override { Sleep(ms); }
  // Input goes through the X server and back; windows paint through it. Pumping goes on until
  // nothing but timer ticks arrived for a while: a loaded machine delays both, so a fixed number
  // of rounds would read the state before it came. Bounded, for a test whose input goes nowhere.
  void Settle() override {
    constexpr DWORD kQuietMs = 100, kLimitMs = 5000;
    const DWORD start = GetTickCount();
    DWORD last_message = start;
    for (int round = 0;; ++round) {
      if (Pump()) last_message = GetTickCount();
      GdiFlush();
      const DWORD now = GetTickCount();
      if ((round >= 8 && now - last_message >= kQuietMs) || now - start >= kLimitMs) break;
      Sleep(25);
    }
  }
  bool SentInputFollowsSwap() override { return !win32::UnderWine(); }
  std::string TempFolder() override {
    if (temp_.empty()) {
      char base[MAX_PATH + 1];
      GetTempPathA(sizeof(base), base);
      for (int i = 0; temp_.empty(); ++i) {
        const std::string dir = std::string(base) + "nimbo_conf_" + std::to_string(GetCurrentProcessId()) +
                                "_" + std::to_string(i);
        if (CreateDirectoryA(dir.c_str(), nullptr)) temp_ = dir;
      }
    }
    return temp_;
  }
  // Wine's drive Z: is the root of the Unix file system.
  std::string EndlessFile() override { return win32::UnderWine() ? "Z:\\dev\\zero" : ""; }

 private:
  // Dispatches what is queued; true when that was more than timer ticks.
  static bool Pump() {
    bool arrived = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_TIMER) arrived = true;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return arrived;
  }

  HWND TopLevelOf(HWND h) const { return GetAncestor(h, GA_ROOT); }

  void Record(HWND h, Received r, LPARAM lp) {
    if (!r.is_key) {
      const Point client = win32::PointOf(lp);
      POINT pt{client.x, client.y};
      ClientToScreen(h, &pt);
      RECT top;
      GetWindowRect(TopLevelOf(h), &top);
      r.window_pt = {pt.x - top.left, pt.y - top.top};
    }
    received_[TopLevelOf(h)].push_back(r);
  }

  static LRESULT CALLBACK WindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      auto* self = static_cast<Win32Fixture*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
      SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      self->windows_[h] = *self->pending_picture_;
    }
    auto* self = reinterpret_cast<Win32Fixture*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(h, msg, wp, lp);
    if (const auto b = win32::ButtonOf(msg)) {
      self->Record(h, {false, b->button, 0, b->down, {}}, lp);
      return 0;
    }
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        win32::PaintImage(h, self->windows_[h], 0, 0);
        return 0;
      case WM_KEYDOWN:
      case WM_KEYUP:
        self->Record(h, {true, 0, static_cast<uint16_t>(wp), msg == WM_KEYDOWN, {}}, lp);
        return 0;
      case WM_NCDESTROY:
        SetWindowLongPtrA(h, GWLP_USERDATA, 0);
        break;
      default:
        break;
    }
    return DefWindowProcA(h, msg, wp, lp);
  }

  std::unique_ptr<win32::Backend> backend_;
  std::function<void(int)> handler_;
  std::set<std::string> registered_;
  std::map<HWND, PixelImage> windows_;  // what each window made here shows
  const PixelImage* pending_picture_ = nullptr;
  std::map<HWND, std::vector<Received>> received_;
  bool swapped_at_start_ = false;
  std::string temp_;
};

}  // namespace

std::unique_ptr<Fixture> MakeWin32Fixture() {
  return std::make_unique<Win32Fixture>();
}

}  // namespace nimbo::conformance
