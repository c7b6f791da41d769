// The Windows backend: each operation of the seam is the Win32 call its contract names.
#include "win32/backend.h"

#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <urlmon.h>
#include <wininet.h>
// The seam has a FindWindow of its own.
#undef FindWindow

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win32/gdi.h"
#include "win32/gdi_canvas.h"

namespace nimbo::win32 {

namespace {

using platform::WindowHandle;

HWND ToHwnd(WindowHandle w) {
  return reinterpret_cast<HWND>(w);
}

WindowHandle ToHandle(HWND h) {
  return reinterpret_cast<WindowHandle>(h);
}

BOOL CALLBACK CollectWindow(HWND h, LPARAM out) {
  reinterpret_cast<std::vector<WindowHandle>*>(out)->push_back(ToHandle(h));
  return TRUE;
}

class Windows : public platform::WindowSystem {
 public:
  std::vector<WindowHandle> TopLevelWindows() override {
    std::vector<WindowHandle> out;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&out));
    return out;
  }
  std::vector<WindowHandle> ChildWindows(WindowHandle parent) override {
    std::vector<WindowHandle> out;
    EnumChildWindows(ToHwnd(parent), CollectWindow, reinterpret_cast<LPARAM>(&out));
    return out;
  }
  bool Exists(WindowHandle w) override { return IsWindow(ToHwnd(w)) != FALSE; }
  bool IsVisible(WindowHandle w) override { return IsWindowVisible(ToHwnd(w)) != FALSE; }
  bool IsMinimized(WindowHandle w) override { return IsIconic(ToHwnd(w)) != FALSE; }
  std::string ClassName(WindowHandle w, int max_chars) override {
    if (max_chars <= 0) return {};
    std::string buffer(static_cast<size_t>(max_chars) + 1, '\0');
    const int n = GetClassNameA(ToHwnd(w), buffer.data(), max_chars + 1);
    buffer.resize(static_cast<size_t>(std::max(n, 0)));
    return buffer;
  }
  std::string Title(WindowHandle w, int max_chars) override {
    if (max_chars <= 0) return {};
    std::string buffer(static_cast<size_t>(max_chars) + 1, '\0');
    const int n = GetWindowTextA(ToHwnd(w), buffer.data(), max_chars + 1);
    buffer.resize(static_cast<size_t>(std::max(n, 0)));
    return buffer;
  }
  std::optional<WinRect> WindowRect(WindowHandle w) override {
    RECT r;
    if (!GetWindowRect(ToHwnd(w), &r)) return std::nullopt;
    return WinRect{r.left, r.top, r.right, r.bottom};
  }
  std::optional<WinRect> ClientRect(WindowHandle w) override {
    RECT r;
    if (!GetClientRect(ToHwnd(w), &r)) return std::nullopt;
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    SetLastError(0);
    if (MapWindowPoints(ToHwnd(w), nullptr, corners, 2) == 0 && GetLastError() != 0) return std::nullopt;
    return WinRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  WindowHandle DesktopWindow() override { return ToHandle(GetDesktopWindow()); }
  WindowHandle Parent(WindowHandle w) override { return ToHandle(GetParent(ToHwnd(w))); }
  WindowHandle WindowFromPoint(Point screen) override {
    return ToHandle(::WindowFromPoint(POINT{screen.x, screen.y}));
  }
  WindowHandle ForegroundWindow() override { return ToHandle(GetForegroundWindow()); }
  bool SetForegroundWindow(WindowHandle w) override { return ::SetForegroundWindow(ToHwnd(w)) != FALSE; }
  bool SetWindowSize(WindowHandle w, int32_t width, int32_t height) override {
    return SetWindowPos(ToHwnd(w), nullptr, 0, 0, width, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER) != FALSE;
  }
  WindowHandle FindWindow(const std::string& class_name, const std::string& title) override {
    return ToHandle(FindWindowA(class_name.c_str(), title.c_str()));
  }
};

// The screen copied through one DIB section and memory device context, made for the first
// copy and kept while the copies keep their size: the scan takes a window-sized frame at every
// step, and a fresh section each time costs the system a mapping and its page faults.
class Screen : public platform::ScreenSource {
 public:
  static constexpr int32_t kBlitBandRows = 160;

  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen() override { ReleaseSection(); }

