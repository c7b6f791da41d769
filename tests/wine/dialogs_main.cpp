// The Options dialog, the About box and the support library on a Context over the Win32 backend,
// for tests/wine/dialogs.sh, which drives them with real X input. One process per mode:
//   dialogs_host.exe options            runs the Options dialog over the settings beside it
//   dialogs_host.exe about              runs the About box; says when the cursor is the hand
//   dialogs_host.exe bugreport [none]   shows a game window (or none) and runs BugReport on it
//   dialogs_host.exe inspect TITLE      prints a dialog's controls: id, class, state, screen rect
//   dialogs_host.exe find CLASS TITLE   FindWindowA: exits 0 when found
//   dialogs_host.exe missing            loads the library from a folder without it
// Lines go to stdout, flushed at once.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/context.h"
#include "settings/config.h"
#include "win32/app/about_dialog.h"
#include "win32/app/options_dialog.h"
#include "win32/app/support_library.h"
#include "win32/backend.h"

namespace {

using nimbo::win32app::CAboutDlg;
using nimbo::win32app::CProgramOptions;
using nimbo::win32app::SupportLibrary;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

// The About box's cursor, as its own thread sees it: said whenever it changes.
HCURSOR g_last_cursor = nullptr;
void CALLBACK WatchCursor(HWND, UINT, UINT_PTR, DWORD) {
  const HCURSOR now = GetCursor();
  if (now == g_last_cursor) return;
  g_last_cursor = now;
  const bool hand = now == LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
  const bool arrow = now == LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  Say("cursor %s\n", hand ? "hand" : arrow ? "arrow" : "other");
}

// A window standing in for the game's browser window: a picture the report's screenshot must
// show (left half blue, right half yellow).
LRESULT CALLBACK GameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    RECT left = r, right = r;
    left.right = right.left = r.right / 2;
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    FillRect(dc, &left, blue);
    FillRect(dc, &right, yellow);
    DeleteObject(blue);
    DeleteObject(yellow);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

HWND ShowGame() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = GameProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "NimboTestGame";
  RegisterClassA(&wc);
  HWND game = CreateWindowExA(0, "NimboTestGame", "Test game", WS_POPUP | WS_VISIBLE, 20, 20, 200, 120,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(game);
  return game;
}

// While the report window is open: is it found as the main window's monitor looks for it?
int g_ticks = 0;
int g_found = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
  ++g_ticks;
  if (FindWindowA("libBRDlg", "Send Bug Report") != nullptr) ++g_found;
}

std::string ProgramFolder() {
  return nimbo::win32::CreateFiles()->ProgramFolder();
}

BOOL CALLBACK SayControl(HWND c, LPARAM) {
  char cls[64] = {};
  GetClassNameA(c, cls, sizeof(cls));
  // GetWindowTextA does not ask a control of another process for its text; WM_GETTEXT does.
  char text[256] = {};
  SendMessageA(c, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  RECT r;
  GetWindowRect(c, &r);
  const int id = GetDlgCtrlID(c);
  std::string state;
  if (_stricmp(cls, "Button") == 0) {
    state = " checked=" + std::to_string(SendMessageA(c, BM_GETCHECK, 0, 0));
  } else if (_stricmp(cls, "ComboBox") == 0) {
    state = " sel=" + std::to_string(SendMessageA(c, CB_GETCURSEL, 0, 0));
  } else if (_stricmp(cls, TRACKBAR_CLASSA) == 0) {
    state = " pos=" + std::to_string(SendMessageA(c, TBM_GETPOS, 0, 0));
  }
  Say("control id=%d class=%s enabled=%d visible=%d rect=%ld,%ld,%ld,%ld%s text=%s\n", id, cls,
      IsWindowEnabled(c) ? 1 : 0, IsWindowVisible(c) ? 1 : 0, r.left, r.top, r.right, r.bottom, state.c_str(),
      text);
  return TRUE;
}

int Inspect(const char* title) {
  HWND dialog = FindWindowA(nullptr, title);
  if (dialog == nullptr) return 1;
  RECT r;
  GetWindowRect(dialog, &r);
  Say("window rect=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
  EnumChildWindows(dialog, SayControl, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "inspect" && argc == 3) return Inspect(argv[2]);
  if (mode == "find" && argc == 4) return FindWindowA(argv[2], argv[3]) != nullptr ? 0 : 1;

  const auto backend = nimbo::win32::CreatePlatform();
  nimbo::Context ctx(backend->platform());
  nimbo::LoadSettings(*ctx.platform.files, ctx.settings);
  HINSTANCE instance = GetModuleHandleA(nullptr);

  if (mode == "options") {
    CProgramOptions options(instance, ctx);
    const INT_PTR result = options.DoModal(nullptr);
    Say("result %s settings_changed %d play_speed_in_memory %d\n", result == IDOK ? "ok" : "cancel",
        ctx.play.SettingsChanged ? 1 : 0, static_cast<int>(ctx.settings.PlaySpeed));
    return 0;
  }
  if (mode == "about") {
    SetTimer(nullptr, 0, 50, WatchCursor);
    CAboutDlg about(instance, ctx);
    const INT_PTR result = about.DoModal(nullptr);
    Say("result %d\n", static_cast<int>(result));
    return 0;
  }
  if (mode == "bugreport") {
    HWND game = argc > 2 && std::strcmp(argv[2], "none") == 0 ? nullptr : ShowGame();
    SupportLibrary support(ProgramFolder());
    Say("library %s\n", support.loaded() ? "loaded" : "missing");
    if (!support.loaded()) return 1;
    SetTimer(nullptr, 0, 100, CountTick);
    support.BugReport("hlpmenu", game);
    Say("returned ticks %d found %d\n", g_ticks, g_found);
    return 0;
  }
  if (mode == "missing") {
    SupportLibrary support(ProgramFolder() + "\\no-such-folder");
    Say("library %s\n", support.loaded() ? "loaded" : "missing");
    return support.loaded() ? 1 : 0;
  }
  std::fprintf(stderr,
               "usage: dialogs_host.exe options|about|bugreport [none]|inspect TITLE|find CLASS TITLE\n");
  return 2;
}
