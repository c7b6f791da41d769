// NimboPractice.exe: the practice game as a Windows program, for the runs under Wine. A
// top-level window of class "Chrome_WidgetWin_1" with a "Chrome_RenderWidgetHostHWND" child over
// the page area, showing and playing the same BrowserView as the simulated desktop's browser.
//
//   NimboPractice.exe [COUNTERS_FILE] [--at X,Y] [--zoom PERCENT] [--scale PERCENT] [--seed N]
//                     [--theme FILE]
//
// The counters are written to COUNTERS_FILE, whole, whenever one changes, so a test can read
// them while the game runs. Without arguments (a user's double click in the release folder) it
// opens beside the place where Crossword Nimbo's window opens, so that both can be watched.
// --scale draws the page as a browser does under that display scaling (100 to 300): larger and
// smoothed, with its frame as it is. --theme draws the game in the look a theme file describes;
// one that does not parse is refused with the file and line.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "practice/browser_view.h"
#include "practice/window_options.h"
#include "win32/gdi.h"
#include "win32/messages.h"

namespace nimbo::practice {
namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 20;

class PracticeWindow {
 public:
  PracticeWindow(std::string counters_path, const GameOptions& options, int zoom, int scale)
      : counters_path_(std::move(counters_path)), view_(options, kFittedWidth, kFittedHeight, zoom, scale) {}

  bool Create(int x, int y) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA frame{};
    frame.lpfnWndProc = Proc;
    frame.hInstance = instance;
    frame.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    frame.lpszClassName = kFrameClass;
    WNDCLASSA page = frame;
    page.lpszClassName = kPageClass;
    if (!RegisterClassA(&frame) || !RegisterClassA(&page)) return false;
    // A popup whose outer area is all ours, as a browser draws its own frame.
    frame_ = CreateWindowExA(0, kFrameClass, kWindowTitle,
                             WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_VISIBLE, x, y,
                             view_.width(), view_.height(), nullptr, nullptr, instance, this);
    if (frame_ == nullptr) return false;
    const WinRect area = view_.PageArea();
    page_ = CreateWindowExA(0, kPageClass, "", WS_CHILD | WS_VISIBLE, area.left, area.top, area.width(),
                            area.height(), frame_, nullptr, instance, this);
    if (page_ == nullptr) return false;
    SetTimer(frame_, kTickTimer, kTickMs, nullptr);
    WriteCounters();
    return true;
  }

 private:
  // Both windows come here; points are turned into the frame's outer coordinates.
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrA(h, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<PracticeWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(h, msg, wp, lp);
    return self->Handle(h, msg, wp, lp);
  }

  Point FramePoint(HWND h, LPARAM lp) const {
    const Point client = win32::PointOf(lp);
    POINT p{client.x, client.y};
    MapWindowPoints(h, frame_, &p, 1);
    return {p.x, p.y};
  }

  LRESULT Handle(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (const auto b = win32::ButtonOf(msg)) {
      // The release belongs to the press even when the pointer left the window meanwhile.
      if (b->down) {
        SetCapture(h);
      } else {
        ReleaseCapture();
      }
      view_.MouseButton(b->button, b->down, FramePoint(h, lp));
      Changed();
      return 0;
    }
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        POINT origin{0, 0};
        MapWindowPoints(h, frame_, &origin, 1);
        win32::PaintImage(h, Picture(), -origin.x, -origin.y);
        return 0;
      }
      case WM_SIZE:
        if (h == frame_ && wp != SIZE_MINIMIZED) {
          view_.Resize(LOWORD(lp), HIWORD(lp));
          // Windows leaves children where they are; the browser fits its page area itself.
          const WinRect area = view_.PageArea();
          if (page_ != nullptr) MoveWindow(page_, area.left, area.top, area.width(), area.height(), TRUE);
          Changed();
        }
        return 0;
      case WM_TIMER:
        if (wp == kTickTimer) {
          if (view_.Tick(GetTickCount())) Changed();
          return 0;
        }
        break;
      case WM_MOUSEMOVE:
        view_.MouseMove(FramePoint(h, lp));
        return 0;
      case WM_KEYDOWN:
      case WM_KEYUP:
        view_.Key(static_cast<uint16_t>(wp), msg == WM_KEYDOWN);
        Changed();
        return 0;
      case WM_DESTROY:
        if (h == frame_) PostQuitMessage(0);
        return 0;
      default:
        break;
    }
    return DefWindowProcA(h, msg, wp, lp);
  }

  const PixelImage& Picture() {
    if (!picture_.valid() || picture_.width() != view_.width() || picture_.height() != view_.height() ||
        dirty_) {
      picture_ = PixelImage(std::max(view_.width(), 1), std::max(view_.height(), 1));
      view_.Paint(picture_);
      dirty_ = false;
    }
    return picture_;
  }

  void Changed() {
    dirty_ = true;
    InvalidateRect(frame_, nullptr, FALSE);
    if (page_ != nullptr) InvalidateRect(page_, nullptr, FALSE);
    WriteCounters();
  }

  // Written beside and moved over the old file, so a reader never sees half of it.
  void WriteCounters() {
    if (counters_path_.empty()) return;
    const std::string text = CountersText(view_.game().stats());
    if (text == written_) return;
    const std::string temp = counters_path_ + ".tmp";
    HANDLE f =
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD wrote = 0;
    const bool ok =
        WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) && wrote == text.size();
    CloseHandle(f);
    if (ok && MoveFileExA(temp.c_str(), counters_path_.c_str(), MOVEFILE_REPLACE_EXISTING)) written_ = text;
  }

  std::string counters_path_;
  BrowserView view_;
  HWND frame_ = nullptr;
  HWND page_ = nullptr;
  PixelImage picture_;
  bool dirty_ = true;
  std::string written_;
};

}  // namespace
}  // namespace nimbo::practice

int main(int argc, char** argv) {
  using namespace nimbo::practice;
  std::string error;
  const auto options = ParseWindowOptions(argc, argv, "NimboPractice.exe", error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  PracticeWindow window(options->counters_path, options->game, options->zoom_percent, options->scale_percent);
  if (!window.Create(options->x, options->y)) {
    std::fprintf(stderr, "NimboPractice.exe: could not make the window\n");
    return 1;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