  PixelImage Capture(const Rect& r) override {
    PixelImage image;
    CaptureInto(r, image);
    return image;
  }
  void CaptureInto(const Rect& r, PixelImage& out) override {
    if (r.right < r.left || r.bottom < r.top) {
      out = PixelImage();
      return;
    }
    const int64_t width = int64_t{r.right} - r.left + 1;
    const int64_t height = int64_t{r.bottom} - r.top + 1;
    if (width > PixelImage::kMaxSide || height > PixelImage::kMaxSide) {
      out = PixelImage();
      return;
    }
    if (out.width() != width || out.height() != height)
      out = PixelImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!out.valid()) return;
    HDC screen = GetDC(nullptr);
    if (!HoldSection(screen, out.width(), out.height())) {
      // No section: the copy failed, and its pixels read black.
      std::memset(out.bytes().data(), 0, out.bytes().size());
      ReleaseDC(nullptr, screen);
      return;
    }
    // Only the part on the screen is copied (a blit from off the screen is undefined); the rest
    // reads black, as the seam promises.
    const int32_t left = std::max(r.left, 0);
    const int32_t top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, ScreenWidth() - 1);
    const int32_t bottom = std::min(r.bottom, ScreenHeight() - 1);
    if (left != r.left || top != r.top || right != r.right || bottom != r.bottom)
      std::memset(bits_, 0, out.bytes().size());
    // In bands: Wine copies a large area several times slower in one blit than in a few (905 x 719,
    // the practice game's window: 4.6 to 6 ms whole, 2 ms in bands; bench/win32/capture_bench.cpp).
    for (int32_t y = top; y <= bottom; y += kBlitBandRows) {
      const int32_t rows = std::min(kBlitBandRows, bottom - y + 1);
      if (left <= right)
        BitBlt(memory_, left - r.left, y - r.top, right - left + 1, rows, screen, left, y, SRCCOPY);
    }
    GdiFlush();
    std::memcpy(out.bytes().data(), bits_, out.bytes().size());
    ReleaseDC(nullptr, screen);
  }
  int32_t ScreenWidth() override { return GetSystemMetrics(SM_CXSCREEN); }
  int32_t ScreenHeight() override { return GetSystemMetrics(SM_CYSCREEN); }

 private:
  // A section of this size selected into the memory context; false when none could be made.
  bool HoldSection(HDC screen, int32_t width, int32_t height) {
    if (section_ != nullptr && width_ == width && height_ == height) return true;
    ReleaseSection();
    memory_ = CreateCompatibleDC(screen);
    if (memory_ == nullptr) return false;
    const BITMAPINFO info = DibInfo(width, height);
    void* bits = nullptr;
    section_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section_ == nullptr || bits == nullptr) {
      ReleaseSection();
      return false;
    }
    bits_ = static_cast<uint8_t*>(bits);
    old_ = SelectObject(memory_, section_);
    width_ = width;
    height_ = height;
    return true;
  }
  void ReleaseSection() {
    if (memory_ != nullptr && old_ != nullptr) SelectObject(memory_, old_);
    if (section_ != nullptr) DeleteObject(section_);
    if (memory_ != nullptr) DeleteDC(memory_);
    memory_ = nullptr;
    section_ = nullptr;
    old_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
  }

  HDC memory_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint8_t* bits_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

class Keyboard : public platform::Input {
 public:
  void SendMouse(const platform::MouseEvent& e) override {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = e.dx;
    in.mi.dy = e.dy;
    in.mi.dwFlags = e.flags;
    SendInput(1, &in, sizeof(INPUT));
  }
  void SendKeys(std::span<const platform::KeyEvent> events) override {
    std::vector<INPUT> inputs(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      inputs[i].type = INPUT_KEYBOARD;
      inputs[i].ki.wVk = events[i].vk;
      inputs[i].ki.dwFlags = events[i].key_up ? KEYEVENTF_KEYUP : 0;
    }
    if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  }
  uint16_t AsyncKeyState(int vk) override { return static_cast<uint16_t>(GetAsyncKeyState(vk)); }
  Point CursorPos() override {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
  }
  void SetCursorPos(Point screen) override { ::SetCursorPos(screen.x, screen.y); }
  bool ButtonsSwapped() override { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }
};

