// The Win32 backend's screen capture, timed under Wine against the path it replaced, in one
// run: a window of the size of a browser window's snapshot (849 x 601) is shown and copied
//   ours      into the kept frame through the backend's kept DIB section (ScreenSource::CaptureInto);
//   baseline  as before: a new DIB section and a new image for every copy.
// Each is timed in rounds of kCopies copies, alternating, and the median round stands for it.
// Both paths must read the same pixels.
// Google Benchmark has no mingw build here, so the program times itself; scripts/bench.sh runs it
// and prints its line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/image.h"
#include "win32/backend.h"
#include "win32/gdi.h"

namespace {

using nimbo::PixelImage;
using nimbo::Rect;

constexpr int32_t kWidth = 849;
constexpr int32_t kHeight = 601;
constexpr int kCopies = 40;
constexpr int kRounds = 7;

PixelImage g_picture;

LRESULT CALLBACK PictureProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    nimbo::win32::PaintImage(h, g_picture, 0, 0);
    return 0;
  }
  if (msg == WM_ERASEBKGND) return 1;
  return DefWindowProcA(h, msg, wp, lp);
}

// The capture as every scan took it before the section was kept.
PixelImage FreshCapture(const Rect& r) {
  PixelImage image(r.right - r.left + 1, r.bottom - r.top + 1);
  const BITMAPINFO info = nimbo::win32::DibInfo(image.width(), image.height());
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib != nullptr && bits != nullptr) {
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, image.width(), image.height(), screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::memcpy(image.bytes().data(), bits, image.bytes().size());
    SelectObject(memory, old);
    DeleteObject(dib);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return image;
}

// One blit of the whole rectangle through a kept section, as the capture took it before it
// copied in bands.
class OneBlit {
 public:
  ~OneBlit() {
    if (memory_ != nullptr) DeleteDC(memory_);
    if (section_ != nullptr) DeleteObject(section_);
  }
  void Take(const Rect& r, PixelImage& image) {
    if (image.width() != r.right - r.left + 1 || image.height() != r.bottom - r.top + 1)
      image = PixelImage(r.right - r.left + 1, r.bottom - r.top + 1);
    HDC screen = GetDC(nullptr);
    if (memory_ == nullptr) {
      memory_ = CreateCompatibleDC(screen);
      const BITMAPINFO info = nimbo::win32::DibInfo(image.width(), image.height());
      section_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
      SelectObject(memory_, section_);
    }
    if (bits_ != nullptr) {
      BitBlt(memory_, 0, 0, image.width(), image.height(), screen, r.left, r.top, SRCCOPY);
      GdiFlush();
      std::memcpy(image.bytes().data(), bits_, image.bytes().size());
    }
    ReleaseDC(nullptr, screen);
  }

 private:
  HDC memory_ = nullptr;
  HBITMAP section_ = nullptr;
  void* bits_ = nullptr;
};

double NowMs() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Milliseconds a copy, over one round.
template <class Copy>
double Round(Copy copy) {
  const double start = NowMs();
  for (int i = 0; i < kCopies; ++i) copy();
  return (NowMs() - start) / kCopies;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  g_picture = PixelImage(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      g_picture.Set(x, y,
                    nimbo::MakeColor(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13),
                                     static_cast<uint8_t>((x ^ y) * 5)));
    }
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = PictureProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "NimboCaptureBench";
  RegisterClassA(&wc);
  const int32_t left = 40, top = 30;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "capture bench", WS_POPUP | WS_VISIBLE, left,
                                top, kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  if (window == nullptr) {
    std::printf("capture (Win32): n/a (no window)\n");
    return 1;
  }
  UpdateWindow(window);
  const Rect rect{left, top, left + kWidth - 1, top + kHeight - 1};
  for (int i = 0; i < 50; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }

  auto screen = nimbo::win32::CreateScreenSource();
  PixelImage frame;
  screen->CaptureInto(rect, frame);
  const PixelImage fresh = FreshCapture(rect);
  if (!(frame == fresh) || !(frame == g_picture)) {
    std::printf("capture (Win32): the two paths read different pixels (or not the window's)\n");
    return 1;
  }
  std::vector<double> ours_ms, base_ms;
  for (int round = 0; round < kRounds; ++round) {
    ours_ms.push_back(Round([&] { screen->CaptureInto(rect, frame); }));
    base_ms.push_back(Round([&] {
      PixelImage copy = FreshCapture(rect);
      frame = std::move(copy);
    }));
  }
  const double ours = Median(ours_ms), base = Median(base_ms);
  std::printf(
      "capture (Win32 under Wine): ours %.2f ms, baseline %.2f ms, %.3gx (a %dx%d window into the kept "
      "frame; baseline a new section and image each copy)\n",
      ours, base, ours > 0 ? base / ours : 0.0, kWidth, kHeight);

  // A window as large as the practice game's (905 x 719 taken), which Wine copies far slower in
  // one blit than in bands; and what copying only the part a scan reads (about 790 x 587 of the
  // page on the puzzle screen) would save beyond that. Each through a source of its own, so that
  // none remakes its section.
  const Rect whole{left, top, left + 904, top + 718};
  const Rect part{left + 50, top + 110, left + 50 + 789, top + 110 + 586};
  auto whole_screen = nimbo::win32::CreateScreenSource();
  auto part_screen = nimbo::win32::CreateScreenSource();
  OneBlit one_blit;
  PixelImage whole_frame, part_frame, blit_frame;
  whole_screen->CaptureInto(whole, whole_frame);
  one_blit.Take(whole, blit_frame);
  if (!(whole_frame == blit_frame)) {
    std::printf("capture (Win32): the bands read other pixels than one blit\n");
    return 1;
  }
  std::vector<double> whole_ms, part_ms, blit_ms;
  for (int round = 0; round < kRounds; ++round) {
    whole_ms.push_back(Round([&] { whole_screen->CaptureInto(whole, whole_frame); }));
    blit_ms.push_back(Round([&] { one_blit.Take(whole, blit_frame); }));
    part_ms.push_back(Round([&] { part_screen->CaptureInto(part, part_frame); }));
  }
  const double whole_median = Median(whole_ms), blit_median = Median(blit_ms), part_median = Median(part_ms);
  std::printf(
      "capture of a large window (Win32 under Wine): ours %.2f ms, baseline %.2f ms, %.3gx (905x719 in "
      "bands; "
      "baseline one blit)\n",
      whole_median, blit_median, whole_median > 0 ? blit_median / whole_median : 0.0);
  std::printf(
      "capture of the part read (Win32 under Wine): ours %.2f ms, baseline %.2f ms, %.3gx (790x587 of the "
      "905x719 window; baseline the whole window, in bands)\n",
      part_median, whole_median, part_median > 0 ? whole_median / part_median : 0.0);
  DestroyWindow(window);
  return 0;
}
