// The play loop on the Win32 backend through app::Program, for the play test under Wine: a plain
// main window (the skinned one is the Windows program's) with the program's buttons as native
// controls. Writes the settings beside itself (speed, server) and runs until it is ended. On
// standard output, with the milliseconds since it started: each monitor tick ("tick MS"), each
// button command ("command ID MS"), each change of a status line ("status LINE MS TEXT") and of
// the game-scale notice ("notice MS TEXT").
//
//   wine_play.exe SERVER_BASE [PLAY_SPEED]
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/play_loop.h"
#include "app/program.h"
#include "settings/config.h"
#include "settings/settings.h"
#include "ui/main_window.h"
#include "update/updater.h"
#include "win32/backend.h"
#include "win32/dialog_shell.h"

namespace nimbo {
namespace {

constexpr const char* kClass = "NimboPlayTest";
// Beside the practice window (40, 30, 904 x 718), never over it.
constexpr WinRect kWindowRect{930, 30, 1230, 380};

app::Program* g_program = nullptr;
win32::DialogShell* g_shell = nullptr;
DWORD g_started = 0;
std::array<std::string, ui::status_line::kCount> g_shown;
std::string g_notice;  // the game-scale notice last reported

unsigned long Ms() {
  return static_cast<unsigned long>(GetTickCount() - g_started);
}

// The status lines that changed since the last report.
void ReportStatus() {
  for (int line = 0; line < ui::status_line::kCount; ++line) {
    const std::string& text = g_program->window().StatusText(line);
    if (text == g_shown[static_cast<size_t>(line)]) continue;
    g_shown[static_cast<size_t>(line)] = text;
    std::printf("status %d %lu %s\n", line, Ms(), text.c_str());
  }
  const std::string notice = g_program->window().notices().Text(ui::Notice::kGameScale);
  if (notice != g_notice) {
    g_notice = notice;
    std::printf("notice %lu %s\n", Ms(), notice.c_str());
  }
  std::fflush(stdout);
}

LRESULT CALLBACK WindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (g_program != nullptr) {
        g_program->OnTimer(static_cast<int>(wp));
        if (wp == app::timer::kMonitor) std::printf("tick %lu\n", Ms());
        ReportStatus();
      }
      return 0;
    case WM_COMMAND:
      if (g_program != nullptr && HIWORD(wp) == BN_CLICKED) {
        std::printf("command %d %lu\n", LOWORD(wp), Ms());
        g_program->OnCommand(LOWORD(wp));
        ReportStatus();
      }
      return 0;
    case win32::kRefreshDisplayMessage:
      // The display is a plain control here: its state moves on as the program's does.
      if (g_program != nullptr && g_shell != nullptr && g_shell->TakeDisplayRefresh())
        g_program->RefreshDisplay();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}

HWND MakeWindow() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, kClass, ui::kWindowTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                kWindowRect.left, kWindowRect.top, kWindowRect.width(), kWindowRect.height(),
                                nullptr, nullptr, instance, nullptr);
  // The buttons in a column at the left, the display beside them.
  int32_t y = 10;
  for (int id : ui::kButtons) {
    CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, y, ui::kButtonWidth,
                    ui::kButtonHeight, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                    nullptr);
    y += ui::kButtonHeight + 8;
  }
  CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 120, 10, 170, 180, window,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(ui::control::kDisplay)), instance, nullptr);
  return window;
}

}  // namespace
}  // namespace nimbo

int main(int argc, char** argv) {
  using namespace nimbo;
  if (argc < 2) {
    std::fprintf(stderr, "usage: wine_play.exe SERVER_BASE [PLAY_SPEED]\n");
    return 2;
  }
  g_started = GetTickCount();
  HWND window = MakeWindow();
  if (window == nullptr) return 1;
  const auto backend = win32::CreatePlatform({reinterpret_cast<platform::WindowHandle>(window)});
  platform::Platform platform = backend->platform();

  // An installation from before the served data: an older marker and the settings of the run.
  platform.files->Write(platform.files->Join(platform.files->ProgramFolder(), "version.current.dat"), "1.0");
  Settings settings;
  settings.PlaySpeed = argc > 2 ? std::atoi(argv[2]) : 1;
  settings.AlwaysPlayAgain = true;
  settings.AlwaysHint = true;
  settings.AlwaysOnTop = false;
  SaveSettings(*platform.files, settings);
  CConfig(*platform.files).WriteString(kServerBaseSection, kServerBaseKey, argv[1]);

  win32::DialogShell shell(reinterpret_cast<platform::WindowHandle>(window));
  app::Program program(platform, shell);
  g_program = &program;
  g_shell = &shell;
  std::thread updater = program.Start();
  // Where the AutoPlay button is, for the test's X click: the program lays its controls out.
  RECT button{};
  GetWindowRect(GetDlgItem(window, ui::control::kAutoPlay), &button);
  std::printf("autoplay at %ld %ld\n", (button.left + button.right) / 2, (button.top + button.bottom) / 2);
  std::fflush(stdout);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  g_program = nullptr;
  g_shell = nullptr;
  if (updater.joinable()) updater.join();
  return 0;
}