class SystemClock : public platform::Clock {
 public:
  uint32_t TickCount() override { return GetTickCount(); }
  void Sleep(uint32_t ms) override { ::Sleep(ms); }
  double LocalTimeDays() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return DaysSince1899(t);
  }
  int64_t UnixSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }

  // The OLE date of a calendar time: whole days since 30 December 1899 plus the time of day.
  static double DaysSince1899(const SYSTEMTIME& t) {
    // Days from the civil date (proleptic Gregorian), counted from 1 March of year 0.
    const int y = t.wMonth <= 2 ? t.wYear - 1 : t.wYear;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = t.wMonth;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.wDay - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days_from_1970 = static_cast<int64_t>(era) * 146097 + doe - 719468;
    constexpr int64_t kDays1899To1970 = 25569;
    const double seconds = t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
    return static_cast<double>(days_from_1970 + kDays1899To1970) + seconds / 86400.0;
  }
};

class Pump : public platform::MessagePump, public platform::Timers {
 public:
  explicit Pump(HWND window) : window_(window) {}
  void PumpMessages() override {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Sleeps in the system until a message or a due timer wakes the thread, in place of looking
  // at the queue every millisecond.
  void WaitForMessages(platform::Clock&, uint32_t limit_ms) override {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, limit_ms, QS_ALLINPUT);
  }
  void SetTimer(int id, uint32_t period_ms) override {
    ::SetTimer(window_, static_cast<UINT_PTR>(id), period_ms, nullptr);
  }
  void KillTimer(int id) override { ::KillTimer(window_, static_cast<UINT_PTR>(id)); }

 private:
  HWND window_;
};

class Pictures : public platform::Resources {
 public:
  // Loaded afresh at every call, so a picture is never held between scans.
  std::optional<PixelImage> Bitmap(int id) override {
    return LoadBitmapResource(GetModuleHandleA(nullptr), id);
  }
};

// The bytes of an open file, or nullopt when it cannot be read or holds more than `max_bytes`.
// A disk file's size is known up front, so one over the limit is refused before any of it is
// read; a file that grows, or tells no size, is refused as soon as its bytes pass the limit.
std::optional<std::string> ReadOpenFile(HANDLE h, size_t max_bytes) {
  std::string out;
  LARGE_INTEGER size{};
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) != FALSE) {
    if (static_cast<uint64_t>(size.QuadPart) > max_bytes) return std::nullopt;
    out.reserve(static_cast<size_t>(size.QuadPart));
  }
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) == FALSE) return std::nullopt;
    if (got == 0) return out;
    if (got > max_bytes - out.size()) return std::nullopt;
    out.append(buffer, got);
  }
}

class DiskFiles : public platform::Files {
 public:
  std::string ProgramFolder() override {
    std::string path(MAX_PATH, '\0');
    for (;;) {
      const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (n < path.size()) {
        path.resize(n);
        break;
      }
      path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }
  std::string Join(const std::string& folder, const std::string& name) override {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
  }
  bool Exists(const std::string& path) override {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  std::optional<std::string> Read(const std::string& path) override { return ReadAtMost(path, SIZE_MAX); }
  std::optional<std::string> ReadAtMost(const std::string& path, size_t max_bytes) override {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> out = ReadOpenFile(h, max_bytes);
    CloseHandle(h);
    return out;
  }
  bool Write(const std::string& path, const std::string& bytes) override {
    // Windows refuses to open a read-only file for writing; Wine run by root truncates it and
    // writes. Asked first, the attribute protects the file on both.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
      DWORD wrote = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      ok = WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) != FALSE && wrote == chunk;
      done += wrote;
    }
    return CloseHandle(h) != FALSE && ok;
  }
  bool Delete(const std::string& path) override { return DeleteFileA(path.c_str()) != FALSE; }
  bool Move(const std::string& from, const std::string& to, bool replace) override {
    return MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
  }
};

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return s.size() >= n && _strnicmp(s.c_str(), prefix, n) == 0;
}

