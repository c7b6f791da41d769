// The main window: the skinned dialog 102 that runs for the whole program. It hosts the
// program's run (app::Program: the play loop, statistics, settings and hint display) behind
// ui::WindowShell, hands it its timers, button commands and paints, and adds what only the
// Windows program has: the icon, the tray icon, the menu bar and the tray menu.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/program.h"
#include "win32/app/skin_dialog.h"
#include "win32/app/support_library.h"
#include "win32/backend.h"
#include "win32/dialog_shell.h"

namespace nimbo::win32app {

constexpr int kMainDialog = 102;
constexpr int kAppIcon = 128;
constexpr int kTestSoundIcon = 133;
constexpr int kBrowseIcon = 134;
constexpr int kTrayMenu = 137;

// The tray icon's id and its callback message.
constexpr UINT kTrayIconId = 1;
constexpr UINT kTrayMessage = WM_USER + 25;
// Hides the minimised window to the tray, 100 ms after the minimise request.
constexpr int kTimerHideToTray = 103;
constexpr UINT kHideToTrayDelayMs = 100;

// How long a closed program waits for its update to stop before it ends regardless: the process
// must be gone within two seconds of the close.
constexpr uint32_t kUpdateStopWaitMs = 750;

// Status line 3 shows the screen code and game origin while a bug report is written.
constexpr int kBugReportStatusLine = 3;

// Commands of the menu bar (129) and the tray menu (137).
namespace command {
constexpr int kProgramOptions = 32771;
constexpr int kRequestAFeature = 32772;
constexpr int kAbout = 32774;
constexpr int kWebsite = 32775;
constexpr int kBugReport = 32777;
constexpr int kRoomPogo = 32778;
constexpr int kInstructions = 32781;
constexpr int kRestore = 32789;
constexpr int kTrayOptions = 32791;
constexpr int kExit = 57665;  // the platform's application-exit command
}  // namespace command

class CBaseTemplateDlg : public CSkinDialog {
 public:
  // With an `account_path`, the run counts its steps and WriteAccount writes them there.
  CBaseTemplateDlg(HINSTANCE module, std::optional<std::string> account_path);
  ~CBaseTemplateDlg() override;

  // After the modal run: stops the data-file update (see app::Program::Close). False when its
  // thread is still running: then the caller ends the process without destroying the dialog.
  bool StopUpdate();
  // Writes the step account to the file the command line named, when it named one.
  void WriteAccount();

 protected:
  BOOL OnInitDialog() override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;
  void PaintClient(ui::Canvas& canvas, const PixelImage* skin) override;
  ui::ButtonLook LookOf(int id) const override;

 private:
  void OnCommand(int id, int code);
  void OnTimer(int id);
  void OnClose();
  void OnSysCommand(WPARAM wp);
  void OnTrayNotify(WPARAM wp, LPARAM lp);
  void OnRestore();
  void OnShowRequest();
  void OnRoomPogo();
  void OnBugReport();
  void OnProgramOptions();
  void OnAbout();
  void PaintMinimized();
  void OnRefreshDisplay();
  void SubclassDisplay();
  static LRESULT CALLBACK DisplayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);

  HICON icon_ = nullptr;
  HICON test_sound_icon_ = nullptr;
  HICON browse_icon_ = nullptr;
  NOTIFYICONDATAA tray_{};
  std::unique_ptr<win32::Backend> backend_;
  std::unique_ptr<win32::DialogShell> shell_;
  std::unique_ptr<SupportLibrary> support_;
  std::optional<std::string> account_path_;
  std::unique_ptr<app::StepAccount> account_;
  std::unique_ptr<app::Program> program_;
  std::thread updater_;
};

}  // namespace nimbo::win32app
