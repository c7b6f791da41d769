// Looks at the Windows program's main window from outside, for the program's tests under Wine.
// Every picture check compares the screen with what the window must show: the program's own
// bitmaps (read from its file) and the status text drawn as the skinned window draws it.
//
//   app_probe.exe info                       geometry, state and controls, one fact a line
//   app_probe.exe post MSG WPARAM LPARAM     posts a message to the main window
//   app_probe.exe menu                       the shown popup menu's screen rectangle
//   app_probe.exe tray HWND                  whether window HWND has its tray icon
//   app_probe.exe find CLASS TITLE           whether a top-level window of that class and title is there
//   app_probe.exe click TITLE ID             clicks button ID of the top-level window TITLE (BM_CLICK)
//   app_probe.exe checked TITLE ID           prints the check state of button ID of window TITLE
//   app_probe.exe face EXE ID BITMAP         control ID shows bitmap BITMAP of EXE
//   app_probe.exe status EXE LINE TEXT       status line LINE shows TEXT
//   app_probe.exe skin EXE ROW               the client area outside controls and status lines
//                                            shows the skin from row ROW
//   app_probe.exe notice [TEXT...]           the hint display shows the notices TEXT..., in order,
//                                            or no notice band without a TEXT
//   app_probe.exe shot FILE.bmp              the main window's client area as a picture
//   app_probe.exe move X Y                   moves the main window's top-left corner to X, Y, in
//                                            front of the other windows
//   app_probe.exe manifest EXE               prints the manifest EXE starts with (resource 1 of
//                                            type RT_MANIFEST)
// Exits 0 when the window is there and a check holds, 1 otherwise (with the first difference).
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"
#include "ui/notices.h"
#include "ui/skin.h"
#include "win32/backend.h"
#include "win32/gdi.h"
#include "win32/gdi_canvas.h"
#include "wine/gdi_paint.h"

