#include "win32/app/single_instance.h"

#include "ui/main_window.h"

namespace nimbo::win32app {
namespace {

// "Local\": the user's session, so that another user's program does not count.
constexpr const char* kMutexName = "Local\\CrosswordNimbo.SingleInstance";
constexpr DWORD kPollMs = 50;

}  // namespace

UINT ShowMainWindowMessage() {
  static const UINT message = RegisterWindowMessageA("CrosswordNimbo.ShowMainWindow");
  return message;
}

SingleInstance::SingleInstance() {
  mutex_ = CreateMutexA(nullptr, FALSE, kMutexName);
  // A mutex that cannot be made at all leaves nothing to share: this start runs.
  first_ = mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool SingleInstance::ShowFirst(uint32_t limit_ms) {
  for (uint32_t waited = 0;; waited += kPollMs) {
    HWND window = FindWindowA(MAKEINTATOM(32770), ui::kWindowTitle);  // the dialog class
    if (window != nullptr) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      // This start was the user's last action, so it may hand the foreground on.
      AllowSetForegroundWindow(process);
      PostMessageA(window, ShowMainWindowMessage(), 0, 0);
      return true;
    }
    if (waited >= limit_ms) return false;
    Sleep(kPollMs);
  }
}

}  // namespace nimbo::win32app