// The progress callback of one URLDownloadToFileA call: E_ABORT once the downloader is
// cancelled, which breaks the transfer off. It lives on the caller's stack for the call.
class AbortWhenCancelled : public IBindStatusCallback {
 public:
  explicit AbortWhenCancelled(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBindStatusCallback)) {
      *out = static_cast<IBindStatusCallback*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return Answer(); }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return Answer(); }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

 private:
  HRESULT Answer() const { return cancelled_ ? E_ABORT : S_OK; }
  const std::atomic<bool>& cancelled_;
};

class UrlDownloader : public platform::Downloader {
 public:
  uint32_t DownloadToFile(const std::string& url, const std::string& path) override {
    // Only web addresses: URLDownloadToFileA would also read file: and other schemes.
    if (cancelled_ || (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://")))
      return platform::kDownloadFailure;
    AbortWhenCancelled progress(cancelled_);
    const HRESULT hr = URLDownloadToFileA(nullptr, url.c_str(), path.c_str(), 0, &progress);
    return cancelled_ ? platform::kDownloadFailure : static_cast<uint32_t>(hr);
  }
  void DropCache(const std::string& url) override { DeleteUrlCacheEntryA(url.c_str()); }
  void Cancel() override { cancelled_ = true; }

 private:
  std::atomic<bool> cancelled_{false};
};

class WaveSound : public platform::Sound {
 public:
  void PlayAsync(const std::string& path) override { sndPlaySoundA(path.c_str(), SND_ASYNC); }
};

constexpr const char* kTimerWindowClass = "NimboTimerWindow";

class Win32Backend : public Backend {
 public:
  explicit Win32Backend(const BackendOptions& options) {
    HWND window = ToHwnd(options.main_window);
    if (window == nullptr) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = TimerWindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = kTimerWindowClass;
      RegisterClassA(&wc);  // fails harmlessly when a second backend registers it again
      own_window_ = CreateWindowExA(0, kTimerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleA(nullptr), this);
      window = own_window_;
    }
    pump_ = std::make_unique<Pump>(window);
    window_ = window;
  }
  ~Win32Backend() override {
    if (own_window_ != nullptr) DestroyWindow(own_window_);
  }

  platform::Platform platform() override {
    platform::Platform p;
    p.windows = &windows_;
    p.screen = &screen_;
    p.input = &input_;
    p.clock = &clock_;
    p.pump = pump_.get();
    p.timers = pump_.get();
    p.resources = &resources_;
    p.files = &files_;
    p.downloader = &downloader_;
    p.sound = &sound_;
    p.threads = &threads_;
    return p;
  }
  WindowHandle timer_window() const override { return ToHandle(window_); }

 private:
  static LRESULT CALLBACK TimerWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      const auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    } else if (msg == WM_TIMER) {
      auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrA(h, GWLP_USERDATA));
      if (self != nullptr && self->on_timer) self->on_timer(static_cast<int>(wp));
      return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
  }

  Windows windows_;
  Screen screen_;
  Keyboard input_;
  SystemClock clock_;
  std::unique_ptr<Pump> pump_;
  Pictures resources_;
  DiskFiles files_;
  UrlDownloader downloader_;
  WaveSound sound_;
  platform::StdThreads threads_;
  HWND own_window_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace

// Wine's ntdll exports its version; Windows' does not.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::unique_ptr<Backend> CreatePlatform(const BackendOptions& options) {
  return std::make_unique<Win32Backend>(options);
}

std::unique_ptr<platform::Files> CreateFiles() {
  return std::make_unique<DiskFiles>();
}

std::unique_ptr<platform::ScreenSource> CreateScreenSource() {
  return std::make_unique<Screen>();
}

}  // namespace nimbo::win32