namespace nimbo {
namespace {

constexpr UINT kTrayIconId = 1;
constexpr int kSkinBitmap = 156;

HWND MainWindow() {
  return FindWindowA("#32770", ui::kWindowTitle);
}

WinRect ClientRectOnScreen(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

WinRect ControlRect(HWND window, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(window, id), &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// Whether the shell holds the program's tray icon: modifying an icon that does not exist fails.
bool TrayIconShown(HWND window) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kTrayIconId;
  data.uFlags = NIF_TIP;
  std::snprintf(data.szTip, sizeof(data.szTip), "%s", "Crossword Nimbo");
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

PixelImage CaptureClient(HWND window) {
  const WinRect r = ClientRectOnScreen(window);
  const auto backend = win32::CreatePlatform();
  return backend->platform().screen->Capture({r.left, r.top, r.right - 1, r.bottom - 1});
}

std::optional<PixelImage> ProgramBitmap(const char* exe, int id) {
  HMODULE module = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return std::nullopt;
  auto bitmap = win32::LoadBitmapResource(module, id);
  FreeLibrary(module);
  return bitmap;
}

// The application manifest in `exe`'s resources, as stored.
std::optional<std::string> ProgramManifest(const char* exe) {
  HMODULE module = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return std::nullopt;
  std::optional<std::string> text;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes != nullptr) text.emplace(static_cast<const char*>(bytes), SizeofResource(module, found));
  FreeLibrary(module);
  return text;
}

// Compares `area` of the screen picture with the expected picture at `expected_at`; prints the
// first difference.
bool Same(const PixelImage& shown, const PixelImage& expected, const WinRect& area, Point expected_at,
          const char* what) {
  int differing = 0;
  Point first{-1, -1};
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      const Point e{x - area.left + expected_at.x, y - area.top + expected_at.y};
      if (!shown.Contains(x, y) || !expected.Contains(e.x, e.y)) continue;
      if (shown.At(x, y) != expected.At(e.x, e.y)) {
        if (differing++ == 0) first = {x, y};
      }
    }
  }
  if (differing == 0) return true;
  std::printf("%s: %d pixels differ, the first at client %d,%d: 0x%06x shown, 0x%06x expected\n", what,
              differing, first.x, first.y, shown.At(first.x, first.y),
              expected.At(first.x - area.left + expected_at.x, first.y - area.top + expected_at.y));
  return false;
}

bool Inside(const WinRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// How many main windows of the program there are, and how many processes run its file.
int CountMainWindows() {
  int count = 0;
  EnumWindows(
      [](HWND h, LPARAM n) {
        char cls[16] = {}, title[64] = {};
        GetClassNameA(h, cls, sizeof(cls));
        GetWindowTextA(h, title, sizeof(title));
        if (std::strcmp(cls, "#32770") == 0 && std::strcmp(title, ui::kWindowTitle) == 0)
          ++*reinterpret_cast<int*>(n);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}
int CountProcesses(const char* exe_name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, exe_name) == 0) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

int Info(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const WinRect client = ClientRectOnScreen(window);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof(title));
  std::printf("hwnd %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  std::printf("title %s\n", title);
  std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
  std::printf("size %ld %ld\n", outer.right - outer.left, outer.bottom - outer.top);
  std::printf("client %d %d %d %d\n", client.left, client.top, client.width(), client.height());
  std::printf("visible %d\n", IsWindowVisible(window) ? 1 : 0);
  std::printf("iconic %d\n", IsIconic(window) ? 1 : 0);
  std::printf("topmost %d\n", (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? 1 : 0);
  std::printf("tray %d\n", TrayIconShown(window) ? 1 : 0);
  std::printf("foreground %d\n", GetForegroundWindow() == window ? 1 : 0);
  std::printf("main_windows %d\n", CountMainWindows());
  std::printf("processes %d\n", CountProcesses("CrosswordNimbo.exe"));
  for (int id : ui::kControls) {
    HWND control = GetDlgItem(window, id);
    const WinRect r = ControlRect(window, id);
    std::printf("control %d %d %d %d %d enabled %d visible %d\n", id, r.left, r.top, r.width(), r.height(),
                IsWindowEnabled(control) ? 1 : 0, IsWindowVisible(control) ? 1 : 0);
  }
  return 0;
}

int Face(HWND window, const char* exe, int id, int bitmap_id) {
  const auto bitmap = ProgramBitmap(exe, bitmap_id);
  if (!bitmap) {
    std::printf("no bitmap %d in %s\n", bitmap_id, exe);
    return 1;
  }
  const WinRect r = ControlRect(window, id);
  return Same(CaptureClient(window), *bitmap, r, {0, 0}, "face") ? 0 : 1;
}

// The client area as the skinned window paints it with one status line written.
PixelImage ExpectedClient(const PixelImage& skin, int32_t row, int32_t width, int32_t height, int line,
                          const std::string& text) {
  return test::PaintedWithGdi(width, height, [&](ui::Canvas& canvas) {
    canvas.Copy(skin, {0, row}, {0, 0}, width, height);
    canvas.DrawText(text, ui::StatusLineRect(line, width, height), ui::kStatusFont, MakeColor(255, 255, 255),
                    ui::TextPlacement::kTopLeft);
  });
}

int Status(HWND window, const char* exe, int line, const std::string& text) {
  const auto skin = ProgramBitmap(exe, kSkinBitmap);
  if (!skin) return 1;
  const PixelImage shown = CaptureClient(window);
  PixelImage expected = ExpectedClient(*skin, 0, shown.width(), shown.height(), line, text);
  // Line 4 lies over line 2, whose text is not asked for: where another line's rectangle lies,
  // what is shown counts as expected.
  for (int other = 0; other < ui::status_line::kCount; ++other) {
    if (other == line) continue;
    const WinRect o = ui::StatusLineRect(other, shown.width(), shown.height());
    for (int32_t y = std::max(o.top, 0); y < std::min(o.bottom, shown.height()); ++y) {
      for (int32_t x = std::max(o.left, 0); x < std::min(o.right, shown.width()); ++x)
        expected.Set(x, y, shown.At(x, y));
    }
  }
  const WinRect r = ui::StatusLineRect(line, shown.width(), shown.height());
  return Same(shown, expected, r, {r.left, r.top}, "status line") ? 0 : 1;
}

// The notices' band at the display's bottom, painted by the program's own painter as expected;
// without texts, no band: the display's bottom row is not all band.
int Notice(HWND window, const std::vector<std::string>& texts) {
  const WinRect r = ControlRect(window, ui::control::kDisplay);
  const WinRect client = ClientRectOnScreen(window);
  const auto backend = win32::CreatePlatform();
  const PixelImage shown = backend->platform().screen->Capture(
      {client.left + r.left, client.top + r.top, client.left + r.right - 1, client.top + r.bottom - 1});
  WinRect band;
  const PixelImage expected = test::PaintedWithGdi(r.width(), r.height(), [&](ui::Canvas& canvas) {
    ui::PaintNotices(canvas, texts, ui::NimboDisplay::kNoticeArea);
    band = ui::NoticeBand(canvas, texts, ui::NimboDisplay::kNoticeArea);
  });
  if (!texts.empty()) return Same(shown, expected, band, {band.left, band.top}, "notice band") ? 0 : 1;
  const WinRect area = ui::NimboDisplay::kNoticeArea;
  for (int32_t x = area.left; x < area.right; ++x) {
    if (shown.At(x, area.bottom - 1) != ui::kNoticeBandColor) return 0;
  }
  std::printf("notice band: shown with no notice expected\n");
  return 1;
}

int Skin(HWND window, const char* exe, int32_t row) {
  const auto skin = ProgramBitmap(exe, kSkinBitmap);
  if (!skin) return 1;
  const PixelImage shown = CaptureClient(window);
  // Where a control or a status line is, the expected picture is what is shown.
  std::vector<WinRect> covered;
  for (int id : ui::kControls) {
    if (IsWindowVisible(GetDlgItem(window, id))) covered.push_back(ControlRect(window, id));
  }
  for (int line = 0; line < ui::status_line::kCount; ++line) {
    covered.push_back(ui::StatusLineRect(line, shown.width(), shown.height()));
  }
  PixelImage expected = shown;
  for (int32_t y = 0; y < shown.height(); ++y) {
    for (int32_t x = 0; x < shown.width(); ++x) {
      bool hidden = false;
      for (const WinRect& r : covered) hidden = hidden || Inside(r, x, y);
      if (!hidden && skin->Contains(x, y + row)) expected.Set(x, y, skin->At(x, y + row));
    }
  }
  return Same(shown, expected, {0, 0, shown.width(), shown.height()}, {0, 0}, "skin") ? 0 : 1;
}

}  // namespace
}  // namespace nimbo

int main(int argc, char** argv) {
  using namespace nimbo;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "menu") {
    HWND menu = FindWindowA("#32768", nullptr);
    RECT r{};
    if (menu == nullptr || !IsWindowVisible(menu) || !GetWindowRect(menu, &r)) return 1;
    std::printf("menu %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  if (command == "tray" && argc == 3) {
    HWND gone = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[2], nullptr, 0)));
    std::printf("tray %d\n", TrayIconShown(gone) ? 1 : 0);
    return 0;
  }
  if (command == "find" && argc == 4) return FindWindowA(argv[2], argv[3]) != nullptr ? 0 : 1;
  if (command == "manifest" && argc == 3) {
    const auto text = ProgramManifest(argv[2]);
    if (text) std::fwrite(text->data(), 1, text->size(), stdout);
    return text ? 0 : 1;
  }
  if ((command == "click" || command == "checked") && argc == 4) {
    HWND button = GetDlgItem(FindWindowA(nullptr, argv[2]), std::atoi(argv[3]));
    if (button == nullptr) return 1;
    if (command == "checked") {
      std::printf("checked %d\n", static_cast<int>(SendMessageA(button, BM_GETCHECK, 0, 0)));
      return 0;
    }
    // Posted: a button that ends a modal dialog returns only when the dialog's owner runs on.
    return PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
  }
  HWND window = MainWindow();
  if (window == nullptr) {
    std::printf("no main window\n");
    return 1;
  }
  if (command == "info") return Info(window);
  if (command == "post" && argc == 5) {
    return PostMessageA(window, static_cast<UINT>(std::strtoul(argv[2], nullptr, 0)),
                        std::strtoull(argv[3], nullptr, 0), std::strtoll(argv[4], nullptr, 0))
               ? 0
               : 1;
  }
  if (command == "face" && argc == 5) return Face(window, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (command == "status" && argc == 5) return Status(window, argv[2], std::atoi(argv[3]), argv[4]);
  if (command == "skin" && argc == 4) return Skin(window, argv[2], std::atoi(argv[3]));
  if (command == "notice") return Notice(window, std::vector<std::string>(argv + 2, argv + argc));
  if (command == "move" && argc == 4) {
    return SetWindowPos(window, HWND_TOP, std::atoi(argv[2]), std::atoi(argv[3]), 0, 0,
                        SWP_NOSIZE | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == "shot" && argc == 3) {
    const std::string bytes = EncodeBmp(CaptureClient(window));
    FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
  }
  std::fprintf(stderr, "usage: see tests/wine/app_probe.cpp\n");
  return 2;
}
