#include "win32/app/main_dialog.h"

#include <commctrl.h>

#include <chrono>
#include <cstdio>

#include "settings/config.h"
#include "settings/links.h"
#include "ui/hint_display.h"
#include "win32/app/about_dialog.h"
#include "win32/app/options_dialog.h"
#include "win32/app/single_instance.h"
#include "win32/gdi_canvas.h"

namespace nimbo::win32app {
namespace {

constexpr UINT_PTR kDisplaySubclass = 2;

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(HINSTANCE module, std::optional<std::string> account_path)
    : CSkinDialog(module, kMainDialog, ui::kSkinBitmap),
      icon_(LoadIconA(module, MAKEINTRESOURCEA(kAppIcon))),
      account_path_(std::move(account_path)) {
  if (account_path_) {
    account_ = std::make_unique<app::StepAccount>([] {
      return std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    });
  }
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  // The update check uses the program until it ends; it never outlives it (StopUpdate has
  // stopped it, or the process ended before this).
  if (updater_.joinable()) updater_.join();
  program_.reset();
  if (test_sound_icon_ != nullptr) DestroyIcon(test_sound_icon_);
  if (browse_icon_ != nullptr) DestroyIcon(browse_icon_);
}

void CBaseTemplateDlg::WriteAccount() {
  if (account_ == nullptr || backend_ == nullptr) return;
  backend_->platform().files->Write(*account_path_, account_->Report());
}

bool CBaseTemplateDlg::StopUpdate() {
  return program_ == nullptr || program_->Close(updater_, kUpdateStopWaitMs);
}

BOOL CBaseTemplateDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SendMessageA(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  // Show Hint is the default button; an owner-drawn button cannot carry the style itself.
  SendMessageA(hwnd(), DM_SETDEFID, ui::control::kShowHint, 0);

  const auto window = reinterpret_cast<platform::WindowHandle>(hwnd());
  backend_ = win32::CreatePlatform({window});
  shell_ = std::make_unique<win32::DialogShell>(window);
  support_ = std::make_unique<SupportLibrary>(GetProgramFolder(*backend_->platform().files));
  program_ = std::make_unique<app::Program>(backend_->platform(), *shell_, nullptr, account_.get());
  SubclassDisplay();
  // On the skin's DISPLAY panel, as the template means it with the dialog font of Windows.
  shell_->MoveControl(ui::control::kDisplay, ui::kDisplayPlace);

  test_sound_icon_ = static_cast<HICON>(
      LoadImageA(module(), MAKEINTRESOURCEA(kTestSoundIcon), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  browse_icon_ = static_cast<HICON>(
      LoadImageA(module(), MAKEINTRESOURCEA(kBrowseIcon), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));

  // The record's full size is its size in this build: 528 bytes in a 64-bit one.
  tray_.cbSize = sizeof(tray_);
  tray_.hWnd = hwnd();
  tray_.uID = kTrayIconId;
  tray_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  tray_.uCallbackMessage = kTrayMessage;
  tray_.hIcon = icon_;
  std::snprintf(tray_.szTip, sizeof(tray_.szTip), "%s", "Crossword Nimbo");

  // The settings, the start sound, the status line, the layout for the screen density, the
  // data file update and the play loop's timers.
  updater_ = program_->Start();
  return TRUE;
}

void CBaseTemplateDlg::SubclassDisplay() {
  HWND display = GetDlgItem(hwnd(), ui::control::kDisplay);
  if (display != nullptr)
    SetWindowSubclass(display, DisplayProc, kDisplaySubclass, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK CBaseTemplateDlg::DisplayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                               DWORD_PTR self) {
  auto* dialog = reinterpret_cast<CBaseTemplateDlg*>(self);
  switch (msg) {
    case WM_PAINT: {
      win32::CBufferDC buffer(h);
      win32::GdiCanvas canvas(buffer);
      if (dialog->program_ != nullptr) dialog->program_->PaintDisplay(canvas);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      RemoveWindowSubclass(h, DisplayProc, kDisplaySubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(h, msg, wp, lp);
}

void CBaseTemplateDlg::PaintClient(ui::Canvas& canvas, const PixelImage* skin) {
  if (program_ != nullptr) program_->PaintWindow(canvas, skin);
}

ui::ButtonLook CBaseTemplateDlg::LookOf(int id) const {
  return program_ != nullptr ? program_->window().LookOf(id) : ui::ButtonLook::kNone;
}

bool CBaseTemplateDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) {
  // A message that could not be registered is 0, which is WM_NULL.
  if (const UINT show = ShowMainWindowMessage(); show != 0 && msg == show) {
    OnShowRequest();
    result = TRUE;
    return true;
  }
  if (msg == win32::kRefreshDisplayMessage) {
    OnRefreshDisplay();
    result = TRUE;
    return true;
  }
  switch (msg) {
    case WM_TIMER:
      OnTimer(static_cast<int>(wp));
      return false;  // then the default processing
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      result = TRUE;
      return true;
    case WM_CLOSE:
      OnClose();
      result = TRUE;
      return true;
    case WM_SYSCOMMAND:
      OnSysCommand(wp);
      return false;  // the platform minimises in every case
    case kTrayMessage:
      OnTrayNotify(wp, lp);
      SetWindowLongPtrA(hwnd(), DWLP_MSGRESULT, 0);
      result = TRUE;
      return true;
    case WM_PAINT:
      if (!IsIconic(hwnd())) return false;
      PaintMinimized();
      result = TRUE;
      return true;
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<INT_PTR>(icon_);
      return true;
    default:
      return false;
  }
}

void CBaseTemplateDlg::PaintMinimized() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  SendMessageA(hwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon_);
  EndPaint(hwnd(), &paint);
}

// The display is repainted only when what it shows changed. A hidden one (collapsed) keeps its
// requests until it shows again.
void CBaseTemplateDlg::OnRefreshDisplay() {
  HWND display = GetDlgItem(hwnd(), ui::control::kDisplay);
  if (program_ == nullptr || shell_ == nullptr || display == nullptr) return;
  if ((GetWindowLongPtrA(display, GWL_STYLE) & WS_VISIBLE) == 0) return;
  if (shell_->TakeDisplayRefresh() && program_->RefreshDisplay()) InvalidateRect(display, nullptr, FALSE);
}

void CBaseTemplateDlg::OnTimer(int id) {
  if (id == kTimerHideToTray) {
    KillTimer(hwnd(), kTimerHideToTray);
    ShowWindow(hwnd(), SW_HIDE);
    Shell_NotifyIconA(NIM_ADD, &tray_);
    return;
  }
  if (program_ != nullptr) program_->OnTimer(id);
}

void CBaseTemplateDlg::OnCommand(int id, int code) {
  if (program_ == nullptr) return;
  switch (id) {
    case ui::control::kAutoPlay:
    case ui::control::kShowHint:
    case ui::control::kPlayHint:
    case ui::control::kCollapse:
      if (code == BN_CLICKED) program_->OnCommand(id);
      return;
    case IDCANCEL:
      // Escape: only while the window is visible, when there is no tray icon.
      EndDialog(hwnd(), IDCANCEL);
      return;
    case command::kExit:
      PostMessageA(hwnd(), WM_CLOSE, 0, 0);
      return;
    case command::kRestore:
      OnRestore();
      return;
    case command::kRoomPogo:
      OnRoomPogo();
      return;
    case command::kBugReport:
      OnBugReport();
      return;
    case command::kProgramOptions:
    case command::kTrayOptions:
      OnProgramOptions();
      return;
    case command::kAbout:
      OnAbout();
      return;
    case command::kRequestAFeature:
      support_->RequestAFeature();
      return;
    case command::kWebsite:
      support_->Forum();
      return;
    case command::kInstructions:
      support_->HelpFile();
      return;
    default:
      return;
  }
}

void CBaseTemplateDlg::OnClose() {
  // Harmless when the icon is not shown.
  Shell_NotifyIconA(NIM_DELETE, &tray_);
  EndDialog(hwnd(), IDCANCEL);
}

void CBaseTemplateDlg::OnSysCommand(WPARAM wp) {
  if ((wp & 0xFFF0) == SC_MINIMIZE && program_ != nullptr && program_->context().settings.MinimizeToTray) {
    SetTimer(hwnd(), kTimerHideToTray, kHideToTrayDelayMs, nullptr);
  }
}

void CBaseTemplateDlg::OnTrayNotify(WPARAM wp, LPARAM lp) {
  if (wp != kTrayIconId) return;
  switch (static_cast<UINT>(lp)) {
    case WM_LBUTTONDBLCLK:
      OnShowRequest();
      return;
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU: {
      POINT cursor{};
      GetCursorPos(&cursor);
      SetForegroundWindow(hwnd());
      HMENU menu = LoadMenuW(module(), MAKEINTRESOURCEW(kTrayMenu));
      if (menu == nullptr) return;
      TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, cursor.x,
                     cursor.y, 0, hwnd(), nullptr);
      // The menu closes properly when the user clicks elsewhere.
      PostMessageA(hwnd(), WM_NULL, 0, 0);
      DestroyMenu(menu);
      return;
    }
    default:
      return;
  }
}

void CBaseTemplateDlg::OnRestore() {
  ShowWindow(hwnd(), SW_RESTORE);
  Shell_NotifyIconA(NIM_DELETE, &tray_);
}

// A double click on the tray icon, or a second start of the program: the window comes back from
// the tray or the task bar, and to the front.
void CBaseTemplateDlg::OnShowRequest() {
  ShowWindow(hwnd(), SW_RESTORE);
  Shell_NotifyIconA(NIM_DELETE, &tray_);
  SetForegroundWindow(hwnd());
}

void CBaseTemplateDlg::OnRoomPogo() {
  const std::string page = PogoGamePage(LoadLinks(*backend_->platform().files));
  ShellExecuteA(hwnd(), "open", page.c_str(), nullptr, nullptr, SW_SHOW);
}

void CBaseTemplateDlg::OnBugReport() {
  ui::MainWindow& window = program_->window();
  const int32_t layout = program_->context().scan.ScreenLayout;
  const GameWindow& game = program_->screen().game;
  if (layout != 0) {
    char text[64];
    std::snprintf(text, sizeof(text), "Screen: %d:%d,%d", layout, game.origin.x, game.origin.y);
    window.SetStatusText(kBugReportStatusLine, text, true);
  }
  // Returns when the report window has closed; the monitor tick leaves the game alone meanwhile.
  support_->BugReport("hlpmenu", reinterpret_cast<HWND>(game.handle));
  window.SetStatusText(kBugReportStatusLine, " ", true);
}

void CBaseTemplateDlg::OnProgramOptions() {
  Context& ctx = program_->context();
  CProgramOptions options(module(), ctx);
  if (options.DoModal(hwnd()) != IDOK) return;
  // The dialog wrote the file; the settings in memory follow it. A new speed applies from the
  // next auto-play tick, a new play time from the next start of auto-play.
  LoadSettings(*ctx.platform.files, ctx.settings);
  shell_->SetTopmost(ctx.settings.AlwaysOnTop);
}

void CBaseTemplateDlg::OnAbout() {
  CAboutDlg about(module(), program_->context());
  about.DoModal(hwnd());
}

}  // namespace nimbo::win32app
